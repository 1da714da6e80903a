// End to end: the demo packed twice, its second resource version served by a real nginx,
// and the demo's data folder updated from it through the hot update; a second start
// finds nothing to download. Then `kestrin run` of the demo itself, killed with SIGKILL in
// the middle of its update and started again.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/pack_command.h"
#include "app/run_command.h"
#include "engine/assets/scene_file.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/io/files.h"
#include "runtime/core/analytics/framework_events.h"
#include "runtime/core/components/dispatcher.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/crypto/md5_helper.h"
#include "runtime/core/events/event_component.h"
#include "runtime/core/time/timer.h"
#include "runtime/resources/config/config_component.h"
#include "runtime/resources/hotfix/hotfix_component.h"
#include "runtime/resources/hotfix/hotfix_downloader.h"
#include "runtime/resources/network/host_resolver.h"
#include "runtime/resources/paths/path.h"
#include "runtime/root/procedures/procedure_component.h"
#include "runtime/root/procedures/procedure_state.h"
#include "runtime/root/procedures/procedure_state_machine.h"
#include "runtime/root/root.h"
#include "runtime/root/runtime_registry.h"
#include "tests/support/child_process.h"
#include "tests/support/direct_codec.h"
#include "tests/support/nginx_server.h"
#include "tests/support/temp_folder.h"

namespace kestrin::app {
namespace {

namespace fs = std::filesystem;

const fs::path kDemo = fs::path(__FILE__).parent_path() / "../../samples/demo";

class HotfixNginxTest : public ::testing::Test {
 protected:
  HotfixNginxTest() {
    runtime::RegisterRuntimeTypes();
    runtime::Root::ResetStatics();
    runtime::KestrinComponentsGroup::Clear();
    runtime::Path::ResetCaches();
  }
  ~HotfixNginxTest() override {
    runtime::KestrinComponentsGroup::Clear();
    runtime::Path::ResetCaches();
  }

  // The demo with another title, packed as resource version 1 and laid out as the
  // resource server serves it: "version_1.0.0.1.txt" and each bundle as "<md5>.dat".
  // `paddingBytes` of data beside the configuration make its bundle that much bigger.
  runtime::AssetBundleConfig PublishSecondVersion(size_t paddingBytes = 0) {
    fs::copy(kDemo, changed_.path(), fs::copy_options::recursive);
    fs::remove_all(changed_.path() / "build");
    fs::path configs = changed_.path() / "Assets/Game/Jsons/Configs.json";
    std::string text = engine::files::ReadFile(configs).value();
    text.replace(text.find("\"Kestrin demo\"]"), 14, "\"Kestrin demo, updated\"");
    engine::files::WriteFileAtomic(configs, text);
    if (paddingBytes) {
      // Digests do not compress: the bundle keeps its size whatever the packer does.
      std::string padding;
      for (size_t i = 0; padding.size() < paddingBytes; ++i)
        padding += runtime::MD5Helper::GetMD5HashFromString(std::to_string(i));
      engine::files::WriteFileAtomic(changed_.path() / "Assets/Game/Jsons/Padding.json",
                                     nlohmann::json{{"padding", padding}}.dump());
    }
    std::vector<std::string> errors;
    EXPECT_TRUE(Pack({changed_.path(), packed_.path(), 1}, errors)) << ::testing::PrintToString(errors);
    fs::path out = packed_.path() / "AssetBundles/Android";
    auto config = runtime::AssetBundleConfig::FromJson(engine::files::ReadFile(out / "version.txt").value());
    EXPECT_TRUE(config);
    fs::copy_file(out / "version.txt", www_.path() / ("version_" + config->version() + ".txt"));
    for (const auto& [name, bundle] : config->bundles)
      fs::copy_file(out / bundle.fileName, www_.path() / (bundle.md5 + ".dat"));
    return *config;
  }

