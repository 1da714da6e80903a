// The demo game packed and booted as `kestrin run` boots it: the start-up road from the
// launch through the splash (no configuration server: straight to the login) to play; the
// entry script runs and binds the framework's callbacks, the login procedure's script
// reads the language the launch set, the preload runs its step, the playing one opens the
// panel, whose Lua class logs its life, fires an event and greets after its timer with a
// sound; the scene's hero waves once and a touch script pans and pinches the scene camera;
// the playing script watches a rewarded ad and records its reward with an analytics event.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/pack_command.h"
#include "app/run_command.h"
#include "engine/assets/scene_file.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/input/gesture_driver.h"
#include "engine/input/touch_script.h"
#include "engine/io/files.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/sdk/analytics_sdk.h"
#include "mini_runtime/assets/mini_asset_component.h"
#include "mini_runtime/core/mini_root.h"
#include "mini_runtime/lua/mini_lua_component.h"
#include "runtime/core/components/dispatcher.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/crypto/cipher_helper.h"
#include "runtime/core/log/log.h"
#include "runtime/core/time/timer.h"
#include "runtime/lua/lua_component.h"
#include "runtime/resources/paths/path.h"
#include "runtime/root/root.h"
#include "runtime/root/runtime_registry.h"
#include "runtime/sdk/analytics/tga_helper.h"
#include "tests/support/demo_log.h"
#include "tests/support/demo_run.h"
#include "tests/support/temp_folder.h"

