#include <gtest/gtest.h>

#include "engine/lua/lua.h"
#include "runtime/root/runtime_registry.h"
#include "tests/runtime/core/time/time_fixture.h"

namespace kestrin::runtime {
namespace {

using engine::LogChannel;
using engine::lua::Value;

class TimeLuaTest : public testing::TimeTest {
 protected:
  TimeLuaTest() {
    BindRuntime(lua);
    engine().time().SetTargetFrameRate(60);
  }

  std::vector<Value> Run(const std::string& code) { return lua.DoString(code); }

  engine::lua::State lua;
};

TEST_F(TimeLuaTest, TimersCallLuaFunctions) {
  Run(R"(
    local Timer = Kestrin.Runtime.Timer
    journal = {}
    id = Timer.StartTimer(1000, 300, function(n) journal[#journal + 1] = "tick " .. n end,
                          function() journal[#journal + 1] = "done" end)
    frameId = Timer.StartTimerFrame(16, 0, nil, function() error("frame failed") end)
    staged = Timer.IsRunning(id)
    immediate = Timer.StartTimer(0, 0, nil, function() journal[#journal + 1] = "at once" end)
  )");
  TickAt(650);
  TickAt(1300);
  auto results = Run("return table.concat(journal, ', '), staged, immediate, Kestrin.Runtime.Timer.IsRunning(id)");
  EXPECT_EQ(results[0].AsString(), "at once, tick 1, tick 0, done");
  EXPECT_EQ(results[1].AsBool(), true);
  EXPECT_EQ(results[2].AsInteger(), -1);
  EXPECT_EQ(results[3].AsBool(), false);
  EXPECT_TRUE(log().Contains(LogChannel::Error, "frame failed"));
}

TEST_F(TimeLuaTest, StopAllAndStopFromLua) {
  Run(R"(
    local Timer = Kestrin.Runtime.Timer
    done = 0
    a = Timer.StartTimer(100, 0, nil, function() done = done + 1 end)
    Timer.Stop(a, true)
    Timer.StartTimer(100, 0, nil, function() done = done + 10 end)
    Timer.StopAll()
    Timer.Tick(0)
  )");
  TickAt(200);
  EXPECT_EQ(Run("return done")[0].AsInteger(), 1);
}

TEST_F(TimeLuaTest, TimeHelperIdsAndDates) {
  clock().SetUptimeMs(5000);
  clock().SetTimeZoneOffsetSeconds(19800);
  auto results = Run(R"(
    local R = Kestrin.Runtime
    local ok, stamp = R.TimeHelper.GMT2UTC("Tue, 15 Nov 1994 08:12:31 GMT")
    local bad, zero = R.TimeHelper.GMT2UTC(nil)
    R.IdGenerater.AppId = 3
    local date = R.LocalTime.GetDateTime(784887151)
    return ok, stamp, bad, zero, R.TimeHelper.GetClientTimeZone(), R.TimeHelper.GetTimeSinceDeviceRestart(),
           R.IdGenerater.GetAppIdFromId(R.IdGenerater.GenerateId()) > 3, date.Year, date.Month, date.Second,
           R.TimeHelper.VerifyLocalTime(), R.TimeHelper.HasServerTime
  )");
  ASSERT_EQ(results.size(), 12u);
  EXPECT_EQ(results[0].AsBool(), true);
  EXPECT_EQ(results[1].AsInteger(), 784'887'151'000);
  EXPECT_EQ(results[2].AsBool(), false);
  EXPECT_EQ(results[3].AsInteger(), 0);
  EXPECT_EQ(results[4].AsInteger(), 5);
  EXPECT_EQ(results[5].AsInteger(), 5000);
  EXPECT_EQ(results[6].AsBool(), true);
  EXPECT_EQ(results[7].AsInteger(), 1994);
  EXPECT_EQ(results[8].AsInteger(), 11);
  EXPECT_EQ(results[9].AsInteger(), 31);
  EXPECT_EQ(results[10].AsBool(), true);  // fresh install
  EXPECT_EQ(results[11].AsBool(), false);
}

}  // namespace
}  // namespace kestrin::runtime