  // One start of the demo's hot update on the shared data folder: merge, check, download.
  runtime::HotfixCheckResult Start(const std::string& base) {
    engine::EngineOptions options;
    options.gameFolder = kDemo;
    options.dataFolder = data_.path();
    options.builtInFolder = built_.path();
    engine::Engine engine(options);
    runtime::KestrinComponentsGroup::Clear();
    runtime::Path::ResetCaches();
    auto* object = engine::GameObject::Create("Kestrin");
    auto* config = object->AddComponent<runtime::ConfigComponent>();
    config->Manager().AddConfig("HotfixUrlAndroid", false, 0, 0, "dev");
    config->Manager().AddConfig("HotfixUrlAndroid", false, 0, 0, base);
    object->AddComponent<runtime::EventComponent>();
    runtime::HotfixManager& manager = object->AddComponent<runtime::HotfixComponent>()->GetHotfixManager();
    auto frames = [&](auto done) {
      for (int i = 0; i < 5000 && !done(); ++i) {
        engine.Step(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    };
    engine::Task<> merge = manager.ReadyLoadAbConfigs();
    frames([&] { return merge.IsCompleted(); });
    manager.SetRemoteResVersion(1);
    manager.RequestRemoteAbConfig();
    std::optional<runtime::HotfixCheckResult> outcome;
    bool finished = false;
    manager.CheckHotfix([&](std::shared_ptr<runtime::HotfixResultData> result) {
      outcome = result->result;
      if (result->result != runtime::HotfixCheckResult::Ready) return;
      auto* driver = engine::GameObject::Create("Driver")->AddComponent<runtime::HotfixDownloader>();
      driver->Init(
          result,
          [&](std::shared_ptr<runtime::HotfixResultData> done) {
            manager.OnHotfixFinish(*done);
            finished = true;
          },
          nullptr, &manager);
      driver->StartHotfix();
    });
    frames([&] { return outcome && (*outcome != runtime::HotfixCheckResult::Ready || finished); });
    EXPECT_TRUE(outcome.has_value());
    resVersion_ = manager.ResVersion();
    return outcome.value_or(runtime::HotfixCheckResult::Error);
  }

  testing::TempFolder changed_, packed_, www_, built_, data_;
  int resVersion_ = -1;
};

TEST_F(HotfixNginxTest, TheDemoUpdatesFromNginxAndASecondStartFindsNothingToDownload) {
  std::vector<std::string> errors;
  ASSERT_TRUE(Pack({kDemo, built_.path(), 0}, errors)) << ::testing::PrintToString(errors);
  runtime::AssetBundleConfig server = PublishSecondVersion();
  testing::NginxServer nginx(www_.path());
  if (!nginx.installed()) GTEST_SKIP() << "nginx is not installed";
  ASSERT_TRUE(nginx.running());

  EXPECT_EQ(Start(nginx.Url("/")), runtime::HotfixCheckResult::Ready);
  EXPECT_EQ(resVersion_, 1);
  const runtime::AssetBundleConfig::BundleInfo* jsons = server.bundles.Find("assets@game@jsons.bundle");
  ASSERT_NE(jsons, nullptr);
  fs::path saved = data_.path() / "AssetBundles/Android" / jsons->fileName;
  EXPECT_EQ(engine::files::ReadFile(saved), engine::files::ReadFile(www_.path() / (jsons->md5 + ".dat")));
  EXPECT_FALSE(fs::exists(data_.path() / "AssetBundles/Download"));

  EXPECT_EQ(Start(nginx.Url("/")), runtime::HotfixCheckResult::Skip);
  EXPECT_EQ(resVersion_, 1);
}

// The demo's global configuration reply, as samples/demo/server/serve.sh makes it, naming
// `hotfixUrl`; sealed with the demo's test-only key and IV.
void WriteConfigReply(const fs::path& file, const std::string& hotfixUrl) {
  nlohmann::json document = nlohmann::json::parse(engine::files::ReadFile(kDemo / "server/config.json").value());
  document["hotfixUrl"] = hotfixUrl;
  nlohmann::json envelope = {{"code", 0}, {"data", {{"value", document.dump()}}}};
  std::string sealed = testing::Base64EncodeDirect(
      testing::AesEncryptDirect(envelope.dump(), "TEST-ONLY-config-aes-key-0123456", "TEST-ONLY-cfg-iv"));
  engine::files::WriteFileAtomic(file, sealed);
}

// A copy of the demo as shipped whose packaged configuration names `configUrl` for the
// global configuration.
fs::path CopyDemoAsking(const fs::path& game, const std::string& configUrl) {
  fs::copy(kDemo, game, fs::copy_options::recursive);
  fs::remove_all(game / "build");
  fs::path configs = game / "Assets/Game/Jsons/Configs.json";
  std::string text = engine::files::ReadFile(configs).value();
  for (size_t at; (at = text.find("http://127.0.0.1:8765/config")) != std::string::npos;)
    text.replace(at, 28, configUrl);
  engine::files::WriteFileAtomic(configs, text);
  return game;
}

// The framework's analytics events of the start-up road, in the order sent.
const std::vector<std::string> kRoad = {"SDK_INIT_FINISH",
                                        "Game_Start_Step_Splash_Enter",
                                        "Loading",
                                        "Game_Start_Step_Hotfix_Enter",
                                        "Game_Launch_Start",
                                        "Game_Hotfix_Start",
                                        "Game_Hotfix_Finish",
                                        "Game_Start_Step_Hotfix_Leave",
                                        "Reload_Asset_Start",
                                        "Reload_Asset_Finish",
                                        "Game_Start_Step_Login_Enter",
                                        "Game_Start_Step_Login_Leave",
                                        "Game_Start_Step_Preload_Enter",
                                        "Game_Start_Step_Preload_Leave",
                                        "Game_Start_Step_Playing_Enter"};

// Records the road's events as they are sent.
class RoadEvents : public runtime::FrameworkEventSink {
 public:
  void Track(const std::string& eventName, runtime::TgaProperties*) override {
    if (std::find(kRoad.begin(), kRoad.end(), eventName) != kRoad.end()) names.push_back(eventName);
  }
  std::string DeviceId() override { return ""; }
  std::vector<std::string> names;
};

// The bytes in the download area's temporary files.
uintmax_t PartialBytes(const fs::path& area) {
  uintmax_t bytes = 0;
  std::error_code ec;
  for (fs::directory_iterator it(area, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename().string().rfind("temp_", 0) == 0) bytes += fs::file_size(it->path(), ec);
  return bytes;
}

TEST_F(HotfixNginxTest, AKestrinRunKilledDuringItsUpdateEndsWithOnlyVerifiedBundlesOfTheNewVersionNextTime) {
  // A big configuration bundle from a slow server, so that the kill finds it half-way.
  runtime::AssetBundleConfig server = PublishSecondVersion(1 << 20);
  testing::NginxServer slow(www_.path(), 256 * 1024);
  if (!slow.installed()) GTEST_SKIP() << "nginx is not installed";
  ASSERT_TRUE(slow.running());
  testing::NginxServer fast(www_.path());
  ASSERT_TRUE(fast.running());

  // The demo as shipped, asking the slow server for its configuration.
  fs::path game = CopyDemoAsking(built_.path() / "demo", slow.Url("/config"));
  WriteConfigReply(www_.path() / "config", slow.Url("/"));

  fs::path bundles = data_.path() / "AssetBundles/Android";
  fs::path area = data_.path() / "AssetBundles/Download";
  {
    testing::ChildProcess run(KESTRIN_COMMAND, {"run", game.string(), "--fast", "--data", data_.path().string()});
    ASSERT_TRUE(run.WaitForOutput("-> ProcedureHotfix", std::chrono::seconds(60))) << run.Output();
    for (int i = 0; i < 30000 && PartialBytes(area) == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_GT(PartialBytes(area), 0u) << run.Output();
    run.Signal(SIGKILL);
    EXPECT_EQ(run.Wait(), 128 + SIGKILL);
    EXPECT_THAT(run.Output(), ::testing::Not(::testing::HasSubstr("ProcedureLogin")));
  }
  // The old version is still in force: no new configuration was saved.
  auto saved = engine::files::ReadFile(bundles / "version.txt");
  if (saved) {
    EXPECT_NE(runtime::AssetBundleConfig::FromJson(*saved)->resVersion, 1);
  }

  // The next start resumes from the fast server and plays the new version, whose
  // on-demand group the demo then fetches through the same download area.
  WriteConfigReply(www_.path() / "config", fast.Url("/"));
  testing::ChildProcess again(KESTRIN_COMMAND, {"run", game.string(), "--fast", "--data", data_.path().string()});
  ASSERT_TRUE(again.WaitForOutput("demo: bonus badge shows", std::chrono::seconds(60))) << again.Output();
  again.Signal(SIGTERM);
  again.Wait();
  EXPECT_THAT(again.Output(), ::testing::HasSubstr("demo: resources 1.0.0.1, title \"Kestrin demo, updated\""));
  auto config = runtime::AssetBundleConfig::FromJson(engine::files::ReadFile(bundles / "version.txt").value());
  ASSERT_TRUE(config);
  EXPECT_EQ(config->version(), server.version());
  std::error_code ec;
  EXPECT_TRUE(!fs::exists(area) || fs::is_empty(area, ec)) << "the download area keeps nothing";
  // Every bundle in the saved folder is whole and listed, with the server's digest.
  for (const auto& entry : fs::directory_iterator(bundles)) {
    std::string file = entry.path().filename().string();
    if (file == "version.txt") continue;
    const runtime::AssetBundleConfig::BundleInfo* listed = nullptr;
    for (const auto& [name, bundle] : server.bundles)
      if (bundle.fileName == file) listed = &bundle;
    ASSERT_NE(listed, nullptr) << file;
    EXPECT_EQ(runtime::MD5Helper::FileMD5(entry.path()), listed->md5) << file;
  }
  const runtime::AssetBundleConfig::BundleInfo* jsons = server.bundles.Find("assets@game@jsons.bundle");
  ASSERT_NE(jsons, nullptr);
  EXPECT_TRUE(fs::exists(bundles / jsons->fileName));
}

}  // namespace
}  // namespace kestrin::app

namespace kestrin::app {
namespace {

TEST_F(HotfixNginxTest, TheDemoBootsThroughTheHotUpdateWithTheStartUpEventsInOrderAlsoWhenAllIsDownloaded) {
  runtime::AssetBundleConfig server = PublishSecondVersion();
  testing::NginxServer nginx(www_.path());
  if (!nginx.installed()) GTEST_SKIP() << "nginx is not installed";
  ASSERT_TRUE(nginx.running());
  fs::path game = CopyDemoAsking(built_.path() / "demo", nginx.Url("/config"));
  WriteConfigReply(www_.path() / "config", nginx.Url("/"));
  testing::TempFolder packed;
  std::vector<std::string> errors;
  ASSERT_TRUE(Pack({game, packed.path()}, errors)) << ::testing::PrintToString(errors);

  // One boot to the playing procedure; the events sent on the way and the log.
  auto boot = [&](std::vector<std::string>& plain) {
    RoadEvents events;
    engine::LogCapture log;
    {
      RegisterCommandTypes();
      runtime::Root::ResetStatics();
      runtime::KestrinComponentsGroup::Clear();
      runtime::Path::ResetCaches();
      engine::EngineOptions options;
      options.gameFolder = game;
      options.dataFolder = data_.path();
      options.builtInFolder = packed.path();
      options.clock = std::make_shared<engine::ManualClock>();
      engine::Engine engine(options);
      engine::LoadSceneFile(engine, game / "boot.json", "boot.json");
      runtime::SetFrameworkEventSink(&events);
      auto* procedures = runtime::KestrinComponentsGroup::Find<runtime::ProcedureComponent>();
      auto playing = [&] {
        return procedures->StateMachine() && procedures->CurrentProcedure() &&
               procedures->CurrentProcedure()->Type().Name() == "ProcedurePlaying";
      };
      for (int i = 0; i < 20000 && !playing(); ++i) {
        engine.StepFrames(1);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
      EXPECT_TRUE(playing());
      runtime::SetFrameworkEventSink(nullptr);
      runtime::HostResolver::SetInstance(nullptr);
    }
    // The demo's timers and posted work end with its run.
    runtime::Timer::ResetStatics();
    runtime::Dispatcher::ClearPending();
    plain = log.Texts(engine::LogChannel::Plain);
    return events.names;
  };
  std::vector<std::string> plain;
  EXPECT_THAT(boot(plain), ::testing::ElementsAreArray(kRoad));
  // The configuration was reloaded before the login's script read it.
  EXPECT_THAT(plain, ::testing::Contains("demo: resources 1.0.0.1, title \"Kestrin demo, updated\""));

  // As a kill just before the switch-in leaves it: every bundle of the update in the
  // download area with its marker, the old configuration in force. The same road, the
  // driver finishing each bundle from the area.
  fs::path bundles = data_.path() / "AssetBundles/Android", area = data_.path() / "AssetBundles/Download";
  fs::create_directories(area);
  for (const auto& entry : fs::directory_iterator(bundles))
    if (entry.path().filename() != "version.txt") fs::rename(entry.path(), area / entry.path().filename());
  engine::files::WriteFileAtomic(area / "downloadversion.txt", server.version());
  fs::copy_file(packed.path() / "AssetBundles/Android/version.txt", bundles / "version.txt",
                fs::copy_options::overwrite_existing);
  EXPECT_THAT(boot(plain), ::testing::ElementsAreArray(kRoad));
  EXPECT_THAT(plain, ::testing::Contains("demo: resources 1.0.0.1, title \"Kestrin demo, updated\""));
  EXPECT_FALSE(fs::exists(area));
}

}  // namespace
}  // namespace kestrin::app
