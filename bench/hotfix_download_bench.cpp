// The resource hot update of MB megabytes in COUNT bundles from a local nginx, paced at
// 60 frames per second as a device runs it: from the check's request to the driver's
// completion, with the longest frame on the way. Compare with
// /work/shared/tools/anchor-download.sh (curl and md5sum of the same files).
//   hotfix_download_bench [MB=100] [COUNT=200]
// Prints: hotfix_seconds=... longest_frame_ms=... frames=...

#include <cstdio>
#include <cstdlib>

#include "bench/download_bench_world.h"
#include "runtime/resources/hotfix/hotfix_downloader.h"
#include "tests/support/nginx_server.h"

using namespace kestrin;

int main(int argc, char** argv) {
  int mb = argc > 1 ? std::atoi(argv[1]) : 100;
  int count = argc > 2 ? std::atoi(argv[2]) : 200;
  testing::TempFolder folder;
  std::filesystem::path www = folder.path() / "www";
  runtime::AssetBundleConfig local, server;
  local.appVersion = server.appVersion = "1.0.0";
  local.resVersion = 1;
  server.resVersion = 2;
  local.allGroups = server.allGroups = local.groupsInStreaming = server.groupsInStreaming = {"c"};
  bench::WriteRandomBundles(www, mb, count, "c", server);
  engine::files::WriteFileAtomic(www / ("version_" + server.version() + ".txt"), server.ToJson());

  testing::NginxServer nginx(www);
  if (!nginx.running()) {
    std::fprintf(stderr, "nginx did not start\n");
    return 1;
  }
  bool ok = false, done = false;
  bench::DownloadBenchWorld::Run run;
  {
    bench::DownloadBenchWorld world(folder.path(), local, nginx.Url(""));
    runtime::HotfixManager& manager = world.hotfix().GetHotfixManager();
    run = world.RunPaced(
        [&] {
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
        },
        [&] { return done; });
  }
  std::printf("hotfix_seconds=%.3f longest_frame_ms=%.2f frames=%d ok=%d mb=%d count=%d\n", run.seconds,
              run.longestFrameMs, run.frames, ok ? 1 : 0, mb, count);
  return ok ? 0 : 1;
}
