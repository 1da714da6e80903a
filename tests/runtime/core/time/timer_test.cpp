#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/lua/lua_component.h"
#include "tests/runtime/core/time/time_fixture.h"

namespace kestrin::runtime {
namespace {

using engine::LogChannel;

class TimerTest : public testing::TimeTest {
 protected:
  TimerTest() { engine().time().SetTargetFrameRate(60); }

  Timer::TickAction Ticks(const std::string& label = "") {
    return [this, label](int64_t count) { journal += " " + label + "tick(" + std::to_string(count) + ")"; };
  }
  Timer::CompleteAction Completes(const std::string& label = "") {
    return [this, label] { journal += " " + label + "complete"; };
  }
  // Marks the start of each Tick in the journal.
  void JournalTickAt(int64_t ms) {
    journal += " |";
    TickAt(ms);
  }

  std::string journal;
};

struct TimerCase {
  const char* name;
  bool frame;
  int64_t duration, interval;
  std::vector<int64_t> ticks;                // real time (ms since start-up) of each Tick
  std::string journal;                       // " |" opens each Tick
  enum End { Running, Finished, Gone } end;  // Gone: it left the timers, IsRunning logs its end
};

class TimerCaseTest : public TimerTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerCaseTest, RunsAsScheduled) {
  const TimerCase& c = GetParam();
  int64_t id = c.frame ? Timer::StartTimerFrame(c.duration, c.interval, Ticks(), Completes())
                       : Timer::StartTimer(c.duration, c.interval, Ticks(), Completes());
  EXPECT_EQ(id == -1, c.duration <= 0);
  for (int64_t ms : c.ticks) JournalTickAt(ms);
  EXPECT_EQ(journal, c.journal);
  if (id == -1) return;
  EXPECT_EQ(Timer::IsRunning(id), c.end == TimerCase::Running);
  EXPECT_EQ(log().Contains(LogChannel::Error, "计时id已经结束：" + std::to_string(id)), c.end == TimerCase::Gone);
}

INSTANTIATE_TEST_SUITE_P(
    Timers, TimerCaseTest,
    ::testing::Values(
        TimerCase{"ZeroDurationCompletesAtOnce", false, 0, 300, {100}, " complete |", TimerCase::Gone},
        TimerCase{"ZeroDurationFrameTimerCompletesAtOnce", true, 0, 0, {}, " complete", TimerCase::Gone},
        TimerCase{"OnTimeFramesCountDown",
                  false,
                  1000,
                  300,
                  {300, 600, 900, 1000, 1100},
                  " | tick(2) | tick(1) | tick(0) | complete |",
                  TimerCase::Gone},
        // Two intervals elapsed: one call whose count reflects both.
        TimerCase{"LateFrameCallsOnceWithTheCountLeft", false, 1000, 300, {650}, " | tick(1)", TimerCase::Running},
        // 1300 - 600 covers two more intervals, past the last one: the count stays at 0.
        TimerCase{"LateFramePastTheEndGivesZeroThenCompletes",
                  false,
                  1000,
                  300,
                  {650, 1300, 1400},
                  " | tick(1) | tick(0) complete |",
                  TimerCase::Gone},
        TimerCase{"CompletedTimerLeavesOnTheNextTick",
                  false,
                  1000,
                  300,
                  {650, 1300},
                  " | tick(1) | tick(0) complete",
                  TimerCase::Finished},
        // Every millisecond: a frame passes several intervals at once.
        TimerCase{"MillisecondIntervalCountsEveryIntervalPassed",
                  false,
                  10,
                  1,
                  {5, 6, 12},
                  " | tick(5) | tick(4) | tick(0) complete",
                  TimerCase::Finished},
        TimerCase{"IntervalZeroNeverTicks", false, 1000, 0, {500, 1000, 1100}, " | | complete |", TimerCase::Gone},
        // 7 x 16 = 112 >= 100; the clock does not matter.
        TimerCase{"FrameTimerCompletesOnTheSeventhTick",
                  true,
                  100,
                  50,
                  {0, 0, 0, 0, 0, 0, 0, 0},
                  " | | | | | | | complete |",
                  TimerCase::Gone}),
    [](const ::testing::TestParamInfo<TimerCase>& param) { return std::string(param.param.name); });

TEST_F(TimerTest, FrameStepFollowsTheTargetFrameRate) {
  engine().time().SetTargetFrameRate(30);  // 33 ms a frame: 4 x 33 = 132 >= 100
  Timer::StartTimerFrame(100, 0, nullptr, Completes());
  for (int i = 0; i < 4; ++i) JournalTickAt(0);
  EXPECT_EQ(journal, " | | | | complete");
}

TEST_F(TimerTest, PlatformDefaultFrameRateStepsAsSixty) {
  engine().time().SetTargetFrameRate(-1);
  Timer::StartTimerFrame(100, 0, nullptr, Completes());
  for (int i = 0; i < 7; ++i) JournalTickAt(0);
  EXPECT_EQ(journal, " | | | | | | | complete");
}

TEST_F(TimerTest, TickInsideACallbackDoesNothing) {
  Timer::StartTimer(
      1000, 100,
      [this](int64_t count) {
        journal += " tick(" + std::to_string(count) + ")";
        Timer::Tick(0);
      },
      Completes());
  JournalTickAt(100);
  JournalTickAt(1000);
  EXPECT_EQ(journal, " | tick(9) | tick(0) complete");
}

TEST_F(TimerTest, StagedTimerIsRunningAndStopsWithItsCompletion) {
  int64_t id = Timer::StartTimer(1000, 100, Ticks(), Completes());
  EXPECT_TRUE(Timer::IsRunning(id));
  EXPECT_FALSE(log().Contains(LogChannel::Error, "计时id已经结束"));

  Timer::Stop(id, true);
  EXPECT_EQ(journal, " complete");
  EXPECT_FALSE(Timer::IsRunning(id));
  Timer::Stop(id, true);  // stopped already: no second completion

  JournalTickAt(500);
  JournalTickAt(2000);
  EXPECT_EQ(journal, " complete | |");
  EXPECT_FALSE(Timer::IsRunning(id));
  EXPECT_TRUE(log().Contains(LogChannel::Error, "计时id已经结束：" + std::to_string(id)));
}

TEST_F(TimerTest, StopWithoutCompletionIsSilent) {
  int64_t id = Timer::StartTimer(1000, 100, Ticks(), Completes());
  JournalTickAt(100);
  Timer::Stop(id, false);
  JournalTickAt(2000);
  EXPECT_EQ(journal, " | tick(9) |");
  Timer::Stop(12345, true);  // unknown: ignored
}

TEST_F(TimerTest, ThrowingCallbacksDoNotStopTheOtherTimers) {
  Timer::StartTimer(100, 0, nullptr, Completes("a "));
  Timer::StartTimer(100, 0, nullptr, [] { throw std::runtime_error("completion failed"); });
  Timer::StartTimer(
      100, 50, [](int64_t) { throw std::runtime_error("tick failed"); }, Completes("c "));
  Timer::StartTimer(100, 0, nullptr, Completes("d "));
  JournalTickAt(100);
  EXPECT_EQ(journal, " | a complete c complete d complete");
  EXPECT_TRUE(log().Contains(LogChannel::Error, "completion failed"));
  EXPECT_TRUE(log().Contains(LogChannel::Error, "tick failed"));
}

TEST_F(TimerTest, StopAllInsideACallbackEndsThatTick) {
  Timer::StartTimer(100, 0, nullptr, [this] {
    journal += " first";
    Timer::StopAll();
  });
  int64_t second = Timer::StartTimer(100, 0, nullptr, Completes("second "));
  JournalTickAt(100);
  EXPECT_EQ(journal, " | first");
  EXPECT_FALSE(Timer::IsRunning(second));

  // The pool is sound afterwards: records come back clean.
  Timer::StartTimer(100, 0, nullptr, Completes("fresh "));
  JournalTickAt(200);
  EXPECT_EQ(journal, " | first | fresh complete");
}

TEST_F(TimerTest, CallbacksMayStartAndStopTimers) {
  int64_t other = Timer::StartTimer(5000, 0, nullptr, Completes("other "));
  int64_t self = 0;
  self = Timer::StartTimer(
      1000, 100,
      [&](int64_t) {
        journal += " tick";
        Timer::Stop(self, true);  // completes now; the Tick must not complete it again
        Timer::Stop(other, false);
        Timer::StartTimer(100, 0, nullptr, Completes("started "));
      },
      Completes("self "));
  JournalTickAt(2000);  // past the end: without the guard it would complete twice
  JournalTickAt(2100);
  EXPECT_EQ(journal, " | tick self complete | started complete");
}

TEST_F(TimerTest, TimersCompleteInStartOrder) {
  for (const char* label : {"c ", "a ", "b "}) Timer::StartTimer(100, 0, nullptr, Completes(label));
  JournalTickAt(100);
  EXPECT_EQ(journal, " | c complete a complete b complete");
}

TEST_F(TimerTest, AnIdHeldByALiveTimerIsDrawnAgain) {
  // The virtual clock stands still, so after 65536 ids the counter gives the first again.
  int64_t first = Timer::StartTimer(1000, 0, nullptr, nullptr);
  for (int i = 0; i < 65535; ++i) IdGenerater::GenerateId();
  int64_t second = Timer::StartTimer(1000, 0, nullptr, nullptr);
  EXPECT_NE(second, first);
  EXPECT_TRUE(Timer::IsRunning(first));
  EXPECT_TRUE(Timer::IsRunning(second));
}

TEST_F(TimerTest, LuaComponentAdvancesTheTimersEveryFrame) {
  engine::GameObject::Create("lua")->AddComponent<LuaComponent>();
  Timer::StartTimerFrame(30, 0, nullptr, Completes());
  Frame(1);
  EXPECT_EQ(journal, "");
  Frame(1);
  EXPECT_EQ(journal, " complete");
  KestrinComponentsGroup::Clear();
}

}  // namespace
}  // namespace kestrin::runtime