namespace kestrin::app {
namespace {

using engine::LogChannel;
using ::testing::Contains;
using ::testing::HasSubstr;

TEST(DemoTest, EntryScriptRunsAndTheTemplatesLuaClassLogsItsLife) {
  testing::ResetFrameworkForDemo();
  testing::TempFolder built, data;
  std::vector<std::string> errors;
  ASSERT_TRUE(Pack(PackOptions{KESTRIN_DEMO_FOLDER, built.path()}, errors)) << ::testing::PrintToString(errors);
  engine::LogCapture log;
  {
    RegisterCommandTypes();
    engine::EngineOptions options;
    options.gameFolder = KESTRIN_DEMO_FOLDER;
    options.dataFolder = data.path();
    options.builtInFolder = built.path();
    options.clock = std::make_shared<engine::ManualClock>();
    engine::Engine engine(options);
    engine::LoadSceneFile(engine, std::filesystem::path(KESTRIN_DEMO_FOLDER) / "boot.json", "boot.json");
    // The mini game runs in the host's environment, from its own bundles, once the entry
    // script has asked for it; a second later the demo leaves it. The entry script runs
    // after the splash, which waits for the refused configuration request in real time.
    int frames = 0;
    mini::MiniLuaComponent* mini = nullptr;
    while (frames < 100000) {
      engine.StepFrames(1);
      ++frames;
      mini = mini::MiniRoot::Lua();
      if (mini && mini->EnteredMiniGameName() == "Gem") break;
    }
    ASSERT_NE(mini, nullptr);
    EXPECT_EQ(mini->EnteredMiniGameName(), "Gem");
    EXPECT_TRUE(mini->LuaLocalizingCSEventDelegate().IsValid());
    EXPECT_FALSE(mini::MiniRoot::Asset()->EditorResourceMode());  // taken from the host launcher
    // The mini game's panel relays a collision of its object with a ball dropped on it,
    // delivered by the engine's contact step.
    engine.StepFrames(2);  // the panel opens with the first language announcement
    frames += 2;
    engine::GameObject* panel = engine.world().Find("GemPanel");
    ASSERT_NE(panel, nullptr);
    engine::GameObject* ball = engine.world().CreateObject("Ball");
    ball->transform()->SetPosition(panel->transform()->position());
    ball->AddComponent<engine::BoxCollider2D>();
    engine.StepFrames(78);
    frames += 78;
    EXPECT_EQ(mini->Env(), nullptr);
    engine.StepFrames(60);  // the panel's greeting
    // The demo's touch script pans and pinches the scene camera. Its frames are replayed
    // from now on, one a frame step (the start-up's length here depends on real time).
    std::string scriptError;
    auto touches = engine::TouchScript::Parse(
        *engine::files::ReadFile(std::filesystem::path(KESTRIN_DEMO_FOLDER) / "touches.txt"), scriptError);
    ASSERT_TRUE(touches) << scriptError;
    auto drivers = engine.world().FindObjectsOfType(engine::GestureDriver::StaticType());
    ASSERT_EQ(drivers.size(), 1u);
    for (int64_t frame = touches->steps().front().frame; frame <= touches->lastFrame() + 60; ++frame) {
      touches->Feed(frame, static_cast<engine::GestureDriver*>(drivers.front()));
      engine.StepFrames(1);
    }
    auto* lua = runtime::KestrinComponentsGroup::Find<runtime::LuaComponent>();
    ASSERT_TRUE(lua && lua->Env());
    EXPECT_TRUE(lua->GetLocalizationCSEventDelegate.IsValid());  // the whole chain is bound
    EXPECT_TRUE(lua->SoundPlayLuaFunction.IsValid());
    // The script's event reached the analytics SDK, the framework's own beside it.
    auto* analytics = dynamic_cast<engine::sdk::AnalyticsSdkStandIn*>(
        &runtime::KestrinComponentsGroup::Find<runtime::TGAHelper>()->Sdk());
    ASSERT_NE(analytics, nullptr);
    std::vector<std::string> events;
    for (const auto& event : analytics->Events()) {
      events.push_back(event.name);
      if (event.name == "demo_reward_granted") {
        EXPECT_EQ(event.properties.value("ad_type", ""), "REWARD");
        EXPECT_EQ(event.properties.value("coins", 0), 10);
      }
      if (event.name == "ad_video_received_reward") {
        EXPECT_EQ(event.properties.value("AD_Location", 0), 1);
      }
    }
    EXPECT_THAT(events, Contains("ad_video_received_reward"));
    EXPECT_THAT(events, Contains("demo_reward_granted"));
  }
  std::vector<std::string> plain = log.Texts(LogChannel::Plain);
  EXPECT_THAT(plain, Contains("demo: entry script running"));
  EXPECT_THAT(plain, Contains("demo: launch number 1"));
  EXPECT_THAT(plain, Contains("[procedure] -> ProcedureLaunch"));
  EXPECT_THAT(plain, Contains("[procedure] ProcedureLaunch (0.02 s) -> ProcedureSplash"));
  // Three seconds at least, and as long as the refused request takes to come back.
  EXPECT_THAT(
      plain, Contains(::testing::AllOf(HasSubstr("[procedure] ProcedureSplash ("), HasSubstr("s) -> ProcedureLogin"))));
  EXPECT_THAT(plain, Contains("demo: language English (device English): Signing in to the demo"));
  EXPECT_THAT(plain, Contains("demo: resources 1.0.0.0, title \"Kestrin demo\""));
  EXPECT_THAT(plain, Contains("[procedure] ProcedureLogin (0.02 s) -> ProcedurePreload"));
  EXPECT_THAT(plain, Contains("demo: preloaded, step 2 of 3"));
  EXPECT_THAT(plain, Contains(HasSubstr("-> ProcedureBundleDownload")));
  EXPECT_THAT(plain, Contains("[procedure] ProcedureBundleDownload (0.02 s) -> ProcedurePlaying"));
  EXPECT_THAT(plain, Contains("[ui] opened Assets/Game/Prefabs/DemoPanel (Screen)"));
  EXPECT_THAT(plain, Contains("DemoPanel.Awake: Welcome on Title, launch 1"));
  EXPECT_THAT(plain, Contains("DemoPanel.Start: greeting in 500 ms"));
  EXPECT_THAT(plain, Contains("demo: event from DemoPanel: Welcome"));
  EXPECT_THAT(plain, Contains("DemoPanel: Hello from the demo's Lua scripts!"));
  EXPECT_THAT(plain, Contains("gem: bridges bound, language English"));
  EXPECT_THAT(plain, Contains("gem: Welcome to the mini game Gem"));
  EXPECT_THAT(plain, Contains("gem: chime is sound 1, mixed through Master/SFX"));
  EXPECT_THAT(plain, Contains("gem: panel Gems awake"));
  EXPECT_THAT(plain, Contains("gem: opened GemPanel"));
  EXPECT_THAT(plain, Contains("gem: panel hit by Ball"));
  EXPECT_THAT(plain, Contains("gem: texts refreshed in French"));
  EXPECT_THAT(plain, Contains("demo: entered the mini game"));
  EXPECT_THAT(plain, Contains("demo: left the mini game"));
  EXPECT_THAT(plain, Contains("demo: sound greeting (playing)"));
  EXPECT_THAT(plain, Contains("demo: the hero waved"));
  EXPECT_THAT(plain, Contains("demo: camera panned to x 1.5"));
  EXPECT_THAT(plain, Contains("demo: camera pinched to size 4.3"));
  EXPECT_THAT(plain, Contains("demo: rewarded ad closed (REWARD), reward granted"));
  EXPECT_THAT(testing::ErrorsBesidesTheConfigServer(log), ::testing::IsEmpty());
  testing::ResetFrameworkForDemo();
  runtime::CipherHelper::ResetForTests();
}

}  // namespace
}  // namespace kestrin::app
