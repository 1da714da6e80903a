// The road from launch to play: the launch starts the services, the splash asks the
// global server configuration and waits at least three seconds, the hot update offers the
// app-update dialog or checks the resources, and the preload runs the scripts' steps.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/engine.h"
#include "runtime/core/analytics/framework_events.h"
#include "runtime/presentation/ui/panels/ui_app_download_behaviour.h"
#include "runtime/resources/config/config_component.h"
#include "runtime/resources/hotfix/hotfix_component.h"
#include "runtime/resources/network/network_component.h"
#include "runtime/resources/server_config/server_config_manager.h"
#include "runtime/root/procedures/procedure_bundle_download.h"
#include "runtime/root/procedures/procedure_component.h"
#include "runtime/root/procedures/procedure_hotfix.h"
#include "runtime/root/procedures/procedure_launch.h"
#include "runtime/root/procedures/procedure_login.h"
#include "runtime/root/procedures/procedure_preload.h"
#include "runtime/root/procedures/procedure_splash.h"
#include "runtime/root/procedures/procedure_state_machine.h"
#include "tests/runtime/presentation/ui/panel_templates.h"
#include "tests/runtime/presentation/ui/ui_fixture.h"
#include "tests/runtime/root/procedures/event_recorder.h"
#include "tests/support/http_peer.h"
#include "tests/support/server_config_peer.h"

namespace kestrin::runtime {
namespace {

using engine::LogChannel;
using Json = nlohmann::json;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::Not;

// Procedure classes of the scripts, by procedure name, each function a closure over the
// procedure's table; every creation is noted.
constexpr const char* kProcedureClasses = R"(
procedureClasses = {}
return function(t, name)
  note("procedure " .. name)
  for key, value in pairs(procedureClasses[name] or {}) do
    t[key] = function(...) return value(t, ...) end
  end
  return t
end
)";

class StartupProceduresTest : public testing::UITest {
 protected:
  ~StartupProceduresTest() override { SetFrameworkEventSink(nullptr); }

  // The framework with the panels, a packaged configuration naming the configuration
  // service (or none), and every procedure, entered at `entry`.
  void BootWith(bool withService, bool withAppDialog = true) {
    std::vector<testing::BundleFolder::Asset> panels = {
        {"UILoadingFeedBackTips", engine::AssetKind::Template, testing::FeedBack()},
        {"UILoading", engine::AssetKind::Template, testing::Loading(true)}};
    if (withAppDialog) panels.push_back({"UIAppDownload", engine::AssetKind::Template, testing::AppDownload()});
    bundles.Add(testing::kFramework, panels);
    // The attribution bridge of the framework object starts at launch with its keys.
    Json configs = {{"StoreUrlAndroid", {"dev", "market://details?id=kestrin.test"}},
                    {"AFDevKey", {"dev", "test-af-key"}},
                    {"AFiOSAppID", {"dev", "id0000"}},
                    {"AFLogEnable", {"dev", "false"}}};
    if (withService) {
      service_ = std::make_unique<testing::ServerConfigPeer>(peer_);
      peer_.Start();
      configs["AndroidGlobalConfigUrl"] = {"dev", service_->SettingsJson(peer_.Url("/config"))};
    }
    bundles.Add("Assets/Game/Jsons", {{"Configs", engine::AssetKind::Text, configs.dump()}});
    BootUI();
    engine::GameObject* root = ui->gameObject();
    config_ = root->AddComponent<ConfigComponent>();
    root->AddComponent<NetworkComponent>();
    config_->GetServerConfigManager()->SetLocalVersions([] { return std::string("1.0.0"); }, [] { return 2; });
    procedures_ = root->AddComponent<ProcedureComponent>();
    for (const engine::TypeInfo* type :
         {&ProcedureLaunch::StaticType(), &ProcedureSplash::StaticType(), &ProcedureHotfix::StaticType(),
          &ProcedureLogin::StaticType(), &ProcedurePreload::StaticType(), &ProcedureBundleDownload::StaticType()})
      procedures_->m_ProcedureTypeNames.push_back(type->FullName());
    procedures_->m_EntryProcedureTypeName = ProcedureLaunch::StaticType().FullName();
    lua->LuaCreateProcedureLuaClassFromCSEventDelegate = engine::lua::Function(RunLua(kProcedureClasses)[0]);
    engine().application().SetUrlOpener([this](const std::string& url) { opened_.push_back(url); });
    Frame();  // the component builds its procedures
    SetFrameworkEventSink(&events_);
  }
  // The server's answer: the local application version with this update and resource version.
  void Announce(int appUpdate, int resVersion) {
    Json entry = {{"appVersion", "1.0.0"}, {"resVersion", resVersion}, {"appUpdate", appUpdate}};
    service_->ReplyDocument(
        {{"versionConfig", {{"lowestVersion", "0.0.1"}, {"storeVersion", "9.9.9"}, {"versions", {entry}}}}});
  }

