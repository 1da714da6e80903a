#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/runtime/core/time/time_fixture.h"

namespace kestrin::runtime {
namespace {

using engine::LogChannel;

constexpr int64_t kStamp = 1'700'000'000'000;

class TimeHelperTest : public testing::TimeTest {
 protected:
  TimeHelperTest() : store(std::make_shared<testing::MemoryTimeStore>()) { TimeHelper::SetStore(store); }

  void EnterDeveloperMode() { TimeHelper::SetTesterWhitelist(std::make_shared<testing::FixedWhitelist>(true)); }

  std::shared_ptr<testing::MemoryTimeStore> store;
};

// The device as the game finds it at start: what was saved last time and its clocks now.
struct RestoreCase {
  const char* name;
  const char* savedStamp;   // "ServerTimeStamp"; null: never saved
  const char* savedUptime;  // "LastUpdateRealTime"; null: not saved
  int64_t uptimeNow;
  int64_t wallNow;
  bool needsNetwork;
  const char* plainLine;  // a line of the plain log; null: none expected
};

class RestoreTest : public TimeHelperTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(RestoreTest, VerifyLocalTime) {
  const RestoreCase& c = GetParam();
  if (c.savedStamp) store->items["ServerTimeStamp"] = c.savedStamp;
  if (c.savedUptime) store->items["LastUpdateRealTime"] = c.savedUptime;
  clock().SetUptimeMs(c.uptimeNow);
  clock().SetWallClockMs(c.wallNow);

