#pragma once
// The `kestrin` command's view of a running resource download: bytes, bundles and speed,
// on one line rewritten in place when the output is a terminal, otherwise as plain lines
// (at most one a second, and one at the end) that a log file keeps readable.

#include <cstdint>
#include <cstdio>
#include <string>

namespace kestrin::engine {
class World;
}

namespace kestrin::app {

class DownloadProgress {
 public:
  DownloadProgress(std::FILE* out, bool terminal) : out_(out), terminal_(terminal) {}

  // "hot update: 12.3 / 100.0 MB, 25 / 200 bundles, 45.6 MB/s".
  static std::string Format(uint64_t bytes, uint64_t totalBytes, int bundles, int totalBundles, double bytesPerSecond);

  // Looks at the world's download driver after a frame; `now` is in seconds.
  void Update(engine::World& world, double now);
  // Writes the state given; the driver-free core of Update.
  void Show(uint64_t bytes, uint64_t totalBytes, int bundles, int totalBundles, bool finished, double now);

 private:
  std::FILE* out_;
  bool terminal_;
  bool active_ = false;    // a download is being shown
  bool finished_ = false;  // its last line is written
  double startedAt_ = 0, lastWrite_ = -1;
  uint64_t startBytes_ = 0;
  int lastBundles_ = -1;
};

}  // namespace kestrin::app
