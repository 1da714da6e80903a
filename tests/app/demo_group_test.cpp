// The demo's on-demand bundle group: packed with the game but not among its built-in
// groups, published on a loopback resource server, fetched when the playing procedure's
// script asks for it, and its template instanced from the downloaded bundle. A second
// start finds the group in the data folder and downloads nothing.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "app/pack_command.h"
#include "app/run_command.h"
#include "engine/assets/scene_file.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/io/files.h"
#include "runtime/core/crypto/cipher_helper.h"
#include "runtime/resources/bundles/asset_bundle_config.h"
#include "tests/support/demo_log.h"
#include "tests/support/demo_run.h"
#include "tests/support/http_peer.h"
#include "tests/support/temp_folder.h"

namespace kestrin::app {
namespace {

namespace fs = std::filesystem;
using engine::LogChannel;
using ::testing::Contains;
using ::testing::Not;

const fs::path kDemo = fs::path(__FILE__).parent_path() / "../../samples/demo";
constexpr const char* kBadgeLine = "demo: bonus badge shows \"Bonus round unlocked\"";

class DemoGroupTest : public ::testing::Test {
 protected:
  DemoGroupTest() {
    testing::ResetFrameworkForDemo();
    // The resource server's layout: each bundle as "<md5>.dat".
    peer_.server().Get(R"(/bundles/([0-9A-F]+\.dat))", [this](const httplib::Request& req, httplib::Response& res) {
      std::optional<std::string> body = engine::files::ReadFile(www_.path() / req.matches[1].str());
      if (!body) return void(res.status = 404);
      res.set_content(*body, "application/octet-stream");
    });
    peer_.Start();
  }
  ~DemoGroupTest() override {
    testing::ResetFrameworkForDemo();
    runtime::CipherHelper::ResetForTests();
  }

  // A copy of the demo whose resource address is the peer, packed; its on-demand bundles
  // published. Returns the packed bundle list.
  runtime::AssetBundleConfig PackAndPublish() {
    fs::copy(kDemo, game_.path(), fs::copy_options::recursive);
    fs::remove_all(game_.path() / "build");
    fs::path configs = game_.path() / "Assets/Game/Jsons/Configs.json";
    std::string text = engine::files::ReadFile(configs).value();
    for (const std::string packaged : {"http://127.0.0.1:8765/develop/", "http://127.0.0.1:8765/bundles/"})
      text.replace(text.find(packaged), packaged.size(), peer_.Url("/bundles/"));
    engine::files::WriteFileAtomic(configs, text);
    std::vector<std::string> errors;
    EXPECT_TRUE(Pack(PackOptions{game_.path(), built_.path()}, errors)) << ::testing::PrintToString(errors);
    fs::path packed = built_.path() / "AssetBundles/Android";
    auto config = runtime::AssetBundleConfig::FromJson(engine::files::ReadFile(packed / "version.txt").value());
    EXPECT_TRUE(config && config->groupsInStreaming);
    if (!config || !config->groupsInStreaming) return {};
    const auto& builtIn = *config->groupsInStreaming;
    for (const auto& [name, bundle] : config->bundles)
      if (std::find(builtIn.begin(), builtIn.end(), bundle.groupName) == builtIn.end())
        fs::copy_file(packed / bundle.fileName, www_.path() / (bundle.md5 + ".dat"));
    return *config;
  }

  // One start of the demo on the shared data folder, until the bonus badge is shown (or
  // a bound of frames); the plain log lines of the run.
  std::vector<std::string> Run() {
    testing::ResetFrameworkForDemo();
    engine::LogCapture log;
    {
      RegisterCommandTypes();
      engine::EngineOptions options;
      options.gameFolder = game_.path();
      options.dataFolder = data_.path();
      options.builtInFolder = built_.path();
      options.clock = std::make_shared<engine::ManualClock>();
      engine::Engine engine(options);
      engine::LoadSceneFile(engine, game_.path() / "boot.json", "boot.json");
      // The splash waits for the refused configuration request, and the group for the
      // peer, in real time.
      auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (!log.Contains(LogChannel::Plain, kBadgeLine) && std::chrono::steady_clock::now() < deadline)
        engine.StepFrames(1);
    }
    EXPECT_THAT(testing::ErrorsBesidesTheConfigServer(log), ::testing::IsEmpty());
    return log.Texts(LogChannel::Plain);
  }

  size_t BundleRequests() const {
    size_t count = 0;
    for (const auto& request : peer_.Received()) count += request.path.starts_with("/bundles/");
    return count;
  }

  testing::HttpPeer peer_;
  testing::TempFolder game_, built_, www_, data_;
};

TEST_F(DemoGroupTest, TheDemoDownloadsItsOnDemandGroupWhenItPlaysAndLoadsItsTemplate) {
  runtime::AssetBundleConfig config = PackAndPublish();
  const runtime::AssetBundleConfig::BundleInfo* bonus = config.bundles.Find("assets@game2@bonus.bundle");
  ASSERT_NE(bonus, nullptr);
  EXPECT_EQ(bonus->groupName, "bonus");
  ASSERT_TRUE(config.allGroups);
  EXPECT_THAT(*config.allGroups, Contains("bonus"));
  EXPECT_THAT(*config.groupsInStreaming, Not(Contains("bonus")));

  std::vector<std::string> first = Run();
  EXPECT_THAT(first, Contains("demo: fetching the on-demand group bonus"));
  EXPECT_THAT(first, Contains("demo: the on-demand group bonus is present"));
  EXPECT_THAT(first, Contains(kBadgeLine));
  EXPECT_EQ(engine::files::ReadFile(data_.path() / "AssetBundles/Android" / bonus->fileName),
            engine::files::ReadFile(www_.path() / (bonus->md5 + ".dat")));
  EXPECT_EQ(BundleRequests(), 1u);

  std::vector<std::string> second = Run();
  EXPECT_THAT(second, Not(Contains("demo: fetching the on-demand group bonus")));
  EXPECT_THAT(second, Contains(kBadgeLine));
  EXPECT_EQ(BundleRequests(), 1u);
}

}  // namespace
}  // namespace kestrin::app