  EXPECT_EQ(TimeHelper::VerifyLocalTime(), c.needsNetwork);
  if (c.plainLine) {
    auto lines = log().Texts(LogChannel::Plain);
    EXPECT_THAT(lines, ::testing::Contains(std::string(c.plainLine)));
  }
  // A restored time is the saved one carried forward by the uptime, not the device clock.
  if (!c.needsNetwork)
    EXPECT_EQ(TimeHelper::Time(), kStamp + 60'000);
  else
    EXPECT_EQ(TimeHelper::Time(), c.wallNow);
  EXPECT_FALSE(TimeHelper::HasServerTime());
}

// Saved at uptime 5,000,000 with the stamp kStamp; 60 s of uptime have run since.
INSTANTIATE_TEST_SUITE_P(
    Time, RestoreTest,
    ::testing::Values(
        RestoreCase{"FreshInstallNeedsTheNetwork", nullptr, nullptr, 5'060'000, kStamp, true,
                    "删除包后，首次登陆，需要联网"},
        RestoreCase{"AgreeingClockIsTrusted", "1700000000000", "5000000", 5'060'000, kStamp + 60'000, false, nullptr},
        RestoreCase{"DriftOf120000Passes", "1700000000000", "5000000", 5'060'000, kStamp + 60'000 + 120'000, false,
                    nullptr},
        RestoreCase{"DriftOf120001Fails", "1700000000000", "5000000", 5'060'000, kStamp + 60'000 + 120'001, true,
                    "时间不在配置的时间范围内需要联网(时间作弊) 120001"},
        RestoreCase{"ClockBehindBy120000Passes", "1700000000000", "5000000", 5'060'000, kStamp + 60'000 - 120'000,
                    false, nullptr},
        RestoreCase{"ClockBehindBy120001Fails", "1700000000000", "5000000", 5'060'000, kStamp + 60'000 - 120'001, true,
                    "重启手机后登陆需要联网"},
        RestoreCase{"LowerUptimeMeansARestart", "1700000000000", "5000000", 4'000'000, kStamp, true,
                    "重启手机后登陆需要联网 -1000000"},
        RestoreCase{"MissingUptimeCountsFromBoot", "1700000000000", nullptr, 60'000, kStamp + 60'000, false, nullptr},
        RestoreCase{"DamagedStampIsRefused", "17000x", "5000000", 5'060'000, kStamp + 60'000, true,
                    "重启手机后登陆需要联网"},
        RestoreCase{"DamagedUptimeIsRefused", "1700000000000", "", 5'060'000, kStamp + 60'000, true,
                    "重启手机后登陆需要联网"},
        RestoreCase{"HugeStampDoesNotOverflow", "9223372036854775807", "5000000", 5'060'000, kStamp, true,
                    "重启手机后登陆需要联网"}),
    [](const ::testing::TestParamInfo<RestoreCase>& param) { return std::string(param.param.name); });

TEST_F(TimeHelperTest, DamagedStampWarnsAndKeepsTheStoredValue) {
  store->items["ServerTimeStamp"] = "garbage";
  EXPECT_TRUE(TimeHelper::VerifyLocalTime());
  EXPECT_TRUE(log().Contains(LogChannel::Warning, "时间记录 ServerTimeStamp 无效：garbage"));
  EXPECT_EQ(store->items["ServerTimeStamp"], "garbage");
}

TEST_F(TimeHelperTest, ServerTimeRunsOnRealTimeAndIsSaved) {
  StepTo(1000);
  clock().SetUptimeMs(7'000'000);
  clock().SetWallClockMs(kStamp + 999'999);  // a wrong device clock does not matter now
  TimeHelper::SetupServerTime(kStamp);
  EXPECT_TRUE(TimeHelper::HasServerTime());
  EXPECT_EQ(store->items["ServerTimeStamp"], "1700000000000");
  EXPECT_EQ(store->items["LastUpdateRealTime"], "7000000");
  EXPECT_EQ(store->saves, 1);

  StepTo(2500);
  EXPECT_EQ(TimeHelper::ServerTime(), kStamp + 1500);
  EXPECT_EQ(TimeHelper::Time(), kStamp + 1500);

  clock().SetUptimeMs(7'001'500);
  TimeHelper::OnApplicationPause(false);  // a resume saves nothing
  EXPECT_EQ(store->saves, 1);
  TimeHelper::OnApplicationPause(true);
  EXPECT_EQ(store->items["ServerTimeStamp"], "1700000001500");
  EXPECT_EQ(store->items["LastUpdateRealTime"], "7001500");
  EXPECT_EQ(store->saves, 2);
  TimeHelper::OnApplicationQuit();
  EXPECT_EQ(store->saves, 3);
}

// A server time that arrives before the first frame still counts as known.
TEST_F(TimeHelperTest, ServerTimeIsSavedOnPauseWhateverTheRealTimeItArrivedAt) {
  for (int64_t arrival : {0, 1000}) {
    SCOPED_TRACE(arrival);
    ResetStatics();
    TimeHelper::SetStore(store);
    store->saves = 0;
    StepTo(arrival);
    TimeHelper::SetupServerTime(kStamp);
    StepTo(arrival + 500);
    TimeHelper::OnApplicationPause(true);
    EXPECT_EQ(store->items["ServerTimeStamp"], "1700000000500");
    EXPECT_EQ(store->saves, 2);
  }
}

TEST_F(TimeHelperTest, NonPositiveServerTimesAreIgnored) {
  StepTo(1000);
  TimeHelper::SetupServerTime(0);
  TimeHelper::SetupServerTime(-5);
  EXPECT_FALSE(TimeHelper::HasServerTime());
  EXPECT_EQ(TimeHelper::ServerTime(), 0);
  EXPECT_EQ(store->saves, 0);
}

TEST_F(TimeHelperTest, NothingIsSavedBeforeTheTimeIsTrusted) {
  StepTo(1000);
  TimeHelper::OnApplicationPause(true);
  TimeHelper::OnApplicationQuit();
  EXPECT_TRUE(store->items.empty());
  EXPECT_EQ(store->saves, 0);
}

TEST_F(TimeHelperTest, LocalTimeIsFixedAtFirstReadAndRunsOnRealTime) {
  StepTo(1000);
  clock().SetWallClockMs(kStamp);
  EXPECT_EQ(TimeHelper::Time(), kStamp);
  clock().SetWallClockMs(kStamp + 3'600'000);  // the user moves the device clock
  StepTo(3000);
  EXPECT_EQ(TimeHelper::Time(), kStamp + 2000);
}

TEST_F(TimeHelperTest, RestoredTimeIsSavedOnPause) {
  store->items = {{"ServerTimeStamp", "1700000000000"}, {"LastUpdateRealTime", "5000000"}};
  clock().SetUptimeMs(5'060'000);
  clock().SetWallClockMs(kStamp + 60'000);
  ASSERT_FALSE(TimeHelper::VerifyLocalTime());
  TimeHelper::OnApplicationPause(true);
  EXPECT_EQ(store->items["ServerTimeStamp"], "1700000060000");
  EXPECT_EQ(store->saves, 1);
}

TEST_F(TimeHelperTest, DeveloperOffsetNeedsDeveloperMode) {
  clock().SetWallClockMs(kStamp);
  TimeHelper::SetGmOffsetTime(kStamp + 86'400'000, true);
  EXPECT_FALSE(TimeHelper::IsChangeGmClientTime());
  EXPECT_EQ(TimeHelper::Time(), kStamp);
  EXPECT_TRUE(store->items.empty());
}

TEST_F(TimeHelperTest, DeveloperModeShiftsTheTimeAndTheTimerClock) {
  EnterDeveloperMode();
  clock().SetWallClockMs(kStamp);
  EXPECT_FALSE(TimeHelper::VerifyLocalTime());
  TimeHelper::SetupServerTime(kStamp + 5);  // ignored for testers
  EXPECT_FALSE(TimeHelper::HasServerTime());

  TimeHelper::SetGmOffsetTime(kStamp + 86'400'000, true);
  EXPECT_TRUE(TimeHelper::IsChangeGmClientTime());
  EXPECT_EQ(TimeHelper::Time(), kStamp + 86'400'000);
  EXPECT_EQ(store->items["AssistGmClientOffsetTime"], "86400000");
  EXPECT_EQ(store->saves, 1);

  TimeHelper::ResetGmTime(false);
  EXPECT_EQ(TimeHelper::Time(), kStamp);
  EXPECT_EQ(store->items["AssistGmClientOffsetTime"], "86400000");
  TimeHelper::ResetGmTime(true);
  EXPECT_EQ(store->items["AssistGmClientOffsetTime"], "0");

  // The timer clock moves with the offset: a day forward completes a 1 s timer.
  engine().time().SetTargetFrameRate(60);
  int completions = 0;
  Timer::StartTimer(1000, 0, nullptr, [&] { ++completions; });
  TimeHelper::SetGmOffsetTime(kStamp + 86'400'000, false);
  TickAt(500);
  EXPECT_EQ(completions, 1);
}

TEST_F(TimeHelperTest, DeveloperOffsetIsLoadedAtTheFirstRead) {
  EnterDeveloperMode();
  store->items["AssistGmClientOffsetTime"] = "-3600000";
  clock().SetWallClockMs(kStamp);
  EXPECT_EQ(TimeHelper::Time(), kStamp - 3'600'000);
}

struct ZoneCase {
  int offsetSeconds;
  int hours;
};

class ZoneTest : public TimeHelperTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(ZoneTest, WholeHoursTowardZero) {
  clock().SetTimeZoneOffsetSeconds(GetParam().offsetSeconds);
  EXPECT_EQ(TimeHelper::GetClientTimeZone(), GetParam().hours);
}

INSTANTIATE_TEST_SUITE_P(Time, ZoneTest,
                         ::testing::Values(ZoneCase{0, 0}, ZoneCase{3600, 1}, ZoneCase{19800, 5}, ZoneCase{-19800, -5},
                                           ZoneCase{-36000, -10}, ZoneCase{3599, 0}));

TEST_F(TimeHelperTest, UptimeComesFromTheBootClock) {
  clock().SetUptimeMs(123'456'789);
  EXPECT_EQ(TimeHelper::GetTimeSinceDeviceRestart(), 123'456'789);
}

struct DateCase {
  const char* text;
  bool ok;
  int64_t timestamp;
};

class HttpDateTest : public TimeHelperTest, public ::testing::WithParamInterface<DateCase> {};

TEST_P(HttpDateTest, GMT2UTC) {
  const DateCase& c = GetParam();
  int64_t timestamp = 99;
  EXPECT_EQ(TimeHelper::GMT2UTC(c.text, timestamp), c.ok);
  EXPECT_EQ(timestamp, c.timestamp);
  EXPECT_EQ(log().Contains(LogChannel::Error, "Error while parsing date: "), !c.ok);
}

INSTANTIATE_TEST_SUITE_P(
    Time, HttpDateTest,
    ::testing::Values(
        // The example date of RFC 7231 (HTTP/1.1).
        DateCase{"Tue, 15 Nov 1994 08:12:31 GMT", true, 784'887'151'000},
        DateCase{"Sun, 31 Jan 2021 23:59:59 GMT", true, 1'612'137'599'000},
        DateCase{"Thu, 29 Feb 2024 12:00:00 GMT", true, 1'709'208'000'000},
        DateCase{"Mon, 01 Mar 2021 00:00:00 GMT", true, 1'614'556'800'000},
        DateCase{"Fri, 30 Apr 2021 06:07:08 GMT", true, 1'619'762'828'000},
        DateCase{"Sat, 15 May 2021 10:20:30 GMT", true, 1'621'074'030'000},
        DateCase{"Wed, 30 Jun 2021 23:00:01 GMT", true, 1'625'094'001'000},
        DateCase{"Sun, 04 Jul 2021 04:04:04 GMT", true, 1'625'371'444'000},
        DateCase{"Tue, 31 Aug 2021 18:30:00 GMT", true, 1'630'434'600'000},
        DateCase{"Thu, 09 Sep 2021 09:09:09 GMT", true, 1'631'178'549'000},
        DateCase{"Sun, 10 Oct 2021 10:10:10 GMT", true, 1'633'860'610'000},
        DateCase{"Thu, 31 Dec 2099 23:59:59 GMT", true, 4'102'444'799'000},
        // Weekday and zone are not read.
        DateCase{"Xyz, 15 Nov 1994 08:12:31 PST", true, 784'887'151'000}, DateCase{"Tue", false, 0},
        DateCase{"", false, 0}, DateCase{"Tue, 15 Nov 1994 08:12:3", false, 0},
        DateCase{"Fri, 31 Apr 2021 06:07:08 GMT", false, 0}, DateCase{"Mon, 29 Feb 2021 00:00:00 GMT", false, 0},
        DateCase{"Mon, 01 Mar 2021 24:00:00 GMT", false, 0}, DateCase{"Mon, 01 Mar 2021 00:60:00 GMT", false, 0},
        DateCase{"Mon, 01 Mar 0000 00:00:00 GMT", false, 0}, DateCase{"Mon, 00 Mar 2021 00:00:00 GMT", false, 0}));

}  // namespace
}  // namespace kestrin::runtime
