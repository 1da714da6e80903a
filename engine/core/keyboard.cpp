/*
 * Keeps one process-wide set of pressed keys, stamped with the frame in which they count.
 */
#include "engine/core/keyboard.h"

#include "engine/core/engine.h"

namespace kestrin::engine {

namespace {
int64_t CurrentFrame() {
  Engine* engine = Engine::TryCurrent();
  return engine ? static_cast<int64_t>(engine->time().frameCount()) : 0;
}
}  // namespace

std::set<int>& Keyboard::Pressed() {
  static std::set<int> pressed;
  return pressed;
}

int64_t& Keyboard::Frame() {
  static int64_t frame = -1;
  return frame;
}

void Keyboard::PressKey(int keyCode) {
  // The first press for a new frame discards older keys. Pressed after frame 7, a key is stamped 8
  // and reads as down only in frame 8.
  if (Frame() != CurrentFrame() + 1) {
    Pressed().clear();
    Frame() = CurrentFrame() + 1;
  }
  Pressed().insert(keyCode);
}

bool Keyboard::GetKeyDown(int keyCode) { return Frame() == CurrentFrame() && Pressed().contains(keyCode); }

}  // namespace kestrin::engine
