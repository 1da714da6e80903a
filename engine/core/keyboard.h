#pragma once
// The keyboard: which keys went down in the current frame. Tests and the `kestrin`
// command press keys between frames; a press counts in the next frame, as input the
// platform gathered before it. Main thread only.

#include <cstdint>
#include <set>

namespace kestrin::engine {

class Keyboard {
 public:
  // Key codes as the platform numbers them (the ASCII letters in lower case: P is 112).
  static void PressKey(int keyCode);
  // True when the key went down for the current frame.
  static bool GetKeyDown(int keyCode);

 private:
  static std::set<int>& Pressed();
  static int64_t& Frame();
};

}  // namespace kestrin::engine
