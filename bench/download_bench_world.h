#pragma once
// The download benchmarks' world: random bundles served by a local nginx, an engine with
// the configuration, event and hot-update components pointed at it, and a frame loop
// paced at 60 frames per second as a device runs it.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/io/files.h"
#include "runtime/core/crypto/md5_helper.h"
#include "runtime/core/events/event_component.h"
#include "runtime/resources/bundles/asset_bundle_name_util.h"
#include "runtime/resources/config/config_component.h"
#include "runtime/resources/hotfix/hotfix_component.h"
#include "runtime/resources/paths/path.h"
#include "runtime/root/runtime_registry.h"
#include "tests/support/temp_folder.h"

namespace kestrin::bench {

// Writes `count` random bundles of `mb` megabytes in all to `www` as "<md5>.dat" and
// lists them in `config` under `group`.
inline void WriteRandomBundles(const std::filesystem::path& www, int mb, int count, const std::string& group,
                               runtime::AssetBundleConfig& config) {
  std::filesystem::create_directories(www);
  std::mt19937_64 random(7);
  size_t per = static_cast<size_t>(mb) * 1024 * 1024 / static_cast<size_t>(count);
  for (int i = 0; i < count; ++i) {
    std::string bytes(per, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    runtime::AssetBundleConfig::BundleInfo info;
    info.name = "b" + std::to_string(i) + ".bundle";
    info.fileName = runtime::AssetBundleNameUtil::BundleNameEncode(info.name);
    info.md5 = runtime::MD5Helper::GetMD5HashFromBytes({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    info.hash = info.md5;
    info.groupName = group;
    info.size = bytes.size();
    config.bundles.Set(info.name, info);
    engine::files::WriteFileAtomic(www / (info.md5 + ".dat"), bytes);
  }
}

// An engine over fresh data and built-in folders below `root`, whose built-in bundle
// configuration is `builtInConfig` and whose resource server is `resourceUrl`.
class DownloadBenchWorld {
 public:
  DownloadBenchWorld(const std::filesystem::path& root, const runtime::AssetBundleConfig& builtInConfig,
                     const std::string& resourceUrl) {
    std::filesystem::path builtIn = root / "builtin";
    engine::files::WriteFileAtomic(builtIn / "AssetBundles" / "Android" / "version.txt", builtInConfig.ToJson());
    engine::EngineOptions options;
    options.gameFolder = root / "game";
    options.dataFolder = root / "data";
    options.builtInFolder = builtIn;
    engine_ = std::make_unique<engine::Engine>(options);
    runtime::RegisterRuntimeTypes();
    runtime::Path::ResetCaches();
    auto* object = engine::GameObject::Create("Kestrin");
    auto* config = object->AddComponent<runtime::ConfigComponent>();
    config->Manager().AddConfig("HotfixUrlAndroid", false, 0, 0, "dev");
    config->Manager().AddConfig("HotfixUrlAndroid", false, 0, 0, resourceUrl);
    object->AddComponent<runtime::EventComponent>();
    hotfix_ = object->AddComponent<runtime::HotfixComponent>();
    engine::Task<> merge = hotfix_->GetHotfixManager().ReadyLoadAbConfigs();
    while (!merge.IsCompleted()) engine_->Step(1.0 / 60);
  }

  runtime::HotfixComponent& hotfix() { return *hotfix_; }

  struct Run {
    double seconds = 0, longestFrameMs = 0;
    int frames = 0;
  };
  // Starts `start`, then steps paced frames until `done` or two minutes of frames.
  Run RunPaced(const std::function<void()>& start, const std::function<bool()>& done) {
    using Clock = std::chrono::steady_clock;
    Run run;
    auto begun = Clock::now();
    start();
    const auto frame = std::chrono::microseconds(16'667);
    auto deadline = Clock::now();
    while (!done() && run.frames < 60 * 120) {
      auto begin = Clock::now();
      engine_->Step(1.0 / 60);
      run.longestFrameMs =
          std::max(run.longestFrameMs, std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
      ++run.frames;
      deadline += frame;
      std::this_thread::sleep_until(deadline);
    }
    run.seconds = std::chrono::duration<double>(Clock::now() - begun).count();
    return run;
  }

 private:
  std::unique_ptr<engine::Engine> engine_;
  runtime::HotfixComponent* hotfix_ = nullptr;
};

}  // namespace kestrin::bench
