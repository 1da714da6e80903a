// The Lua component: its set-up, the entry script and the chain of callbacks with the
// attribution replay, and the per-frame housekeeping and timers.

#include "runtime/core/components/launcher_component.h"
#include "runtime/sdk/attribution/af_helper.h"
#include "tests/runtime/lua/lua_host_fixture.h"

namespace kestrin::runtime {
namespace {

using engine::LogChannel;
using json = nlohmann::json;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class LuaComponentTest : public testing::LuaHostTest {};

// ---- creation ----

struct CreationCase {
  // Also used as the test's name, so it must be unique in its list and made of letters and digits.
  const char* name;
  std::vector<const char*> left;  // component types left out of the scene
  const char* entry;
  const char* line;  // the Fatal or Error line written
};

class LuaCreationTest : public LuaComponentTest, public ::testing::WithParamInterface<CreationCase> {};

TEST_P(LuaCreationTest, MissingPrerequisiteLeavesNoEnvironment) {
  // Components are left out by comparing type names, so an entry in "left" that matches no
  // component would remove nothing and the case would boot normally.
  const CreationCase& c = GetParam();
  json components = json::array();
  for (const json& component : AllComponents(c.entry))
    if (std::find(c.left.begin(), c.left.end(), component["type"].get<std::string>()) == c.left.end())
      components.push_back(component);
  BootHost(components);
  // The component itself still exists; only its environment is null. Code that holds the component
  // has to check Env() before using it.
  ASSERT_TRUE(lua);
  EXPECT_EQ(lua->Env(), nullptr);
  EXPECT_TRUE(log().Contains(LogChannel::Error, c.line));
  lua->InitLuaLaunchings();  // nothing to run: an error line, no crash
  EXPECT_TRUE(log().Contains(LogChannel::Error, "LuaComponent.Env 无效。"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LuaCreationTest,
    ::testing::Values(
        CreationCase{"NoLauncher", {"Kestrin.Runtime.LauncherComponent"}, "main", "Launcher Component 无效。"},
        CreationCase{"NoAsset", {"Kestrin.Runtime.AssetComponent"}, "main", "Asset Component 无效。"},
        CreationCase{"NoEntryName", {}, "", "Lua入口脚本名称无效。"}),
    [](const auto& test) { return std::string(test.param.name); });

// ---- the chain ----

TEST_F(LuaComponentTest, EveryGlobalPresentBindsTheWholeChain) {
  BootHost();
  AddEntry();
  lua->InitLuaLaunchings();
  // The list covers the whole chain in one loop. A callback added to the component must be added
  // here as well, or its absence goes unnoticed.
  for (const engine::lua::Function* callback :
       {&lua->LuaCreateLuaClassFromCSEventDelegate, &lua->LuaRelateLocalizationTableDataFromCSEventDelegate,
        &lua->LuaCreateProcedureLuaClassFromCSEventDelegate, &lua->LuaApplicationPauseFromCSEventDelegate,
        &lua->LuaApplicationQuitFromCSEventDelegate, &lua->LuaTGAInitFromCSEventDelegate,
        &lua->LuaAFConversionDatasFromCSEventDelegate, &lua->LuaAFDeepLinkDatasFromCSEventDelegate,
        &lua->LuaFirebaseMessageTokenReceivedCSEventDelegate, &lua->LuaFirebaseMessageClickCSEventDelegate,
        &lua->GetLocalizationCSEventDelegate})
    EXPECT_TRUE(callback->IsValid());
  EXPECT_TRUE(Errors().empty());
  // Calls through both directions of the bridge: the sound callback only leaves a journal line,
  // the localisation callback returns a string to C++.
  lua->SoundPlayLuaFunction.Call(std::string("click"));
  EXPECT_EQ(lua->GetLocalizationCSEventDelegate.Call<std::string>(std::string("k")), "text of k");
  EXPECT_THAT(Journal(), ElementsAre("sound click"));
}

struct MissingCase {
  const char* name;
  const char* replacement;  // what "__ON_APPLICATION_QUIT" becomes
};

class LuaChainStopTest : public LuaComponentTest, public ::testing::WithParamInterface<MissingCase> {};

// The callbacks are bound in a fixed order. Four come before the quit callback and stay valid; it
// and the six after it stay unset, and a single error line names the one that stopped the chain.
TEST_P(LuaChainStopTest, ChainStopsAtTheFirstAbsentGlobal) {
  BootHost();
  // The assignment is appended to the entry script, so it overrides the function defined earlier
  // in it. An integer and a table count as absent just like nil.
  AddEntry(std::string("\n__ON_APPLICATION_QUIT = ") + GetParam().replacement);
  lua->InitLuaLaunchings();
  EXPECT_TRUE(lua->LuaCreateLuaClassFromCSEventDelegate.IsValid());
  EXPECT_TRUE(lua->LuaRelateLocalizationTableDataFromCSEventDelegate.IsValid());
  EXPECT_TRUE(lua->LuaCreateProcedureLuaClassFromCSEventDelegate.IsValid());
  EXPECT_TRUE(lua->LuaApplicationPauseFromCSEventDelegate.IsValid());
  for (const engine::lua::Function* callback :
       {&lua->LuaApplicationQuitFromCSEventDelegate, &lua->LuaTGAInitFromCSEventDelegate,
        &lua->LuaAFConversionDatasFromCSEventDelegate, &lua->LuaAFDeepLinkDatasFromCSEventDelegate,
        &lua->LuaFirebaseMessageTokenReceivedCSEventDelegate, &lua->LuaFirebaseMessageClickCSEventDelegate,
        &lua->GetLocalizationCSEventDelegate})
    EXPECT_FALSE(callback->IsValid());
  EXPECT_THAT(Errors(), ElementsAre("LuaApplicationQuitFromCSEventDelegate 无效。"));
}

INSTANTIATE_TEST_SUITE_P(Cases, LuaChainStopTest,
                         ::testing::Values(MissingCase{"Nil", "nil"}, MissingCase{"NotAFunction", "42"},
                                           MissingCase{"Table", "{}"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(LuaComponentTest, AttributionDataThatWaitedReachLuaOnceRightAfterTheirGlobal) {
  BootHost();
  AddEntry(R"(
    local host = Kestrin.Runtime.KestrinComponentsGroup.GetComponent("LuaComponent")
    function __ON_SDK_AF_CONVERSION_DATAS(t)
      note("conversion " .. t.af_status .. ", deep link bound: " .. tostring(host.LuaAFDeepLinkDatasFromCSEventDelegate ~= nil))
    end
    function __ON_SDK_AF_DEEPLINK_DATAS(t)
      note("deeplink " .. t.campaign .. " " .. t.deferred .. ", token bound: " ..
           tostring(host.LuaFirebaseMessageTokenReceivedCSEventDelegate ~= nil))
    end)");
  // The data arrive before Lua has its handlers, so each delivery only sets its flag to wait for
  // the binding. The assertions below make sure that the replay really has something to do.
  auto* af = KestrinComponentsGroup::Find<AFHelper>();
  af->SetConversionDatas(AFDatas{{"af_status", "Organic"}});
  af->SetDeepLinkDatas(AFDatas{{"campaign", "spring"}});
  af->DoOnGetConversionDatas();
  af->DoOnGetDeepLinkDatas(true);
  ASSERT_TRUE(af->IsConversionDatasNeedCallbackToLuaOnLuaBinding);
  ASSERT_TRUE(af->IsDeepLinkDatasNeedCallbackToLuaOnLuaBinding);

  // Each handler notes whether the next global is bound yet. Both say false, so a replay happens
  // right after its own callback is bound, not at the end of the chain. The true passed with the
  // deep link reaches Lua as deferred = 1.
  lua->InitLuaLaunchings();
  EXPECT_THAT(Journal(),
              ElementsAre("conversion Organic, deep link bound: false", "deeplink spring 1, token bound: false"));
  EXPECT_FALSE(af->IsConversionDatasNeedCallbackToLuaOnLuaBinding);
  EXPECT_FALSE(af->IsDeepLinkDatasNeedCallbackToLuaOnLuaBinding);
  // Later data go straight through the bridge.
  af->DoOnGetConversionDatas();
  EXPECT_EQ(Journal().size(), 3u);
}

TEST_F(LuaComponentTest, WithoutAttributionBridgeNothingIsReplayed) {
  json components = AllComponents();
  // Index 6 is the SDK component in the list from AllComponents. It is replaced by a bare one
  // without its attribution bridge; the index must follow that list if its order changes.
  components[6] = {{"type", "Kestrin.Runtime.SDKComponent"}};
  BootHost(components);
  AddEntry();
  lua->InitLuaLaunchings();
  EXPECT_TRUE(lua->GetLocalizationCSEventDelegate.IsValid());
  EXPECT_TRUE(Errors().empty());
}

TEST_F(LuaComponentTest, WithoutSdkComponentNoCallbackIsBound) {
  json components = AllComponents();
  components.erase(6);
  BootHost(components);
  AddEntry();
  lua->InitLuaLaunchings();
  // The sound function is taken before the SDK component is looked up, so it is bound even though
  // the rest of the chain never starts.
  EXPECT_TRUE(lua->SoundPlayLuaFunction.IsValid());
  EXPECT_FALSE(lua->LuaCreateLuaClassFromCSEventDelegate.IsValid());
  EXPECT_THAT(Errors(), ElementsAre("SDK Component 无效。"));
}

TEST_F(LuaComponentTest, SoundHelperWithoutItsFunctionLeavesTheSoundCallbackUnset) {
  BootHost();
  // An empty table is accepted and only leaves the sound callback unset. A nil SoundHelper, in the
  // entry failures below, raises.
  AddEntry("\nSoundHelper = {}");
  lua->InitLuaLaunchings();
  EXPECT_FALSE(lua->SoundPlayLuaFunction.IsValid());
  EXPECT_TRUE(lua->GetLocalizationCSEventDelegate.IsValid());
  EXPECT_TRUE(Errors().empty());
}

struct EntryFailure {
  const char* name;
  const char* extra;
  const char* message;
};

class LuaEntryFailureTest : public LuaComponentTest, public ::testing::WithParamInterface<EntryFailure> {};

// An entry script that raises, does not compile or leaves no SoundHelper ends InitLuaLaunchings
// with an exception. For script errors the message must contain the chunk name "main", so the log
// points to the file.
TEST_P(LuaEntryFailureTest, EntryFailureRaisesBeforeAnyCallbackIsBound) {
  BootHost();
  AddEntry(GetParam().extra);
  try {
    lua->InitLuaLaunchings();
    ADD_FAILURE() << "no error";
  } catch (const std::exception& e) {
    EXPECT_THAT(e.what(), HasSubstr(GetParam().message));
  }
  EXPECT_FALSE(lua->LuaCreateLuaClassFromCSEventDelegate.IsValid());
  EXPECT_FALSE(lua->LuaApplicationPauseFromCSEventDelegate.IsValid());
}

INSTANTIATE_TEST_SUITE_P(Cases, LuaEntryFailureTest,
                         ::testing::Values(EntryFailure{"Raises", "\nerror('entry broke')", "main:"},
                                           EntryFailure{"DoesNotCompile", "\nlocal = 1", "main"},
                                           EntryFailure{"NoSoundHelper", "\nSoundHelper = nil", "SoundHelper 无效。"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(LuaComponentTest, GlobalValuesOfAnotherTypeGiveTheEmptyValue) {
  BootHost();
  // 2^40 is a float in Lua, even though its value is whole. It fits int64_t as 1099511627776 but
  // not a 32-bit int, which gives 0 and not a truncated value.
  RunLua("n = 42; s = 'text'; f = function() end; t = {}; b = true; big = 2^40");
  EXPECT_EQ(lua->GetGlobalValue<int>("n"), 42);
  EXPECT_EQ(lua->GetGlobalValue<int>("s"), 0);
  EXPECT_EQ(lua->GetGlobalValue<int>("big"), 0);  // outside the type
  EXPECT_EQ(lua->GetGlobalValue<int64_t>("big"), int64_t{1} << 40);
  EXPECT_EQ(lua->GetGlobalValue<std::string>("s"), "text");
  // Lua itself would turn a number into a string, and treat 42 as true. GetGlobalValue does
  // neither: the stored type has to match, or the empty value comes back.
  EXPECT_EQ(lua->GetGlobalValue<std::string>("n"), "");
  EXPECT_TRUE(lua->GetGlobalValue<bool>("b"));
  EXPECT_FALSE(lua->GetGlobalValue<bool>("n"));
  EXPECT_TRUE(lua->GetGlobalValue<engine::lua::Function>("f").IsValid());
  EXPECT_FALSE(lua->GetGlobalValue<engine::lua::Function>("t").IsValid());
  EXPECT_TRUE(lua->GetGlobalValue<engine::lua::Table>("t").IsValid());
  EXPECT_FALSE(lua->GetGlobalValue<engine::lua::Table>("missing").IsValid());
  EXPECT_DOUBLE_EQ(lua->GetGlobalValue<double>("n"), 42.0);
}

// ---- each frame ----

struct FrameCase {
  const char* name;
  bool environment;
  float gameSpeed;
  // Bounds on the environment's tick count, both included; left at zero and not read when there is
  // no environment.
  uint64_t minTicks, maxTicks;
};

class LuaFrameTest : public LuaComponentTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(LuaFrameTest, HousekeepingFollowsGameTimeAndTimersTickEveryFrame) {
  const FrameCase& c = GetParam();
  // An empty entry name leaves the component without an environment, as in the creation cases,
  // while its frame update keeps running.
  BootHost(AllComponents(c.environment ? "main" : ""));
  KestrinComponentsGroup::Find<LauncherComponent>()->SetGameSpeed(c.gameSpeed);
  int completed = 0;
  // The timer must complete once in every case, also when paused or without an environment, so it
  // follows neither the game speed nor Lua.
  Timer::StartTimer(500, 100, nullptr, [&] { ++completed; });
  Frame(180);  // three seconds
  EXPECT_EQ(completed, 1);
  if (c.environment) {
    // The tick interval is one second of game time: three real seconds give up to 3 ticks at
    // normal speed, 6 at double speed and none when paused. The lower bounds leave room for ticks
    // that fall just past the last frame.
    EXPECT_GE(lua->Env()->TickCount(), c.minTicks);
    EXPECT_LE(lua->Env()->TickCount(), c.maxTicks);
  } else {
    EXPECT_EQ(lua->Env(), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, LuaFrameTest,
                         ::testing::Values(FrameCase{"NormalSpeed", true, 1, 2, 3},
                                           FrameCase{"DoubleSpeed", true, 2, 4, 6}, FrameCase{"Paused", true, 0, 0, 0},
                                           FrameCase{"NoEnvironment", false, 1, 0, 0}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace kestrin::runtime

namespace kestrin::runtime {
namespace {

TEST_F(LuaComponentTest, LuaSurfaceOfTheHost) {
  BootHost();
  AddEntry();
  // The script is stored in lower case and asked for as "Shop" below, so the loader has to ignore
  // the case of the name.
  AddScripts(kTables, {{"shop.lua.bytes", "return 'shop'"}});
  lua->InitLuaLaunchings();
  // Assigning a callback from Lua must raise, since the chain in C++ owns it; pcall turns that
  // into the value "rejected".
  auto results = RunLua(R"(
    local host = Kestrin.Runtime.KestrinComponentsGroup.GetComponent("LuaComponent")
    local rejected = not pcall(function() host.LuaApplicationQuitFromCSEventDelegate = nil end)
    return host:CustomLuaLoader("Shop"), host:CustomLuaLoader("none"), host:HasPatchFile("shop"),
           Kestrin.Runtime.LuaComponent.LuaTickInterval, type(host.LuaCreateLuaClassFromCSEventDelegate), type(host.SoundPlayLuaFunction),
           rejected, host.LuaRuntimeProfilerMode, Kestrin.Runtime.Constants.KestrinVersion,
           Kestrin.Runtime.Constants.SplashUIZOrder
  )");
  // The loader returns the script's source text without running it; otherwise the result would be
  // just shop. An unknown name gives nil and no error.
  EXPECT_EQ(results[0].AsString(), "return 'shop'");
  EXPECT_TRUE(results[1].IsNil());
  EXPECT_EQ(results[2].AsBool(), false);
  EXPECT_EQ(results[3].AsNumber(), 1.0);
  EXPECT_EQ(results[4].AsString(), "function");
  EXPECT_EQ(results[5].AsString(), "function");
  EXPECT_EQ(results[6].AsBool(), true);
  EXPECT_EQ(results[7].AsBool(), false);
  EXPECT_EQ(results[8].AsString(), "1.0.0");
  EXPECT_EQ(results[9].AsInteger(), 32761);
}

}  // namespace
}  // namespace kestrin::runtime
