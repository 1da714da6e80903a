#include "runtime/core/time/local_time.h"

#include <gtest/gtest.h>

#include "tests/runtime/core/time/time_fixture.h"

namespace kestrin::runtime {
namespace {

class LocalTimeTest : public testing::TimeTest {};

struct SecondsCase {
  int utc0Seconds;
  int zoneSeconds;
  int64_t wallMs;
  int localSeconds;
};

class LocalSecondsTest : public LocalTimeTest, public ::testing::WithParamInterface<SecondsCase> {};

TEST_P(LocalSecondsTest, GetLocalTimeSeconds) {
  const SecondsCase& c = GetParam();
  clock().SetTimeZoneOffsetSeconds(c.zoneSeconds);
  clock().SetWallClockMs(c.wallMs);
  EXPECT_EQ(LocalTime::GetLocalTimeSeconds(c.utc0Seconds), c.localSeconds);
}

INSTANTIATE_TEST_SUITE_P(Time, LocalSecondsTest,
                         ::testing::Values(SecondsCase{1000, 3600, 0, 4600}, SecondsCase{1000, -19800, 0, -18800},
                                           SecondsCase{-50, 0, 0, -50},
                                           // 0 reads the local clock now, floored to whole seconds.
                                           SecondsCase{0, 3600, 1'700'000'000'999, 1'700'003'600},
                                           SecondsCase{0, 0, -1'500, -2}));

TEST_F(LocalTimeTest, GetDateTimeHasNoTimeZone) {
  clock().SetTimeZoneOffsetSeconds(7200);
  DateTime date = LocalTime::GetDateTime(784'887'151);
  EXPECT_EQ(date.Year(), 1994);
  EXPECT_EQ(date.Month(), 11);
  EXPECT_EQ(date.Day(), 15);
  EXPECT_EQ(date.Hour(), 8);
  EXPECT_EQ(date.Minute(), 12);
  EXPECT_EQ(date.Second(), 31);
  EXPECT_EQ(date.Ticks(), DateTime::kUnixEpochTicks + int64_t{784'887'151} * DateTime::kTicksPerSecond);
}

TEST_F(LocalTimeTest, NonPositiveSecondsGiveTheZeroDate) {
  for (int seconds : {0, -1, -2'000'000'000}) {
    DateTime date = LocalTime::GetDateTime(seconds);
    EXPECT_EQ(date, DateTime());
    EXPECT_EQ(date.Ticks(), 0);
    EXPECT_EQ(date.Year(), 1);
  }
}

}  // namespace
}  // namespace kestrin::runtime
