// An on-demand bundle group of MB megabytes in COUNT bundles from a local nginx, paced at
// 60 frames per second as a device runs it: from the request to its callback, with the
// longest frame on the way. Compare with /work/shared/tools/anchor-download.sh (curl and
// md5sum of the same files).
//   bundle_group_download_bench [MB=50] [COUNT=100]
// Prints: group_seconds=... longest_frame_ms=... frames=...

#include <cstdio>
#include <cstdlib>

#include "bench/download_bench_world.h"
#include "runtime/resources/hotfix/bundle_group_manager.h"
#include "tests/support/nginx_server.h"

using namespace kestrin;

int main(int argc, char** argv) {
  int mb = argc > 1 ? std::atoi(argv[1]) : 50;
  int count = argc > 2 ? std::atoi(argv[2]) : 100;
  testing::TempFolder folder;
  runtime::AssetBundleConfig local;
  local.appVersion = "1.0.0";
  local.resVersion = 1;
  local.allGroups = {"c", "map"};
  local.groupsInStreaming = {"c"};
  bench::WriteRandomBundles(folder.path() / "www", mb, count, "map", local);
  testing::NginxServer nginx(folder.path() / "www");
  if (!nginx.running()) {
    std::fprintf(stderr, "nginx did not start\n");
    return 1;
  }
  bool ok = false, done = false;
  bench::DownloadBenchWorld::Run run;
  {
    bench::DownloadBenchWorld world(folder.path(), local, nginx.Url(""));
    run = world.RunPaced(
        [&] {
          world.hotfix().GroupManager().LoadGroup("map", 0, false, runtime::DownloadFailRetryType::Auto,
                                                  [&](bool loaded) { ok = done = loaded; });
        },
        [&] { return done; });
  }
  std::printf("group_seconds=%.3f longest_frame_ms=%.2f frames=%d ok=%d mb=%d count=%d\n", run.seconds,
              run.longestFrameMs, run.frames, ok ? 1 : 0, mb, count);
  return ok ? 0 : 1;
}
