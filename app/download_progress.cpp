#include "app/download_progress.h"

#include "engine/core/world.h"
#include "runtime/resources/hotfix/hotfix_downloader.h"

namespace kestrin::app {

std::string DownloadProgress::Format(uint64_t bytes, uint64_t totalBytes, int bundles, int totalBundles,
                                     double bytesPerSecond) {
  constexpr double kMB = 1024.0 * 1024.0;
  char text[160];
  std::snprintf(text, sizeof text, "hot update: %.1f / %.1f MB, %d / %d bundles, %.1f MB/s", bytes / kMB,
                totalBytes / kMB, bundles, totalBundles, bytesPerSecond / kMB);
  return text;
}

void DownloadProgress::Update(engine::World& world, double now) {
  auto drivers = world.FindObjectsOfType(runtime::HotfixDownloader::StaticType());
  if (drivers.empty()) {
    // The driver goes when its download is over: a line left open ends.
    if (active_ && terminal_ && !finished_) std::fputc('\n', out_);
    active_ = finished_ = false;
    return;
  }
  auto* driver = static_cast<runtime::HotfixDownloader*>(drivers.front());
  const runtime::HotfixResultData* result = driver->Result();
  if (!result) return;
  Show(driver->DownloadedSize(), result->TotalSize(), result->CompletedCount(), result->TotalCount(),
       result->IsCompleted(), now);
}

void DownloadProgress::Show(uint64_t bytes, uint64_t totalBytes, int bundles, int totalBundles, bool finished,
                            double now) {
  if (finished_) return;
  if (!active_) {
    active_ = true;
    startedAt_ = now;
    startBytes_ = bytes;
    lastWrite_ = -1;
    lastBundles_ = -1;
  }
  bool due = terminal_ ? lastWrite_ < 0 || now - lastWrite_ >= 0.1
                       : bundles != lastBundles_ && (lastWrite_ < 0 || now - lastWrite_ >= 1.0);
  if (!finished && !due) return;
  double elapsed = now - startedAt_;
  double speed = elapsed > 0 ? static_cast<double>(bytes - startBytes_) / elapsed : 0;
  std::string line = Format(bytes, totalBytes, bundles, totalBundles, speed);
  if (terminal_)
    std::fprintf(out_, "\r%s\x1b[K%s", line.c_str(), finished ? "\n" : "");
  else
    std::fprintf(out_, "%s\n", line.c_str());
  std::fflush(out_);
  lastWrite_ = now;
  lastBundles_ = bundles;
  finished_ = finished;
}

}  // namespace kestrin::app
