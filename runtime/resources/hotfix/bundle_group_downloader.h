#pragma once
// Fetches the missing bundles of one on-demand group, one after another, each through a
// resumable BundleDownloader into the download area; verifies it by MD5 on the engine's
// thread pool, moves it into the saved bundle root and reports it present. A failure
// stops on that bundle until Retry, which waits 2 s of game time (5 s for a quiet group)
// and then downloads again, or, while the network is unreachable, reports a new failure
// without a request. Main thread only.
//
// So that no frame waits on the network, the next few bundles of the group are fetched
// behind the current one on one lane of the HTTP client; they are handled strictly in
// order, and a stop or a failure stops them too, keeping their files for a resume.

#include <cstdint>
#include <deque>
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
  // Bundles fetched ahead of the current one at most.
  static constexpr size_t kPrefetchWindow = 16;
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
  // One bundle's transfer, current or fetched ahead.
  struct Transfer {
    BundleInfo bundle;
    std::unique_ptr<BundleDownloader> downloader;
    std::optional<bool> result;         // the transfer's outcome once it has ended
    std::optional<std::string> digest;  // the file's MD5 once taken
    bool dropped = false;               // stopped: its outcome is never looked at
  };

  void DownloadBundle(BundleInfo bundle);
  // Starts the transfers ahead of the current bundle, up to the window.
  void FetchAhead();
  std::shared_ptr<Transfer> StartTransfer(const BundleInfo& bundle);
  void OnTransferEnded(const std::shared_ptr<Transfer>& transfer, bool ok);
  // Takes the file's digest on the thread pool.
  void Verify(const std::shared_ptr<Transfer>& transfer);
  void NextBundle();
  void OnBundleDownload(bool ok);
  void OnBundleVerified(const std::string& digest);
  void OnBundleFailed();
  // Moves the verified download into the bundle root; false when it is not there or
  // cannot be moved.
  bool SaveBundle(const BundleInfo& bundle);
  void InvokeGroupCallback(bool ok, const std::shared_ptr<BundleGroupEntity>& group);
  // Stops a transfer and keeps it until the next frame: it may be calling back now.
  void Retire(std::shared_ptr<Transfer> transfer);
  void DropTransfers(bool current, bool ahead);
  void Info(const std::string& line) const;
  static TgaProperties EventProperties(const BundleGroupEntity& group);

  Host host_;
  std::shared_ptr<BundleGroupEntity> group_;
  std::optional<BundleInfo> failed_;
  std::optional<BundleInfo> current_;
  std::shared_ptr<Transfer> transfer_;
  std::deque<std::shared_ptr<Transfer>> ahead_;  // in group order, after the current bundle
  size_t nextAhead_ = 0;                         // the next index of loadBundles to fetch ahead
  std::vector<std::shared_ptr<Transfer>> retired_;
  std::string lane_;
  bool retryPending_ = false;
  double retryTime_ = 0;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace kestrin::runtime
