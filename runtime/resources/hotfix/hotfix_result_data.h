#pragma once
// The result of a resource check and the bookkeeping of its download: which bundles wait,
// which are in flight, which are verified. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/lua/fwd.h"
#include "runtime/resources/bundles/asset_bundle_config.h"

namespace kestrin::runtime {

enum class HotfixCheckResult : uint8_t { Skip = 0, Ready = 1, Error = 2 };

class HotfixResultData {
 public:
  using BundleInfo = AssetBundleConfig::BundleInfo;

  HotfixCheckResult result = HotfixCheckResult::Skip;
  // The configurations compared; shared with the manager, which may switch the server's in.
  std::shared_ptr<AssetBundleConfig> localCfg, serverCfg;

  // Pushes the bundle on the waiting stack and counts it in TotalCount and TotalSize.
  void AddDownloadFile(const BundleInfo& bundle);
  // Pops the most recently pushed bundle into the downloading list; nullopt when none waits.
  std::optional<BundleInfo> NextDownloadFile();
  // Puts a bundle back on top of the waiting stack (retried first) unless it waits already.
  void DownloadFileError(const BundleInfo& bundle);
  // Moves a bundle from downloading to completed, once.
  void CompleteDownloadFile(const BundleInfo& bundle);
  // Ready, with nothing to download.
  void Reset();

  int TotalCount() const { return totalCount_; }
  uint64_t TotalSize() const { return totalSize_; }
  int WaitingCount() const { return static_cast<int>(waiting_.size()); }
  int DownloadingCount() const { return static_cast<int>(downloading_.size()); }
  int CompletedCount() const { return static_cast<int>(completed_.size()); }
  // The first bundle in flight, or nullptr.
  const BundleInfo* DownloadingBundle() const { return downloading_.empty() ? nullptr : &downloading_.front(); }
  // The summed size of the completed bundles.
  uint64_t DownloadedSize() const;
  bool IsCompleted() const { return CompletedCount() == totalCount_; }
  // Completed over total count; 1 for an empty result.
  float Progress() const;
  const std::vector<BundleInfo>& Waiting() const { return waiting_; }  // bottom first
  const std::vector<BundleInfo>& Completed() const { return completed_; }

  static void BindLua(engine::lua::State& lua);

 private:
  std::vector<BundleInfo> waiting_, downloading_, completed_;
  int totalCount_ = 0;
  uint64_t totalSize_ = 0;
};

}  // namespace kestrin::runtime
