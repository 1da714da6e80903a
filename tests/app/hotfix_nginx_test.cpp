// End to end: the demo packed twice, its second resource version served by a real nginx,
// and the demo's data folder updated from it through the hot update; a second start
// finds nothing to download.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/pack_command.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/io/files.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/events/event_component.h"
#include "runtime/resources/config/config_component.h"
#include "runtime/resources/hotfix/hotfix_component.h"
#include "runtime/resources/hotfix/hotfix_downloader.h"
#include "runtime/resources/paths/path.h"
#include "runtime/root/root.h"
#include "runtime/root/runtime_registry.h"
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
  runtime::AssetBundleConfig PublishSecondVersion() {
    fs::copy(kDemo, changed_.path(), fs::copy_options::recursive);
    fs::path configs = changed_.path() / "Assets/Game/Jsons/Configs.json";
    std::string text = engine::files::ReadFile(configs).value();
    text.replace(text.find("\"Kestrin demo\"]"), 14, "\"Kestrin demo, updated\"");
    engine::files::WriteFileAtomic(configs, text);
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

}  // namespace
}  // namespace kestrin::app
