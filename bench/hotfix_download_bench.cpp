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

namespace fs = std::filesystem;
using namespace kestrin;
using Clock = std::chrono::steady_clock;

namespace {

int FreePort() {
  FILE* pipe =
      popen("python3 -c 'import socket; s=socket.socket(); s.bind((\"127.0.0.1\",0)); print(s.getsockname()[1])'", "r");
  int port = 0;
  if (pipe && std::fscanf(pipe, "%d", &port) != 1) port = 0;
  if (pipe) pclose(pipe);
  return port;
}

}  // namespace

int main(int argc, char** argv) {
  int mb = argc > 1 ? std::atoi(argv[1]) : 100;
  int count = argc > 2 ? std::atoi(argv[2]) : 200;
  fs::path root = fs::temp_directory_path() / ("kestrin-hotfix-bench-" + std::to_string(::getpid()));
  fs::path www = root / "www", data = root / "data", builtIn = root / "builtin";
  fs::create_directories(www);
  fs::create_directories(builtIn / "AssetBundles" / "Android");

  runtime::AssetBundleConfig local, server;
  local.appVersion = server.appVersion = "1.0.0";
  local.resVersion = 1;
  server.resVersion = 2;
  local.allGroups = server.allGroups = local.groupsInStreaming = server.groupsInStreaming = {"c"};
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
    info.groupName = "c";
    info.size = bytes.size();
    server.bundles.Set(info.name, info);
    engine::files::WriteFileAtomic(www / (info.md5 + ".dat"), bytes);
  }
  engine::files::WriteFileAtomic(builtIn / "AssetBundles" / "Android" / "version.txt", local.ToJson());
  engine::files::WriteFileAtomic(www / ("version_" + server.version() + ".txt"), server.ToJson());

  int port = FreePort();
  std::string conf = "worker_processes 1; daemon on; pid " + root.string() + "/nginx.pid; error_log " + root.string() +
                     "/error.log;\nevents { worker_connections 64; }\nhttp { access_log off; sendfile on; "
                     "keepalive_requests 10000;\n  client_body_temp_path " +
                     root.string() + "; proxy_temp_path " + root.string() + "; fastcgi_temp_path " + root.string() +
                     "; uwsgi_temp_path " + root.string() + "; scgi_temp_path " + root.string() +
                     ";\n  server { listen 127.0.0.1:" + std::to_string(port) + "; root " + www.string() + "; } }\n";
  engine::files::WriteFileAtomic(root / "nginx.conf", conf);
  std::string nginx = "nginx -c " + (root / "nginx.conf").string() + " -p " + root.string();
  if (std::system(nginx.c_str()) != 0) {
    std::fprintf(stderr, "nginx did not start\n");
    return 1;
  }

  double seconds = 0, longest = 0;
  int frames = 0;
  bool ok = false;
  {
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
    config->Manager().AddConfig("HotfixUrlAndroid", false, 0, 0, "http://127.0.0.1:" + std::to_string(port));
    object->AddComponent<runtime::EventComponent>();
    auto* hotfix = object->AddComponent<runtime::HotfixComponent>();
    runtime::HotfixManager& manager = hotfix->GetHotfixManager();
    engine::Task<> merge = manager.ReadyLoadAbConfigs();
    while (!merge.IsCompleted()) engine.Step(1.0 / 60);

    bool done = false;
    auto start = Clock::now();
    manager.SetRemoteResVersion(2);
    manager.RequestRemoteAbConfig();
    manager.CheckHotfix([&](std::shared_ptr<runtime::HotfixResultData> result) {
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
    while (!done && frames < 60 * 120) {
      auto begin = Clock::now();
      engine.Step(1.0 / 60);
      longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
      ++frames;
      deadline += frame;
      std::this_thread::sleep_until(deadline);
    }
    seconds = std::chrono::duration<double>(Clock::now() - start).count();
  }
  std::printf("hotfix_seconds=%.3f longest_frame_ms=%.2f frames=%d ok=%d mb=%d count=%d\n", seconds, longest, frames,
              ok ? 1 : 0, mb, count);
  std::fflush(stdout);
  if (std::system((nginx + " -s stop").c_str()) != 0) std::fprintf(stderr, "nginx did not stop\n");
  std::error_code ec;
  fs::remove_all(root, ec);
  return ok ? 0 : 1;
}
