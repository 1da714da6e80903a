#pragma once
// Frame time: scaled and unscaled time and deltas, the time scale, the frame count and
// the target frame rate. The frame loop advances it; nothing else writes it.

#include <cstdint>
#include <memory>

#include "engine/core/clock.h"

namespace kestrin::engine {

class Time {
 public:
  Time();

  // Scaled seconds since start, and the last frame's scaled delta.
  double time() const { return time_; }
  double deltaTime() const { return deltaTime_; }
  // Real seconds since start, and the last frame's real delta.
  double unscaledTime() const { return unscaledTime_; }
  double unscaledDeltaTime() const { return unscaledDeltaTime_; }
  double realtimeSinceStartup() const { return unscaledTime_; }
  // Frames begun since start; the first frame is 1.
  int64_t frameCount() const { return frameCount_; }

  double timeScale() const { return timeScale_; }
  // Negative and non-finite values are stored as 0: one NaN would stop time for good.
  void SetTimeScale(double scale);
  // -1 means the platform default.
  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int rate) { targetFrameRate_ = rate; }

  const Clock& clock() const { return *clock_; }
  void SetClock(std::shared_ptr<Clock> clock) { clock_ = std::move(clock); }

  // Begins a frame of `unscaledDelta` real seconds.
  void BeginFrame(double unscaledDelta);

 private:
  double time_ = 0, deltaTime_ = 0, unscaledTime_ = 0, unscaledDeltaTime_ = 0;
  double timeScale_ = 1;
  int64_t frameCount_ = 0;
  int targetFrameRate_ = -1;
  std::shared_ptr<Clock> clock_;
};

}  // namespace kestrin::engine
