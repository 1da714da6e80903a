/*
 * Boots scenes written as JSON and checks the launcher component through what reaches the engine:
 * time scale, frame rate, sleep timeout, log lines and application events. The first tests set the
 * launcher's fields or call its speed methods. The later ones raise pause, resume, quit and low
 * memory on the application object and look at what the components did. To check the order of
 * those steps, a log sink, an analytics SDK, a time store and Lua callbacks all write to one
 * shared journal, which a parameterized test compares with the expected list for each of eight
 * combinations of parts.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <tuple>
#include <utility>

#include "engine/sdk/analytics_sdk.h"
#include "runtime/core/components/launcher_component.h"
#include "runtime/core/time/time_helper.h"
#include "runtime/core/time/trusted_time_store.h"
#include "runtime/lua/lua_component.h"
#include "runtime/presentation/touch/touch_component.h"
#include "runtime/sdk/analytics/tga_helper.h"
#include "tests/support/runtime_fixture.h"

namespace kestrin::runtime {
namespace {

using engine::LogChannel;
using nlohmann::json;

// A subclass is another exact type: the registry takes both.
class SpecialLauncher : public LauncherComponent {
  // The macro declares StaticType for this class, so the type needs the definition below to link.
  KESTRIN_OBJECT(SpecialLauncher, LauncherComponent)
};
// The type record is a function-local static: it is built on the first call, and the reference
// stays good for the rest of the program.
const engine::TypeInfo& SpecialLauncher::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<SpecialLauncher>("Tests.SpecialLauncher");
  return type;
}

// Base of the plain launcher tests and of both hook fixtures. The hook fixtures boot larger scenes
// of their own and do not call MakeLauncher.
class LauncherTest : public testing::RuntimeTest {
 protected:
  // Boots a scene with one object that carries the launcher, then looks the launcher up in the
  // component group. `fields` becomes part of the scene, so the values are there when the launcher
  // comes up. Whatever else it should find at that moment, such as the key record or editor mode,
  // has to be set before this call. The caller does not own the returned pointer.
  LauncherComponent* MakeLauncher(const json& fields = json::object()) {
    // nlohmann::json reads a list of pairs that each start with a string as an object, and other
    // lists as arrays. The extra brace level around the object and around the component is what
    // makes each a one-element array; without it the scene would have another shape.
    json scene = {{"objects",
                   {{{"name", "Kestrin"},
                     {"components", {{{"type", "Kestrin.Runtime.LauncherComponent"}, {"fields", fields}}}}}}}};
    Boot(scene);
    return KestrinComponentsGroup::Find<LauncherComponent>();
  }
};

// The scene asks for the opposite of each forced mode: both editor switches on and Luac off.
// Outside the editor the launcher still ends with the switches off and Luac on. No key record is
// written first, so the missing asset is logged as an error, and frame rate, speed and sleep
// setting must reach the engine all the same.
TEST_F(LauncherTest, OutsideEditorForcedModesHoldEvenWithoutKeyRecord) {
  LauncherComponent* launcher = MakeLauncher({{"m_EditorResourceMode", true},
                                              {"m_UseEditorLuaFile", true},
                                              {"m_LuacMode", false},
                                              {"m_FrameRate", 30},
                                              {"m_GameSpeed", 2.0},
                                              {"m_NeverSleep", true}});
  // A fatal check, because the lines below dereference the pointer.
  ASSERT_NE(launcher, nullptr);
  EXPECT_FALSE(launcher->EditorResourceMode());
  EXPECT_FALSE(launcher->UseEditorLuaFile());
  EXPECT_TRUE(launcher->LuacMode());
  EXPECT_EQ(engine().time().targetFrameRate(), 30);
  EXPECT_EQ(engine().time().timeScale(), 2.0);
  EXPECT_EQ(engine().application().sleepTimeout(), engine::Application::kNeverSleep);
  EXPECT_TRUE(log().Contains(LogChannel::Error, "Aes Asset not found!"));
  EXPECT_TRUE(log().Contains(LogChannel::Plain, "运行过程中框架将使用 Luac 脚本。"));
  EXPECT_TRUE(log().Contains(LogChannel::Plain, "KESTRIN版本号: 1.0.0"));
}

// Speed 0 is what counts as paused, and -2 is clamped to it. PauseGame saves the current speed
// only while the game runs: pausing at 3 saves 3, and the resume gives 3 back. Pausing at 0 leaves
// the saved speed at 1. If it saved 0, the following resume would leave the game stopped.
TEST_F(LauncherTest, GameSpeedClampsAndPauseResumeRestoreTheSavedSpeed) {
  WriteTestKeys();
  LauncherComponent* launcher = MakeLauncher();
  launcher->SetGameSpeed(-2);
  EXPECT_EQ(launcher->GameSpeed(), 0);
  EXPECT_TRUE(launcher->IsGamePaused());
  EXPECT_EQ(engine().time().timeScale(), 0);
  launcher->PauseGame();  // already stopped: nothing saved
  launcher->ResumeGame();
  EXPECT_EQ(launcher->GameSpeed(), 1);  // the initial saved speed
  launcher->SetGameSpeed(3);
  launcher->PauseGame();
  EXPECT_TRUE(launcher->IsGamePaused());
  launcher->ResumeGame();
  EXPECT_EQ(launcher->GameSpeed(), 3);
  EXPECT_FALSE(launcher->IsNormalGameSpeed());
  launcher->ResetNormalGameSpeed();
  EXPECT_TRUE(launcher->IsNormalGameSpeed());
  EXPECT_EQ(engine().time().timeScale(), 1);
}

// The engine runs a speed that is not a finite number as 0; the launcher must then read
// as paused too, and resume to the last real speed.
TEST_F(LauncherTest, GameSpeedThatIsNotAFiniteNumberStopsTheGameAsZero) {
  WriteTestKeys();
  LauncherComponent* launcher = MakeLauncher();
  // NaN fails every ordered comparison and infinity passes a lower bound of 0, so the two values
  // can slip past a simple clamp in different ways.
  for (float speed : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    // Starting from 2 makes both results telling: the 0 below can come only from the non-finite
    // value, and the resume to 1 shows that 2 was not saved on the way.
    launcher->SetGameSpeed(2);
    launcher->SetGameSpeed(speed);
    EXPECT_EQ(launcher->GameSpeed(), 0);
    EXPECT_TRUE(launcher->IsGamePaused());
    EXPECT_EQ(engine().time().timeScale(), 0);
    launcher->ResumeGame();
    EXPECT_EQ(launcher->GameSpeed(), 1);  // nothing was paused: the initial saved speed
  }
}

TEST_F(LauncherTest, InEditorTheSceneSettingsStay) {
  // Has to come before the boot, since the launcher chooses its modes while the scene comes up.
  engine().application().SetEditor(true);
  LauncherComponent* launcher = MakeLauncher({{"m_UseEditorLuaFile", true}});
  // The scene sets only m_UseEditorLuaFile. The values of EditorResourceMode and LuacMode checked
  // here are therefore the launcher's own defaults, which the editor leaves as they are.
  EXPECT_TRUE(launcher->EditorResourceMode());
  EXPECT_TRUE(launcher->UseEditorLuaFile());
  EXPECT_FALSE(launcher->LuacMode());
}

TEST_F(LauncherTest, SubclassOfRegisteredTypeIsRegisteredToo) {
  WriteTestKeys();
  MakeLauncher();
  engine::GameObject::Create("other")->AddComponent<SpecialLauncher>();
  // One launcher from the scene and one subclass on a second object make two. The text searched
  // for below means "already exists" and must not show up as an error.
  EXPECT_EQ(KestrinComponentsGroup::Count(), 2u);
  EXPECT_FALSE(log().Contains(LogChannel::Error, "已经存在"));
}

// The hooks with a Lua component, its callbacks and a touch component.
class ApplicationHooksTest : public LauncherTest {
 protected:
  // The order matters: keys first, then the boot, then the Lua environment, because the callbacks
  // are compiled in that environment.
  void SetUp() override {
    WriteTestKeys();
    json scene = {{"objects",
                   {{{"name", "Kestrin"},
                     {"components",
                      {{{"type", "Kestrin.Runtime.LauncherComponent"}},
                       {{"type", "Kestrin.Runtime.LuaComponent"}},
                       {{"type", "Kestrin.Runtime.TouchComponent"}}}}}}}};
    Boot(scene);
    lua = KestrinComponentsGroup::Find<LuaComponent>();
    lua->CreateEnvironment();
    // DoString gives back the results of the chunk. The chunk returns one function, so element 0
    // is that function, here one that does nothing.
    lua->LuaApplicationPauseFromCSEventDelegate =
        engine::lua::Function(lua->Env()->DoString("return function() end")[0]);
    lua->LuaApplicationQuitFromCSEventDelegate =
        engine::lua::Function(lua->Env()->DoString("return function() end")[0]);
    // Drops what the boot logged, so that the tests see only lines written by the hooks.
    log().Clear();
  }
  // Not owned. It is set after the boot and belongs to the scene.
  LuaComponent* lua = nullptr;
};

// The pause callback is emptied and the touch component destroyed before the events, so the pause
// hook has to get past both gaps and still log its line. The quit callback stays set and does
// nothing.
TEST_F(ApplicationHooksTest, HooksRunWithoutLuaCallbacksOrTouchComponent) {
  lua->LuaApplicationPauseFromCSEventDelegate = {};
  engine().world().DestroyImmediate(KestrinComponentsGroup::Find<TouchComponent>());
  engine().application().RaisePause(true);
  engine().application().RaiseQuit();
  EXPECT_TRUE(log().Contains(LogChannel::Plain, "APP挂起。"));
  EXPECT_TRUE(log().Contains(LogChannel::Plain, "APP退出。"));
  EXPECT_FALSE(log().Contains(LogChannel::Error, ""));
}

TEST_F(ApplicationHooksTest, LowMemoryIsLoggedAndDestroyedLauncherUnsubscribes) {
  engine().application().RaiseLowMemory();
  EXPECT_TRUE(log().Contains(LogChannel::Plain, "内存即将不足，开始释放无用对象池和无用资源......"));
  // Without this the line from the first event would still be found by the last check.
  log().Clear();
  // The launcher goes away and one frame passes before the event is raised again. A subscription
  // left behind would log the message a second time.
  KestrinComponentsGroup::Find<LauncherComponent>()->Shutdown();
  Frame();
  engine().application().RaiseLowMemory();
  EXPECT_FALSE(log().Contains(LogChannel::Plain, "内存即将不足"));
}

// ---- the order of the pause, resume and quit steps ----

// Every step of a hook writes itself here as it happens. The gesture handler only counts
// its cancels, so a cancel is noted at the next entry (or at Take) after it happened.
struct Journal {
  std::vector<std::string> entries;
  // Null when the scene has no touch component; NoteCancels then adds nothing.
  const Gestures2D* gestures = nullptr;
  // How many of the handler's cancels are already in `entries`.
  int cancelsSeen = 0;

  void Record(std::string entry) {
    // Must run before the push, or a cancel that came before this step would be listed after it.
    NoteCancels();
    entries.push_back(std::move(entry));
  }
  std::vector<std::string> Take() {
    NoteCancels();
    // Leaves an empty list behind, so each comparison sees only the steps since the last Take.
    return std::exchange(entries, {});
  }
  void NoteCancels() {
    // Adds one line for each cancel not yet noted. With a CancelCount of 3 and cancelsSeen at 1,
    // two lines are added and cancelsSeen ends at 3.
    for (; gestures && cancelsSeen < gestures->CancelCount(); ++cancelsSeen) entries.push_back("gestures cancelled");
  }
};

// The analytics SDK behind the bridge: "event <name> <properties>".
class JournalSdk final : public engine::sdk::AnalyticsSdkStandIn {
 public:
  explicit JournalSdk(Journal& journal) : journal_(journal) {}
  void Track(const std::string& eventName, const engine::sdk::AnalyticsProperties& properties) override {
    // dump() without an indent gives compact JSON, which is why the expected strings read
    // {"pause":true} with no spaces.
    journal_.Record("event " + eventName + " " + properties.dump());
    AnalyticsSdkStandIn::Track(eventName, properties);
  }

 private:
  // Belongs to the fixture and must outlive every Track call. The same holds for the reference in
  // JournalTimeStore.
  Journal& journal_;
};

// The trusted-time stamps: "stamps saved".
class JournalTimeStore final : public TrustedTimeStore {
 public:
  explicit JournalTimeStore(Journal& journal) : journal_(journal) {}
  bool Has(std::string_view item) const override { return items_.contains(std::string(item)); }
  // An unknown item gives the default, not an empty optional, so this store always returns a
  // value.
  std::optional<std::string> Load(std::string_view item, std::string_view defaultValue) const override {
    auto it = items_.find(std::string(item));
    return it == items_.end() ? std::string(defaultValue) : it->second;
  }
  void Store(std::string_view item, std::string_view value) override { items_[std::string(item)] = value; }
  // Only saving is journaled. Store stays silent, so several stamps written before one save count
  // as a single step.
  void Save() override { journal_.Record("stamps saved"); }

 private:
  Journal& journal_;
  std::map<std::string, std::string> items_;
};

// The scripts' callbacks write through this class: "lua pause true", "lua quit".
struct ScriptJournal {};

// With or without the analytics bridge, the Lua callbacks and the touch component.
using HookParts = std::tuple<bool, bool, bool>;

// Builds the scene from three flags and connects each part that is present to the same journal.
class HookOrderTest : public LauncherTest, public ::testing::WithParamInterface<HookParts> {
 protected:
  // Parts are wired after the boot because they are looked up as live components. The log sink is
  // added near the end and the journal emptied last, so the test starts with no entries from the
  // setup.
  void SetUp() override {
    auto [withBridge, withLuaCallbacks, withTouch] = GetParam();
    bridge = withBridge, luaCallbacks = withLuaCallbacks, touch = withTouch;
    WriteTestKeys();
    json components = {{{"type", "Kestrin.Runtime.LauncherComponent"}}, {{"type", "Kestrin.Runtime.LuaComponent"}}};
    if (touch) {
      // The id ties the two entries together: the touch component finds its gesture handler
      // through the reference "gestures" in its field.
      components.push_back({{"type", "Kestrin.Runtime.Gestures2D"}, {"id", "gestures"}});
      components.push_back(
          {{"type", "Kestrin.Runtime.TouchComponent"}, {"fields", {{"m_Gestures2D", {{"ref", "gestures"}}}}}});
    }
    if (bridge) {
      components.push_back({{"type", "Kestrin.Runtime.TGAHelper"}, {"id", "tga"}});
      components.push_back({{"type", "Kestrin.Runtime.SDKComponent"}, {"fields", {{"m_TGAHelper", {{"ref", "tga"}}}}}});
    } else {
      // The SDK component is present in this variant too, but with no helper set, so the pause
      // hook meets a component that has nothing to forward to.
      components.push_back({{"type", "Kestrin.Runtime.SDKComponent"}});
    }
    Boot({{"objects", {{{"name", "Kestrin"}, {"components", components}}}}});
    if (auto* tga = KestrinComponentsGroup::Find<TGAHelper>()) tga->SetSdk(std::make_shared<JournalSdk>(journal));
    if (auto* touchComponent = KestrinComponentsGroup::Find<TouchComponent>())
      journal.gestures = touchComponent->m_Gestures2D.Get();

    auto* lua = KestrinComponentsGroup::Find<LuaComponent>();
    lua->CreateEnvironment();
    // Needs the environment created just above. The lambda captures the fixture, so scripts may
    // call Record only while the fixture is alive.
    engine::lua::Class<ScriptJournal>(*lua->Env(), "Tests.Journal")
        .StaticMethod("Record", [this](const std::string& entry) { journal.Record(entry); });
    if (luaCallbacks) {
      lua->LuaApplicationPauseFromCSEventDelegate = engine::lua::Function(
          lua->Env()->DoString("return function(pause) Tests.Journal.Record('lua pause ' .. tostring(pause)) end")[0]);
      lua->LuaApplicationQuitFromCSEventDelegate =
          engine::lua::Function(lua->Env()->DoString("return function() Tests.Journal.Record('lua quit') end")[0]);
    }

    // A known server time: the stamps are saved from now on.
    TimeHelper::ResetStatics();
    // The store goes in before the server time is set, so that saves from then on reach the
    // journal.
    TimeHelper::SetStore(std::make_shared<JournalTimeStore>(journal));
    TimeHelper::SetupServerTime(1'700'000'000'000);
    // The channel is ignored and every line is recorded, so an unexpected warning or error also
    // breaks the comparison in the test.
    sinkId = engine::EngineLog::AddSink(
        [this](engine::LogChannel, std::string_view text) { journal.Record("log " + std::string(text)); });
    journal.Take();
  }
  // The sink captures the fixture and the static time helper holds a store that refers to the
  // journal. Both are released here, before the fixture's members are destroyed.
  void TearDown() override {
    engine::EngineLog::RemoveSink(sinkId);
    TimeHelper::ResetStatics();
  }

  // The steps in their order; a step whose part is missing drops out.
  static std::vector<std::string> Steps(std::initializer_list<std::pair<bool, const char*>> steps) {
    // For example, {true, a}, {false, b}, {true, c} gives a, c.
    std::vector<std::string> kept;
    for (const auto& [present, step] : steps)
      if (present) kept.push_back(step);
    return kept;
  }

  Journal journal;
  int sinkId = 0;
  bool bridge = false, luaCallbacks = false, touch = false;
};

// Raises three events on one boot, with a Take after each to keep the lists apart. Comparing whole
// lists also catches steps that are extra or repeated.
TEST_P(HookOrderTest, PauseResumeAndQuitRunTheirStepsInOrder) {
  engine().application().RaisePause(true);
  EXPECT_EQ(journal.Take(), Steps({{true, "log APP挂起。"},
                                   {bridge, R"(event OnApplicationPause {"pause":true})"},
                                   {true, "stamps saved"},
                                   {luaCallbacks, "lua pause true"},
                                   {touch, "gestures cancelled"}}));

  // A resume saves nothing and cancels nothing.
  engine().application().RaisePause(false);
  EXPECT_EQ(journal.Take(), Steps({{true, "log APP恢复。"},
                                   {bridge, R"(event OnApplicationPause {"pause":false})"},
                                   {luaCallbacks, "lua pause false"}}));

  // Quit differs from pause in two ways: its log line comes last instead of first, and no variant
  // expects an analytics event or a gesture cancel.
  engine().application().RaiseQuit();
  EXPECT_EQ(journal.Take(), Steps({{true, "stamps saved"}, {luaCallbacks, "lua quit"}, {true, "log APP退出。"}}));
}

// Turns (true, false, true) into BridgeNoLuaCallbacksTouch. GoogleTest needs the names within a
// suite to be unique and free of spaces and punctuation.
std::string HookPartsName(const ::testing::TestParamInfo<HookParts>& info) {
  const auto& [bridge, lua, touch] = info.param;
  return std::string(bridge ? "Bridge" : "NoBridge") + (lua ? "LuaCallbacks" : "NoLuaCallbacks") +
         (touch ? "Touch" : "NoTouch");
}

INSTANTIATE_TEST_SUITE_P(Parts, HookOrderTest,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool(), ::testing::Bool()), HookPartsName);

}  // namespace
}  // namespace kestrin::runtime
