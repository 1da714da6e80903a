#include "engine/core/time.h"

namespace kestrin::engine {

Time::Time() : clock_(std::make_shared<SystemClock>()) {}

void Time::BeginFrame(double unscaledDelta) {
  if (unscaledDelta < 0) unscaledDelta = 0;
  ++frameCount_;
  unscaledDeltaTime_ = unscaledDelta;
  unscaledTime_ += unscaledDelta;
  deltaTime_ = unscaledDelta * timeScale_;
  time_ += deltaTime_;
}

}  // namespace kestrin::engine
