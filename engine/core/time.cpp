#include "engine/core/time.h"

#include <cmath>

namespace kestrin::engine {

Time::Time() : clock_(std::make_shared<SystemClock>()) {}

void Time::SetTimeScale(double scale) { timeScale_ = std::isfinite(scale) && scale > 0 ? scale : 0; }

void Time::BeginFrame(double unscaledDelta) {
  // A NaN or infinite delta would poison every later time for good; the frame counts as instant.
  if (!std::isfinite(unscaledDelta) || unscaledDelta < 0) unscaledDelta = 0;
  ++frameCount_;
  unscaledDeltaTime_ = unscaledDelta;
  unscaledTime_ += unscaledDelta;
  deltaTime_ = unscaledDelta * timeScale_;
  time_ += deltaTime_;
}

}  // namespace kestrin::engine
