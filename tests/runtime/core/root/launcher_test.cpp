#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "runtime/core/lua/lua_component.h"
#include "runtime/core/root/launcher_component.h"
#include "runtime/presentation/touch/touch_component.h"
#include "tests/support/runtime_fixture.h"

namespace kestrin::runtime {
namespace {

using engine::LogChannel;
using nlohmann::json;

// A subclass is another exact type: the registry takes both.
class SpecialLauncher : public LauncherComponent {
  KESTRIN_OBJECT(SpecialLauncher, LauncherComponent)
};
const engine::TypeInfo& SpecialLauncher::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<SpecialLauncher>("Tests.SpecialLauncher");
  return type;
}

class LauncherTest : public testing::RuntimeTest {
 protected:
  LauncherComponent* MakeLauncher(const json& fields = json::object()) {
    json scene = {{"objects", {{{"name", "Kestrin"},
                                {"components", {{{"type", "Kestrin.Runtime.LauncherComponent"}, {"fields", fields}}}}}}}};
    Boot(scene);
    return KestrinComponentsGroup::Find<LauncherComponent>();
  }
};

TEST_F(LauncherTest, OutsideEditorForcedModesHoldEvenWithoutKeyRecord) {
  LauncherComponent* launcher = MakeLauncher({{"m_EditorResourceMode", true},
                                              {"m_UseEditorLuaFile", true},
                                              {"m_LuacMode", false},
                                              {"m_FrameRate", 30},
                                              {"m_GameSpeed", 2.0},
                                              {"m_NeverSleep", true}});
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

TEST_F(LauncherTest, InEditorTheSceneSettingsStay) {
  engine().application().SetEditor(true);
  LauncherComponent* launcher = MakeLauncher({{"m_UseEditorLuaFile", true}});
  EXPECT_TRUE(launcher->EditorResourceMode());
  EXPECT_TRUE(launcher->UseEditorLuaFile());
  EXPECT_FALSE(launcher->LuacMode());
}

TEST_F(LauncherTest, SubclassOfRegisteredTypeIsRegisteredToo) {
  WriteTestKeys();
  MakeLauncher();
  engine::GameObject::Create("other")->AddComponent<SpecialLauncher>();
  EXPECT_EQ(KestrinComponentsGroup::Count(), 2u);
  EXPECT_FALSE(log().Contains(LogChannel::Error, "已经存在"));
}

// The pause, resume and quit hooks, observed through one journal.
class ApplicationHooksTest : public LauncherTest {
 protected:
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
    lua->Env()->DoString("journal = {}");
    lua->LuaApplicationPauseFromCSEventDelegate = engine::lua::Function(
        lua->Env()->DoString("return function(pause) journal[#journal + 1] = 'lua pause ' .. tostring(pause) end")[0]);
    lua->LuaApplicationQuitFromCSEventDelegate =
        engine::lua::Function(lua->Env()->DoString("return function() journal[#journal + 1] = 'lua quit' end")[0]);
    log().Clear();
  }
  std::vector<std::string> LuaJournal() {
    std::vector<std::string> out;
    engine::lua::Table journal(lua->Env()->Globals().RawGet(std::string("journal")));
    for (size_t i = 1; i <= journal.Length(); ++i) out.push_back(journal.RawGet<std::string>(static_cast<int>(i)));
    return out;
  }
  LuaComponent* lua = nullptr;
};

TEST_F(ApplicationHooksTest, PauseCallsLuaThenCancelsGesturesResumeDoesNotCancel) {
  auto* touch = KestrinComponentsGroup::Find<TouchComponent>();
  engine().application().RaisePause(true);
  EXPECT_TRUE(log().Contains(LogChannel::Plain, "APP挂起。"));
  EXPECT_EQ(touch->m_Gestures2D.CancelCount(), 1);
  engine().application().RaisePause(false);
  EXPECT_TRUE(log().Contains(LogChannel::Plain, "APP恢复。"));
  EXPECT_EQ(touch->m_Gestures2D.CancelCount(), 1);
  EXPECT_THAT(LuaJournal(), ::testing::ElementsAre("lua pause true", "lua pause false"));
}

TEST_F(ApplicationHooksTest, QuitCallsLuaThenLogs) {
  engine().application().RaiseQuit();
  EXPECT_THAT(LuaJournal(), ::testing::ElementsAre("lua quit"));
  EXPECT_TRUE(log().Contains(LogChannel::Plain, "APP退出。"));
}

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
  log().Clear();
  KestrinComponentsGroup::Find<LauncherComponent>()->Shutdown();
  Frame();
  engine().application().RaiseLowMemory();
  EXPECT_FALSE(log().Contains(LogChannel::Plain, "内存即将不足"));
}

}  // namespace
}  // namespace kestrin::runtime
