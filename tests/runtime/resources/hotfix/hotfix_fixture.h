#pragma once
// A world for the resource hot update: the configuration names a resource server on a
// loopback peer, the built-in and server bundle sets are written or served from a few
// lines, and frames run until a condition holds.

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/io/files.h"
#include "engine/io/folders.h"
#include "runtime/core/crypto/md5_helper.h"
#include "runtime/core/events/event_component.h"
#include "runtime/resources/bundles/asset_bundle_config.h"
#include "runtime/resources/bundles/asset_bundle_name_util.h"
#include "runtime/resources/config/config_component.h"
#include "runtime/resources/hotfix/hotfix_component.h"
#include "runtime/resources/hotfix/hotfix_downloader.h"
#include "runtime/resources/paths/path.h"
#include "tests/support/http_peer.h"
#include "tests/support/runtime_fixture.h"

namespace kestrin::testing {

// The error dialog as the user would answer it: counted, with the retry at hand.
class DialogHotfixManager : public runtime::HotfixManager {
 public:
  void ShowErrorUI(std::function<void()> cancel, std::function<void()> retry) override {
    ++shown;
    canCancel = static_cast<bool>(cancel);
    this->cancel = std::move(cancel);
    this->retry = std::move(retry);
  }
  int shown = 0;
  bool canCancel = false;
  std::function<void()> cancel;
  std::function<void()> retry;
};

class HotfixTest : public RuntimeTest {
 protected:
  using BundleInfo = runtime::AssetBundleConfig::BundleInfo;

  // A body of `size` bytes that differs per seed.
  static std::string Body(size_t size, char seed) {
    std::string body(size, '\0');
    for (size_t i = 0; i < size; ++i) body[i] = static_cast<char>(seed + i % 7);
    return body;
  }

  HotfixTest() {
    auto* object = engine::GameObject::Create("Kestrin");
    config_ = object->AddComponent<runtime::ConfigComponent>();
    object->AddComponent<runtime::EventComponent>();
    hotfix_ = object->AddComponent<runtime::HotfixComponent>();
    auto manager = std::make_unique<DialogHotfixManager>();
    dialog_ = manager.get();
    hotfix_->SetHotfixManager(std::move(manager));
  }
  ~HotfixTest() override { engine::files::SetWriteFaultForTests(nullptr); }

  // Starts the peer and points the configuration's resource address at it.
  void StartServer() {
    peer_.Start();
    config_->Manager().AddConfig("HotfixUrlAndroid", false, 0, 0, "dev");
    config_->Manager().AddConfig("HotfixUrlAndroid", false, 0, 0, peer_.Url("/res"));
  }

  // A bundle record of `bytes`; group "c" is the built-in one.
  static BundleInfo Bundle(const std::string& stem, const std::string& bytes, const std::string& group = "c",
                           const std::string& hash = "") {
    BundleInfo info;
    info.name = stem + ".bundle";
    info.fileName = runtime::AssetBundleNameUtil::BundleNameEncode(info.name);
    info.md5 = runtime::MD5Helper::GetMD5HashFromBytes({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    info.hash = hash.empty() ? info.md5 : hash;
    info.groupName = group;
    info.size = bytes.size();
    return info;
  }
  static runtime::AssetBundleConfig Config(int resVersion, const std::vector<BundleInfo>& bundles,
                                           const std::string& appVersion = "1.0.0") {
    runtime::AssetBundleConfig config;
    config.appVersion = appVersion;
    config.resVersion = resVersion;
    for (const BundleInfo& bundle : bundles) config.bundles.Set(bundle.name, bundle);
    config.allGroups = {"c", "g2"};
    config.groupsInStreaming = {"c"};
    return config;
  }

  std::filesystem::path BuiltInRoot() { return engine().folders().builtIn() / "AssetBundles" / "Android"; }
  std::filesystem::path SavedRoot() const { return dataFolder() / "AssetBundles" / "Android"; }
  std::filesystem::path Area() const { return dataFolder() / "AssetBundles" / "Download"; }
  void WriteBuiltIn(const runtime::AssetBundleConfig& config) {
    WriteFile(BuiltInRoot() / "version.txt", config.ToJson());
  }
  void WriteSaved(const runtime::AssetBundleConfig& config) { WriteFile(SavedRoot() / "version.txt", config.ToJson()); }

  // Serves the version file of `config` and the bodies of its bundles, by digest.
  void Serve(const runtime::AssetBundleConfig& config, const std::map<std::string, std::string>& bodies) {
    peer_.Serve("/res/version_" + config.version() + ".txt", {.body = config.ToJson()});
    for (const auto& [name, body] : bodies)
      peer_.Serve("/res/" + config.bundles.Find(name)->md5 + ".dat", {.body = body});
  }

  // Steps frames until `done` or thirty seconds of real time: a loaded machine running the
  // sanitizer build may need many times the second that a download takes at rest.
  template <class Pred>
  void FramesUntil(Pred done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  runtime::HotfixManager& manager() { return hotfix_->GetHotfixManager(); }
  void Merge() {
    engine::Task<> task = manager().ReadyLoadAbConfigs();
    FramesUntil([&] { return task.IsCompleted(); });
    task.Result();
  }
  // Merges, announces `resVersion` and checks.
  std::shared_ptr<runtime::HotfixResultData> Check(int resVersion) {
    manager().SetRemoteResVersion(resVersion);
    manager().RequestRemoteAbConfig();
    std::shared_ptr<runtime::HotfixResultData> result;
    int calls = 0;
    manager().CheckHotfix([&](std::shared_ptr<runtime::HotfixResultData> r) {
      result = std::move(r);
      ++calls;
    });
    FramesUntil([&] { return calls > 0; });
    Frame(2);
    EXPECT_EQ(calls, 1);
    return result;
  }

  // A driver over `result`; `completed` counts its completions.
  runtime::HotfixDownloader* Driver(std::shared_ptr<runtime::HotfixResultData> result) {
    auto* driver = engine::GameObject::Create("Driver")->AddComponent<runtime::HotfixDownloader>();
    driver->Init(
        result, [this](std::shared_ptr<runtime::HotfixResultData>) { ++completed; }, nullptr, dialog_);
    return driver;
  }

  std::string Saved(const BundleInfo& bundle) const {
    return engine::files::ReadFile(SavedRoot() / bundle.fileName).value_or("<none>");
  }

  HttpPeer peer_;
  runtime::ConfigComponent* config_;
  runtime::HotfixComponent* hotfix_;
  DialogHotfixManager* dialog_;
  int completed = 0;
};

}  // namespace kestrin::testing