  std::string Current() const {
    ProcedureState* current = procedures_->CurrentProcedure();
    return current ? current->Type().Name() : "";
  }
  // Frames (each 1/60 s of game time, with a moment for the loopback answers) until `done`.
  template <class Pred>
  bool FramesUntil(Pred done, int limit = 3000) {
    for (int i = 0; i < limit && !done(); ++i) {
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  ProcedureSplash& Splash() {
    return *static_cast<ProcedureSplash*>(procedures_->GetProcedure(&ProcedureSplash::StaticType()));
  }
  engine::GameObject* AppDialog() {
    auto open = ui->GetUIs(UIType::Screen, testing::kFramework, "UIAppDownload");
    return open && !open->empty() ? open->front() : nullptr;
  }

  testing::HttpPeer peer_;
  std::unique_ptr<testing::ServerConfigPeer> service_;
  ConfigComponent* config_ = nullptr;
  ProcedureComponent* procedures_ = nullptr;
  testing::EventRecorder events_;
  std::vector<std::string> opened_;
};

TEST_F(StartupProceduresTest, WithoutAnUpdateTheSplashWaitsThreeSecondsAndTheLoadingScreenThenGoesToLogin) {
  BootWith(true);
  Announce(0, 2);
  procedures_->StartEntryProcedure();
  EXPECT_EQ(Current(), "ProcedureLaunch");
  ASSERT_TRUE(FramesUntil([&] { return Current() == "ProcedureSplash"; }));
  // The answer comes well before three seconds; the loading screen waits for them all the same.
  ASSERT_TRUE(FramesUntil([&] { return Splash().CheckFinished() || procedures_->IsShowLoading(); }));
  ASSERT_TRUE(FramesUntil([&] { return procedures_->IsShowLoading(); }));
  EXPECT_GE(procedures_->CurrentProcedureTime(), ProcedureSplash::Duration);
  EXPECT_LT(procedures_->CurrentProcedureTime(), ProcedureSplash::Duration + 0.05f);
  EXPECT_EQ(Splash().Phase(), ProcedureSplash::PhaseLoading);
  // Then the opening animation, then the login.
  ASSERT_TRUE(FramesUntil([&] { return Current() == "ProcedureLogin"; }));
  EXPECT_GT(procedures_->StateMachine()->LastStateTime(), ProcedureSplash::Duration);
  EXPECT_THAT(events_.names, ElementsAre("SDK_INIT_FINISH", "Game_Start_Step_Splash_Enter", "Loading",
                                         "Game_Launch_Start", "Game_Start_Step_Login_Enter"));
  EXPECT_THAT(log().Texts(LogChannel::Plain), Contains("无需更新app, 且无资源更新!"));
  EXPECT_EQ(service_->Requests().size(), 1u);
}

TEST_F(StartupProceduresTest, AServerAnswering500SendsTheSplashToLoginWithItsErrorLine) {
  BootWith(true);
  service_->ReplyRaw("down", 500);
  procedures_->StartEntryProcedure();
  ASSERT_TRUE(FramesUntil([&] { return Current() == "ProcedureLogin"; }));
  EXPECT_THAT(log().Texts(LogChannel::Error), Contains("请求全局配置失败, 直接切入登录流程!"));
  EXPECT_THAT(events_.names, Not(Contains("Game_Start_Step_Hotfix_Enter")));
}

TEST_F(StartupProceduresTest, WithoutAConfiguredServiceTheSplashGoesToLogin) {
  BootWith(false);
  procedures_->StartEntryProcedure();
  ASSERT_TRUE(FramesUntil([&] { return Current() == "ProcedureLogin"; }));
  EXPECT_THAT(log().Texts(LogChannel::Error), Contains("请求全局配置失败, 直接切入登录流程!"));
  EXPECT_THAT(events_.names, Not(Contains("Game_Start_Step_Hotfix_Enter")));
}

// The app-update dialog, by the update the server announces and how the user answers it.
struct AppUpdateCase {
  const char* name;
  int appUpdate;
  bool withDialog;
  bool skip;
  const char* endsIn;
  bool checksResources;  // with no resource server configured the check ends in an Error line
};

class AppUpdateDialogTest : public StartupProceduresTest, public ::testing::WithParamInterface<AppUpdateCase> {};

TEST_P(AppUpdateDialogTest, TheDialogOffersTheStoreAndItsSkipGoesOn) {
  const AppUpdateCase& c = GetParam();
  BootWith(true, c.withDialog);
  Announce(c.appUpdate, 3);
  procedures_->StartEntryProcedure();
  ASSERT_TRUE(FramesUntil([&] { return Current() == "ProcedureHotfix"; }));
  if (c.withDialog) {
    ASSERT_NE(AppDialog(), nullptr);
    auto* dialog = AppDialog()->GetComponent<UIAppDownloadBehaviour>();
    dialog->OnStartButtonClicked();
    EXPECT_THAT(opened_, ElementsAre("market://details?id=kestrin.test"));  // the dialog stays
    Frame(5);
    EXPECT_EQ(Current(), "ProcedureHotfix");
    if (c.skip) dialog->OnCancelButtonClicked();
  } else {
    EXPECT_THAT(log().Texts(LogChannel::Error), Contains("UIAppDownload 界面打开失败。"));
  }
  FramesUntil([&] { return Current() == "ProcedureLogin"; }, 300);
  EXPECT_EQ(Current(), c.endsIn);
  if (c.skip) {
    EXPECT_EQ(AppDialog(), nullptr);
  }
  bool checked = false;
  for (const std::string& line : log().Texts(LogChannel::Error))
    checked = checked || line.rfind("[HotfixManager.CheckHotfix]", 0) == 0;
  EXPECT_EQ(checked, c.checksResources);
  EXPECT_THAT(events_.names, Not(Contains("Game_Hotfix_Start")));
}

INSTANTIATE_TEST_SUITE_P(Cases, AppUpdateDialogTest,
                         ::testing::Values(
                             // Skipping an unforced update with a resource update checks the resources; with
                             // no resource server the check is not Ready and the login follows.
                             AppUpdateCase{"UnforcedSkipped", 1, true, true, "ProcedureLogin", true},
                             AppUpdateCase{"ForcedSkipped", 2, true, true, "ProcedureLogin", false},
                             AppUpdateCase{"ForcedWaits", 2, true, false, "ProcedureHotfix", false},
                             AppUpdateCase{"UnforcedWithoutDialogGoesOn", 1, false, false, "ProcedureLogin", true},
                             AppUpdateCase{"ForcedWithoutDialogWaits", 2, false, false, "ProcedureHotfix", false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(StartupProceduresTest, PreloadRunsOneStepPerFrameAfterTheLoadingAnimationAndASecondEntryStartsFresh) {
  BootWith(false);
  RunLua(R"(
    procedureClasses.ProcedurePreload = {
      OnEnter = function(self, machine)
        note("preload enter, first " .. tostring(self.cs.IsFirstEnter) .. ", steps " .. self.cs.StepCount)
        self.cs:AddStep(function() note("step a") end)
        self.cs:AddStep(nil)
        self.cs:AddStep(function() note("step b") end)
      end,
    }
    procedureClasses.ProcedureBundleDownload = {
      OnEnter = function(self, machine)
        note("bundle download, first " .. tostring(self.cs.IsFirstEnter))
        self.cs:PrepareToNextProcedure("ProcedurePreload")
      end,
    }
  )");
  auto* preload = static_cast<ProcedurePreload*>(procedures_->GetProcedure(&ProcedurePreload::StaticType()));
  procedures_->StartProcedure(&ProcedurePreload::StaticType());
  // The analytics step (nothing to start without the bridge), the two of the scripts and
  // the request of the bundle download.
  EXPECT_EQ(preload->StepCount(), 4);
  EXPECT_THAT(events_.names, ElementsAre("Game_Start_Step_Preload_Enter", "Loading"));
  ASSERT_TRUE(FramesUntil([&] { return preload->LoadingAnimCompleted; }));
  EXPECT_EQ(preload->CurStepIndex, 0);
  Frame();
  EXPECT_EQ(preload->CurStepIndex, 1);
  Frame();
  EXPECT_EQ(preload->CurStepIndex, 2);
  EXPECT_THAT(Journal(), Contains("step a"));
  EXPECT_THAT(Journal(), Not(Contains("step b")));
  Frame(2);  // step b, then the request
  EXPECT_EQ(Current(), "ProcedurePreload");
  Frame();
  EXPECT_EQ(Current(), "ProcedureBundleDownload");
  Frame();  // the scripts go back to the preload
  EXPECT_EQ(Current(), "ProcedurePreload");
  EXPECT_FALSE(preload->IsFirstEnter);
  EXPECT_EQ(preload->StepCount(), 3);
  EXPECT_EQ(preload->CurStepIndex, 0);
  EXPECT_EQ(procedures_->UILoading()->ProgressValue, 0.0f);
  std::vector<std::string> journal = Journal();
  std::vector<std::string> road(journal.end() - 5, journal.end());
  EXPECT_THAT(road, ElementsAreArray({"step a", "step b", "procedure ProcedureBundleDownload",
                                      "bundle download, first true", "preload enter, first false, steps 0"}))
      << ::testing::PrintToString(journal);
  EXPECT_THAT(events_.names, ElementsAre("Game_Start_Step_Preload_Enter", "Loading", "Game_Start_Step_Preload_Leave",
                                         "Game_Start_Step_Preload_Enter"));
}

}  // namespace
}  // namespace kestrin::runtime

namespace kestrin::runtime {
namespace {

TEST_F(StartupProceduresTest, AnErrorDialogThatDoesNotOpenIsLoggedAndNothingMore) {
  BootWith(false);  // no "UIHotfix" among the panels
  bool called = false;
  KestrinComponentsGroup::Find<HotfixComponent>()->GetHotfixManager().ShowErrorUI([&] { called = true; },
                                                                                  [&] { called = true; });
  Frame();
  EXPECT_THAT(log().Texts(LogChannel::Error), Contains("UIHotfix 界面打开失败。"));
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace kestrin::runtime
