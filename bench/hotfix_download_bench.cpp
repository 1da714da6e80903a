// The resource hot update of MB megabytes in COUNT bundles from a local nginx, paced at
// 60 frames per second as a device runs it: from the check's request to the driver's
// completion, with the longest frame on the way. Compare with
// /work/shared/tools/anchor-download.sh (curl and md5sum of the same files).
//   hotfix_download_bench [MB=100] [COUNT=200]
// Prints: hotfix_seconds=... longest_frame_ms=... frames=...

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
#include "runtime/resources/hotfix/hotfix_downloader.h"
#include "runtime/resources/paths/path.h"
#include "runtime/root/runtime_registry.h"
#include "tests/support/nginx_server.h"

namespace fs = std::filesystem;
using namespace kestrin;
using Clock = std::chrono::steady_clock;

// Generates random bundles with matching version files, serves them through nginx and drives one
// update by stepping an engine in the same thread as the timing loop. The local configuration at
// version 1 lists no bundles, while the server's at version 2 lists them all. The callbacks and
// the frame loop share `done` and `ok` by reference: `done` ends the loop, and `ok` is set only by
// the driver's completion. The exit code is 0 only when `ok` is set.
int main(int argc, char** argv) {
  int mb = argc > 1 ? std::atoi(argv[1]) : 100;
  int count = argc > 2 ? std::atoi(argv[2]) : 200;
  testing::TempFolder folder;
  fs::path root = folder.path();
  fs::path www = root / "www", data = root / "data", builtIn = root / "builtin";
  fs::create_directories(www);
  fs::create_directories(builtIn / "AssetBundles" / "Android");

  runtime::AssetBundleConfig local, server;
  local.appVersion = server.appVersion = "1.0.0";
  local.resVersion = 1;
  server.resVersion = 2;
  local.allGroups = server.allGroups = local.groupsInStreaming = server.groupsInStreaming = {"c"};
  // The fixed seed gives the same bundle bytes, and so the same MD5 names, on each run with the
  // same arguments.
  std::mt19937_64 random(7);
  // With the defaults this is 104857600 / 200 = 524288 bytes per bundle. The division drops a
  // remainder: 100 MB in 3 bundles gives 34952533 bytes each, one byte short of the total.
  size_t per = static_cast<size_t>(mb) * 1024 * 1024 / static_cast<size_t>(count);
  for (int i = 0; i < count; ++i) {
    std::string bytes(per, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    runtime::AssetBundleConfig::BundleInfo info;
    info.name = "b" + std::to_string(i) + ".bundle";
    info.fileName = runtime::AssetBundleNameUtil::BundleNameEncode(info.name);
    info.md5 = runtime::MD5Helper::GetMD5HashFromBytes({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    info.hash = info.md5;
    info.groupName = "c";
    info.size = bytes.size();
    server.bundles.Set(info.name, info);
    // The served file is named by its MD5, not by the encoded `fileName` stored in the entry.
    engine::files::WriteFileAtomic(www / (info.md5 + ".dat"), bytes);
  }
  engine::files::WriteFileAtomic(builtIn / "AssetBundles" / "Android" / "version.txt", local.ToJson());
  engine::files::WriteFileAtomic(www / ("version_" + server.version() + ".txt"), server.ToJson());

  testing::NginxServer nginx(www);
  if (!nginx.running()) {
    std::fprintf(stderr, "nginx did not start\n");
    return 1;
  }

  double seconds = 0, longest = 0;
  int frames = 0;
  bool ok = false;
  {
    // The engine lives in this inner block, so it is destroyed before the web server and the
    // temporary folder, and its teardown is not in the measured time.
    engine::EngineOptions options;
    options.gameFolder = root / "game";
    options.dataFolder = data;
    options.builtInFolder = builtIn;
    engine::Engine engine(options);
    runtime::RegisterRuntimeTypes();
    runtime::Path::ResetCaches();
    auto* object = engine::GameObject::Create("Kestrin");
    auto* config = object->AddComponent<runtime::ConfigComponent>();
    config->Manager().AddConfig("HotfixUrlAndroid", false, 0, 0, "dev");
    config->Manager().AddConfig("HotfixUrlAndroid", false, 0, 0, nginx.Url(""));
    object->AddComponent<runtime::EventComponent>();
    auto* hotfix = object->AddComponent<runtime::HotfixComponent>();
    runtime::HotfixManager& manager = hotfix->GetHotfixManager();
    // Stepped to completion before the clock starts, so preparing the local configurations does
    // not count towards the result.
    engine::Task<> merge = manager.ReadyLoadAbConfigs();
    while (!merge.IsCompleted()) engine.Step(1.0 / 60);

    bool done = false;
    auto start = Clock::now();
    manager.SetRemoteResVersion(2);
    manager.RequestRemoteAbConfig();
    manager.CheckHotfix([&](std::shared_ptr<runtime::HotfixResultData> result) {
      // Any result but Ready ends the loop with `ok` still false, so the run reports ok=0 and
      // exits with 1.
      if (result->result != runtime::HotfixCheckResult::Ready) {
        done = true;
        return;
      }
      auto* driver = engine::GameObject::Create("Driver")->AddComponent<runtime::HotfixDownloader>();
      driver->Init(
          result, [&](std::shared_ptr<runtime::HotfixResultData>) { ok = done = true; }, nullptr, &manager);
      driver->StartHotfix();
    });
    const auto frame = std::chrono::microseconds(16'667);
    auto deadline = Clock::now();
    // The cap of 7200 frames is about 120 seconds at full pace; reaching it leaves `ok` false.
    while (!done && frames < 60 * 120) {
      auto begin = Clock::now();
      engine.Step(1.0 / 60);
      // Only the step is timed; the sleep that follows is not part of the frame's length.
      longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
      ++frames;
      // The deadline advances from its previous value, not from the present time, so a slow frame
      // is caught up. After a first step of 40 ms, the deadlines at 16.7 and 33.3 ms have passed
      // and do not sleep; the one at 50 ms does.
      deadline += frame;
      std::this_thread::sleep_until(deadline);
    }
    // `done` is tested only after the sleep, so the total is rounded up to the end of the
    // finishing frame.
    seconds = std::chrono::duration<double>(Clock::now() - start).count();
  }
  std::printf("hotfix_seconds=%.3f longest_frame_ms=%.2f frames=%d ok=%d mb=%d count=%d\n", seconds, longest, frames,
              ok ? 1 : 0, mb, count);
  return ok ? 0 : 1;
}
