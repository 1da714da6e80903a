#pragma once
// Fetches the missing bundles of one on-demand group, one after another, each through a
// resumable BundleDownloader into the download area; verifies it by MD5, moves it into
// the saved bundle root and reports it present. A failure stops on that bundle until
// Retry, which waits 2 s of game time (5 s for a quiet group) and then downloads again,
// or, while the network is unreachable, reports a new failure without a request.
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "runtime/core/analytics/tga_value.h"
#include "runtime/resources/hotfix/bundle_downloader.h"
#include "runtime/resources/hotfix/bundle_group_entity.h"

namespace kestrin::runtime {

class BundleGroupDownloader : public engine::Behaviour {
  KESTRIN_OBJECT(BundleGroupDownloader, engine::Behaviour)

 public:
  using BundleInfo = AssetBundleConfig::BundleInfo;
  using GroupCallback = std::function<void(bool ok, const std::shared_ptr<BundleGroupEntity>& group)>;

  // What the downloader asks of its manager.
  struct Host {
    GroupCallback onGroupDownloaded;
    std::function<bool(const std::string& bundleName)> isLoadedBundle;
    std::function<void(const std::string& bundleName)> addLoadedBundle;
    // The version whose addresses the bundles are fetched from.
    std::function<std::string()> version;
    std::function<bool()> logEnabled;
  };

  static constexpr double kRetryDelaySeconds = 2.0;
  static constexpr double kQuietRetryDelaySeconds = 5.0;

  BundleGroupDownloader();
  ~BundleGroupDownloader() override;

  void Init(Host host);
  // Stops any group first, then continues `group` at its loadIndex; a group with nothing
  // left completes inside the call.
  void StartGroup(std::shared_ptr<BundleGroupEntity> group);
  // Stops the transfer (its temporary file stays for a resume) and forgets the group.
  void Stop();
  // Asks for the failed bundle to be fetched again after the delay; nothing when the
  // bundle that failed is no longer the current one.
  void Retry();

  const std::shared_ptr<BundleGroupEntity>& Group() const { return group_; }
  // Whether the group is stopped on a failed bundle.
  bool HasFailed() const { return failed_.has_value(); }
  bool RetryPending() const { return retryPending_; }

  // The download area's path of a bundle file.
  static std::string GetDownloadFilePath(const std::string& fileName);

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void DownloadBundle(BundleInfo bundle);
  void NextBundle();
  void OnBundleDownload(bool ok);
  // Moves the verified download into the bundle root; false when it is not there or
  // cannot be moved.
  bool SaveBundle(const BundleInfo& bundle);
  void InvokeGroupCallback(bool ok, const std::shared_ptr<BundleGroupEntity>& group);
  // Stops the transfer and keeps it until the next frame: it may be calling back now.
  void RetireTransfer();
  void Info(const std::string& line) const;
  static TgaProperties EventProperties(const BundleGroupEntity& group);

  Host host_;
  std::shared_ptr<BundleGroupEntity> group_;
  std::optional<BundleInfo> failed_;
  std::optional<BundleInfo> current_;
  std::unique_ptr<BundleDownloader> transfer_;
  std::vector<std::unique_ptr<BundleDownloader>> retired_;
  uint64_t ticket_ = 0;  // a completion of an older transfer carries an older ticket
  bool retryPending_ = false;
  double retryTime_ = 0;
};

}  // namespace kestrin::runtime
