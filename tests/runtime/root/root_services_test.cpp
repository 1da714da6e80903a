/*
 * Boots a runtime whose start object carries the root and the launcher component, then checks the
 * services around them from C++ and from Lua. The C++ tests cover the creation of singletons,
 * routines that call back after a wait, and the shutdown. The Lua tests each make their own state
 * and call BindRuntime on it before running a chunk. Waits and launch times are measured in frames
 * that the test runs itself, so the expected counts follow from 1/60 s per frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/io/preference_store.h"
#include "engine/lua/lua.h"
#include "runtime/core/components/launcher_component.h"
#include "runtime/core/components/mono_singleton.h"
#include "runtime/root/routine_helper.h"
#include "tests/support/runtime_fixture.h"

namespace kestrin::runtime {
namespace {

// A minimal singleton that counts its awakenings, so a test can tell one creation from two.
class Counter : public MonoSingleton<Counter> {
  KESTRIN_OBJECT(Counter, MonoSingleton<Counter>)

 public:
  int awakened = 0;

 protected:
  void OnAwake() override { ++awakened; }
};
const engine::TypeInfo& Counter::StaticType() {
  // A function-local static is built on the first call and then shared, so each caller gets the
  // same type object.
  static const engine::TypeInfo type = engine::TypeInfo::Make<Counter>("Tests.Counter");
  return type;
}

class RootServicesTest : public testing::RuntimeTest {
 protected:
  RootServicesTest() {
    WriteTestKeys();
    Boot({{"objects",
           {{{"name", "Kestrin"},
             {"components", {{{"type", "Kestrin.Runtime.Root"}}, {{"type", "Kestrin.Runtime.LauncherComponent"}}}}}}}});
  }
};

TEST_F(RootServicesTest, SingletonIsCreatedUnderBootOnceAndDestroysItself) {
  // Nothing has asked for a singleton yet, so the parent object does not exist; the first
  // Instance() call brings it about.
  EXPECT_EQ(world().Find("Boot"), nullptr);
  Counter* first = Counter::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject()->name(), "Counter");
  ASSERT_NE(first->gameObject()->parent(), nullptr);
  EXPECT_EQ(first->gameObject()->parent()->name(), "Boot");
  EXPECT_EQ(first->gameObject()->scene(), &world().PersistentScene());
  EXPECT_EQ(Counter::Instance(), first);
  // Two Instance() calls, one awakening: the second call returned the existing object.
  EXPECT_EQ(first->awakened, 1);
  first->DestroySelf();
  // The frame lets the destruction take effect before the next Instance() call, which must then
  // give a usable object again.
  Frame();
  Counter* second = Counter::Instance();
  EXPECT_NE(second, nullptr);
  EXPECT_EQ(second->gameObject()->parent(), world().Find("Boot"));
}

TEST_F(RootServicesTest, RoutineHelperWaitsThenCallsBack) {
  int calls = 0;
  RoutineHelper::Wait(engine::NextFrame(), [&] { ++calls; });
  RoutineHelper::Wait(engine::WaitForSeconds(0.1), [&] { calls += 10; });
  // Wait never calls back from inside the call, even for the shortest wait.
  EXPECT_EQ(calls, 0);
  Frame();
  EXPECT_EQ(calls, 1);
  // Seven frames have now run, about 0.117 s, which is past the 0.1 s wait; the sum 11 also shows
  // that the first callback did not run again.
  Frame(6);
  EXPECT_EQ(calls, 11);
}

TEST_F(RootServicesTest, ShutdownSetsQuitingFlushesPreferencesAndExitsWithZero) {
  // Starts at a value other than 0, so the check below also proves that the hook was called.
  int exitCode = -1;
  engine().application().SetExitHook([&](int code) { exitCode = code; });
  engine().preferences().SetInt("CommonInfos_UID", 42);
  Root::Shutdown();
  EXPECT_TRUE(Root::Quiting());
  EXPECT_EQ(exitCode, 0);
  // A second store opened on the same file sees only what was written to disk, not the values the
  // first one holds in memory.
  engine::PreferenceStore reread(engine().preferences().file());
  EXPECT_EQ(reread.GetInt("CommonInfos_UID"), 42);
}

TEST_F(RootServicesTest, LuaReachesRootStaticsAndLauncherProperties) {
  Frame();  // the root fetches the core components
  engine::lua::State lua;
  BindRuntime(lua);
  auto results = lua.DoString(R"(
    local launcher = Kestrin.Runtime.Root.Launcher
    launcher.GameSpeed = -2
    local paused = launcher.IsGamePaused
    launcher:ResumeGame()
    return paused, Kestrin.Runtime.Root.Launcher.GameSpeed, Kestrin.Runtime.Root.KestrinSceneID,
           Kestrin.Runtime.Root.Quiting, Kestrin.Runtime.Definitions.Language.English
  )");
  // A speed of -2 reads as paused, and resuming gives 1 rather than the negative value.
  EXPECT_EQ(results[0].AsBool(), true);
  EXPECT_EQ(results[1].AsNumber(), 1.0);
  EXPECT_EQ(results[2].AsInteger(), 0);
  EXPECT_EQ(results[3].AsBool(), false);
  // Scripts see the language as a plain number, so renumbering the enum would change what they
  // get.
  EXPECT_EQ(results[4].AsInteger(), 14);
}

TEST_F(RootServicesTest, LuaRoutinesWaitForYieldedWaits) {
  engine::lua::State lua;
  BindRuntime(lua);
  lua.DoString(R"(
    steps = {}
    Kestrin.Runtime.Root.StartRoutine(function()
      steps[#steps + 1] = Engine.Time.frameCount
      coroutine.yield(nil)
      steps[#steps + 1] = Engine.Time.frameCount
      coroutine.yield(Engine.WaitForSeconds(0.04))
      steps[#steps + 1] = Engine.Time.frameCount
    end)
    Kestrin.Runtime.RoutineHelper.Wait(nil, function() steps[#steps + 1] = 'waited' end)
  )");
  Frame(6);
  auto results = lua.DoString("return table.concat(steps, ',')");
  // The routine runs at once up to its first yield, noting frame 0. Yielding nil resumes it in
  // frame 1, and the helper's wait, started after it, follows in the same frame. From there 0.04 s
  // is 2.4 frames, rounded up to 3, hence frame 4.
  EXPECT_EQ(results[0].AsString(), "0,1,waited,4");
}

TEST_F(RootServicesTest, LuaReadsTheConstantsIncludingTheStoredSettingNames) {
  engine::lua::State lua;
  BindRuntime(lua);
  auto results = lua.DoString(R"(
    local C = Kestrin.Runtime.Constants
    local Common = C.Persist.Common
    return C.KestrinVersion, C.MinGameVersion, C.SplashUIZOrder, C.ProcedureTransitionUIZOrder,
           table.concat({Common.ClassifyName, Common.Version, Common.Language, Common.IsMusicOff, Common.IsSoundOff,
                         Common.ServerTimeStamp, Common.LastUpdateRealTime, Common.UID, Common.ArchiveVersion,
                         Common.AssistGmClientOffsetTime}, ",")
  )");
  EXPECT_EQ(results[0].AsString(), "1.0.0");
  EXPECT_EQ(results[1].AsString(), "0.0.1");
  EXPECT_EQ(results[2].AsInteger(), 32761);
  EXPECT_EQ(results[3].AsInteger(), 32767);
  // These strings name stored settings, so a changed one would no longer match values already
  // saved under it.
  EXPECT_EQ(results[4].AsString(),
            "CommonInfos,Version,Language,IsMusicOff,IsSoundOff,ServerTimeStamp,LastUpdateRealTime,UID,ArchiveVersion,"
            "AssistGmClientOffsetTime");
}

TEST_F(RootServicesTest, LuaSetsTheCultureAndReadsTheLaunchState) {
  engine::lua::State lua;
  BindRuntime(lua);
  // Thirty frames of 1/60 s put the clock at 0.5 s, the start time expected at the end.
  Frame(30);
  auto results = lua.DoString(R"(
    local Root = Kestrin.Runtime.Root
    local before = { Root.NativeCurrentCulture, Root.LaunchStartTracked, Root.LaunchFinishTracked, Root.LaunchStartTime }
    Root.Instance:SetCultureInfo("fr-FR")
    Root.TrackGameLaunchEvent(true)
    return table.concat({tostring(before[1]), tostring(before[2]), tostring(before[3]), before[4]}, ","),
           Root.NativeCurrentCulture, Root.LaunchStartTracked, Root.LaunchFinishTracked, Root.LaunchStartTime
  )");
  // The values were copied into `before` ahead of the two calls, so they show the untouched state.
  // The time is a float, which Lua writes as 0.0.
  EXPECT_EQ(results[0].AsString(), "en-US,false,false,0.0");
  EXPECT_EQ(results[1].AsString(), "en-US");  // remembered at the first change, during start-up
  EXPECT_EQ(engine().application().cultures().current.name, "fr-FR");
  EXPECT_EQ(engine().application().cultures().defaultThreadCurrentUI.name, "fr-FR");
  EXPECT_EQ(results[2].AsBool(), true);
  // Tracking with true marks only the start of the launch; the finish stays open.
  EXPECT_EQ(results[3].AsBool(), false);
  EXPECT_NEAR(*results[4].AsNumber(), 0.5, 1e-6);
}

// One function may run as several routines; only the handle names one of them.
TEST_F(RootServicesTest, LuaStopsARoutineByItsHandleOnly) {
  engine::lua::State lua;
  BindRuntime(lua);
  // Each count(name) call returns a new closure with its own counter. The handles `a` and `b` are
  // globals because a later chunk has to reach them.
  lua.DoString(R"(
    ticks = { a = 0, b = 0 }
    function count(name) return function() while true do ticks[name] = ticks[name] + 1 coroutine.yield() end end end
    local R = Kestrin.Runtime.Root
    a = R.StartRoutine(count("a"))
    b = R.StartRoutine(count("b"))
  )");
  Frame(2);
  lua.DoString("Kestrin.Runtime.Root.StopRoutine(a)");
  Frame(2);
  // Passing a function instead of a handle must raise an error; select(2, ...) skips pcall's false
  // and keeps the message.
  auto results = lua.DoString(R"(
    return ticks.a, ticks.b, select(2, pcall(Kestrin.Runtime.Root.StopRoutine, count))
  )");
  // Starting runs the first tick at once and two frames add two, so both stand at 3 when `a` is
  // stopped; two more frames take only `b` to 5.
  EXPECT_EQ(results[0].AsInteger(), 3);
  EXPECT_EQ(results[1].AsInteger(), 5);
  EXPECT_THAT(*results[2].AsString(), ::testing::HasSubstr("bad argument #1 to 'Kestrin.Runtime.Root.StopRoutine'"));
}

}  // namespace
}  // namespace kestrin::runtime
