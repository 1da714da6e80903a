#pragma once
// Device keys released, as the platform reports them (the back key is Escape, 27). A key
// sent between two frames, or during one, is up throughout the next frame. Tests and
// `kestrin run --event` feed it. Any thread may send; readers run on the main thread.

namespace kestrin::engine {

class KeySource {
 public:
  static constexpr int kEscape = 27;
  static void SendKeyUp(int code);
  // Whether the key went up for the frame being run.
  static bool GetKeyUp(int code);
  // Forgets every key; each new engine starts without any.
  static void Reset();
};

}  // namespace kestrin::engine
