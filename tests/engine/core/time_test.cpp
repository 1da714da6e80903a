/*
 * Feeds Time scales and frame lengths that are negative, infinite or NaN, and checks that each
 * counts as zero and that time runs on with the next good value.
 */
#include "engine/core/time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kestrin::engine {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(TimeTest, NonFiniteOrNegativeScaleIsStoredAsZero) {
  for (double scale : {kNaN, kInf, -kInf, -1.0}) {
    Time time;
    time.SetTimeScale(scale);
    EXPECT_EQ(time.timeScale(), 0) << scale;
    // Time is a running sum, so one NaN let in would stay for good. Here 0.5 * 0 adds nothing, and
    // 0.5 * 2 below brings the sum to 1.
    time.BeginFrame(0.5);
    EXPECT_EQ(time.time(), 0) << scale;
    time.SetTimeScale(2);
    time.BeginFrame(0.5);
    EXPECT_EQ(time.time(), 1) << scale;  // time goes on once the scale is sane again
  }
}

TEST(TimeTest, NonFiniteOrNegativeDeltaCountsAsAnInstantFrame) {
  for (double delta : {kNaN, kInf, -kInf, -1.0}) {
    Time time;
    time.BeginFrame(delta);
    EXPECT_EQ(time.frameCount(), 1) << delta;
    EXPECT_EQ(time.unscaledDeltaTime(), 0) << delta;
    // The bad frame was counted but added no time, so both totals are exactly 0.25.
    time.BeginFrame(0.25);
    EXPECT_EQ(time.unscaledTime(), 0.25) << delta;
    EXPECT_EQ(time.time(), 0.25) << delta;
  }
}

}  // namespace
}  // namespace kestrin::engine
