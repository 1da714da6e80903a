#include "engine/input/key_source.h"

#include <mutex>
#include <unordered_map>

#include "engine/core/engine.h"

namespace kestrin::engine {
namespace {

struct Keys {
  std::mutex mutex;
  std::unordered_map<int, long long> upAtFrame;  // key code to the frame it is up in
};
Keys& State() {
  static Keys keys;
  return keys;
}
long long CurrentFrame() { return static_cast<long long>(Engine::Current().time().frameCount()); }

}  // namespace

void KeySource::SendKeyUp(int code) {
  long long next = CurrentFrame() + 1;
  std::lock_guard lock(State().mutex);
  State().upAtFrame[code] = next;
}

bool KeySource::GetKeyUp(int code) {
  long long frame = CurrentFrame();
  std::lock_guard lock(State().mutex);
  auto it = State().upAtFrame.find(code);
  return it != State().upAtFrame.end() && it->second == frame;
}

void KeySource::Reset() {
  std::lock_guard lock(State().mutex);
  State().upAtFrame.clear();
}

}  // namespace kestrin::engine
