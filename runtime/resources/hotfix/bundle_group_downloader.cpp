/*
 * Downloads the bundles of one group in order, checks each against its MD5, copies it into the
 * bundle root and tells the host how the group ended. The bundle at loadIndex is the current
 * transfer, while a limited number of later ones download ahead and wait in a queue until their
 * turn. A bundle passes from DownloadBundle through OnTransferEnded and Verify, which hashes on a
 * pool thread, to OnBundleVerified and NextBundle. Update has to be called regularly: it starts
 * due retries, publishes progress and frees dropped transfers.
 */
#include "runtime/resources/hotfix/bundle_group_downloader.h"

#include <atomic>
#include <filesystem>
#include <system_error>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/io/files.h"
#include "runtime/core/analytics/framework_events.h"
#include "runtime/core/crypto/md5_helper.h"
#include "runtime/core/log/log.h"
#include "runtime/core/log/txt.h"
#include "runtime/resources/network/reachability.h"
#include "runtime/resources/paths/path.h"

namespace kestrin::runtime {
namespace {

namespace fs = std::filesystem;

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

const engine::TypeInfo& BundleGroupDownloader::StaticType() {
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<BundleGroupDownloader>("Kestrin.Runtime.BundleGroupDownloader");
  return type;
}

BundleGroupDownloader::BundleGroupDownloader() {
  static std::atomic<uint64_t> next{0};
  // Each downloader gets its own lane, "bundle-group-0", then "bundle-group-1", so transfers queue
  // behind those of their own group downloader and not behind another's.
  lane_ = "bundle-group-" + std::to_string(next++);
}

BundleGroupDownloader::~BundleGroupDownloader() = default;

void BundleGroupDownloader::Init(Host host) { host_ = std::move(host); }

void BundleGroupDownloader::OnDestroy() {
  // Transfers are dropped while the host is still set; clearing it afterwards lets go of whatever
  // its functions captured.
  DropTransfers(true, true);
  host_ = Host{};
}

std::string BundleGroupDownloader::GetDownloadFilePath(const std::string& fileName) {
  return Path::AB::Persistent::GetFileDownloadFullPath(fileName);
}

void BundleGroupDownloader::StartGroup(std::shared_ptr<BundleGroupEntity> group) {
  // A running group is replaced silently: Stop does not call the host.
  if (group_) Stop();
  if (!group) return;
  group_ = std::move(group);
  // A group with no bundles, or one already at its end, succeeds at once and sends no start event.
  if (group_->loadIndex >= group_->loadBundles.size()) {
    Info("[BundleGroup]Downloader " + group_->groupName + " finish callback");
    // Moved out before the callback, so the host can start another group from inside it.
    std::shared_ptr<BundleGroupEntity> done = std::move(group_);
    group_ = nullptr;
    InvokeGroupCallback(true, done);
    return;
  }
  TrackFrameworkEvent("BundleGroupDownloadStart", EventProperties(*group_));
  DownloadBundle(group_->loadBundles[group_->loadIndex]);
}

// Taken by value on purpose: the retry passes `*failed_`, which is reset below while the bundle is
// still needed.
void BundleGroupDownloader::DownloadBundle(BundleInfo bundle) {
  retryPending_ = false;
  failed_.reset();
  current_ = bundle;
  DropTransfers(true, false);
  group_->currentBundleLoadSize = 0;
  Info("[BundleGroup]Downloader.DownloadBundle(" + bundle.name + ") start");
  std::shared_ptr<Transfer> fetched;
  // Usually the front of the queue is the bundle whose turn has come; its transfer is taken over,
  // running or ended, instead of started again.
  if (!ahead_.empty() && ahead_.front()->bundle.name == bundle.name) {
    fetched = std::move(ahead_.front());
    ahead_.pop_front();
  } else {
    // Out of step with what was fetched ahead: start again from here.
    DropTransfers(false, true);
  }
  // With an empty queue, fetching ahead restarts just behind the current bundle: at loadIndex 3 it
  // goes on from 4. Otherwise nextAhead_ already stands past the last queued one.
  if (ahead_.empty()) nextAhead_ = group_->loadIndex + 1;
  if (host_.isLoadedBundle && host_.isLoadedBundle(bundle.name)) {
    // Another group or request fetched it meanwhile.
    Retire(std::move(fetched));
    group_->loadedBundles.push_back(bundle);
    NextBundle();
    return;
  }
  if (fetched) {
    transfer_ = std::move(fetched);
    // This transfer ended while it was still queued, when OnTransferEnded only recorded the
    // result, so the result is acted on now.
    if (transfer_->result) {
      // A second owner, because OnBundleDownload can move on to the next bundle and replace
      // transfer_ before it returns.
      std::shared_ptr<Transfer> adopted = transfer_;
      OnBundleDownload(*adopted->result);
      // Still waiting for its digest: the next bundles may come meanwhile.
      if (transfer_ == adopted && !adopted->digest) FetchAhead();
      return;
    }
  } else {
    std::shared_ptr<Transfer> started = StartTransfer(bundle);
    // Assigned before Start, which may end the transfer inside the call: OnTransferEnded compares
    // with transfer_ to know whether the group should move.
    transfer_ = started;
    started->downloader->Start();
    // Ended inside its start: already handled.
    if (transfer_ != started || started->result) return;
  }
  FetchAhead();
}

std::shared_ptr<BundleGroupDownloader::Transfer> BundleGroupDownloader::StartTransfer(const BundleInfo& bundle) {
  auto transfer = std::make_shared<Transfer>();
  transfer->bundle = bundle;
  std::string version = host_.version ? host_.version() : std::string();
  // Weak, because the transfer owns the downloader and the downloader owns the callback; a shared
  // pointer in it would keep all three alive in a circle.
  std::weak_ptr<Transfer> weak = transfer;
  // Stored before it starts: it may end inside Start.
  transfer->downloader = std::make_unique<BundleDownloader>(Path::AB::Uri::GetAssetFileUri(bundle, version),
                                                            GetDownloadFilePath(bundle.fileName),
                                                            static_cast<int64_t>(bundle.size), [this, weak](bool ok) {
                                                              if (auto t = weak.lock()) OnTransferEnded(t, ok);
                                                            });
  // Must come before Start, which copies the lane into the request.
  transfer->downloader->SetLane(lane_);
  return transfer;
}

void BundleGroupDownloader::OnTransferEnded(const std::shared_ptr<Transfer>& transfer, bool ok) {
  if (transfer->dropped) return;
  // Recorded for queued transfers too; DownloadBundle reads it when their turn comes.
  transfer->result = ok;
  if (ok) Verify(transfer);
  if (transfer == transfer_) OnBundleDownload(ok);
}

void BundleGroupDownloader::Verify(const std::shared_ptr<Transfer>& transfer) {
  // The digest of a whole bundle is never taken in a frame; those fetched ahead are taken
  // as they arrive, so that a frame can complete several.
  engine::Engine& engine = engine::Engine::Current();
  std::weak_ptr<Transfer> weak = transfer;
  std::string path = GetDownloadFilePath(transfer->bundle.fileName);
  // The pool task works on its own copy of the path and only passes `this` along. The object is
  // touched in the posted task alone, after the check that it still exists.
  engine.threadPool().Submit([&engine, path, weak, alive = std::weak_ptr<int>(alive_), this] {
    std::string digest = MD5Helper::FileMD5(path);
    engine.Post([digest = std::move(digest), weak, alive, this] {
      auto t = weak.lock();
      if (!t || t->dropped || alive.expired()) return;
      // Kept on the transfer, so a bundle verified ahead of its turn completes without another
      // wait.
      t->digest = digest;
      if (t == transfer_) OnBundleVerified(digest);
    });
  });
}

void BundleGroupDownloader::FetchAhead() {
  // After a failure nothing more is fetched ahead until DownloadBundle clears failed_ for the
  // retry.
  if (!group_ || failed_) return;
  const auto& bundles = group_->loadBundles;
  while (ahead_.size() < kPrefetchWindow && nextAhead_ < bundles.size()) {
    // Advanced before the loaded test, so a bundle that is already loaded is passed over and takes
    // no place in the window.
    const BundleInfo& bundle = bundles[nextAhead_++];
    if (host_.isLoadedBundle && host_.isLoadedBundle(bundle.name)) continue;
    std::shared_ptr<Transfer> transfer = StartTransfer(bundle);
    ahead_.push_back(transfer);
    transfer->downloader->Start();
  }
}

void BundleGroupDownloader::OnBundleDownload(bool ok) {
  if (!group_ || !current_) return;
  Info(Txt::Format("[BundleGroup]Downloader.OnBundleDownload({0}) {1}", current_->name, TrueFalse(ok)));
  if (!ok) {
    OnBundleFailed();
    return;
  }
  // Otherwise its digest is on the way, or here already.
  if (transfer_ && transfer_->digest) OnBundleVerified(*transfer_->digest);
}

void BundleGroupDownloader::OnBundleVerified(const std::string& digest) {
  if (!group_ || !current_) return;
  // A copy, since current_ changes when NextBundle moves on.
  BundleInfo bundle = *current_;
  // An empty digest stands for a file that could not be read, so it must not match an entry whose
  // md5 is empty.
  if (!digest.empty() && digest == bundle.md5) {
    // When saving fails the verified download stays where it is, so a retry finds the finished
    // file, skips the request and goes straight to the digest.
    if (SaveBundle(bundle)) {
      group_->loadedBundles.push_back(bundle);
      group_->currentBundleLoadSize = 0;
      NextBundle();
      return;
    }
  } else {
    // A wrong or unreadable file is never kept: the retry starts from zero.
    std::string path = GetDownloadFilePath(bundle.fileName);
    std::error_code ec;
    if (fs::exists(path, ec)) {
      fs::remove(path, ec);
      if (ec) engine::EngineLog::Error("删除失败: " + path + " " + ec.message());
    }
    engine::EngineLog::Error("文件下载错误: md5对比失败! " + bundle.name + ", " + bundle.fileName);
  }
  OnBundleFailed();
}

void BundleGroupDownloader::OnBundleFailed() {
  DropTransfers(true, true);
  // group_ and current_ stay set as well, because Retry compares the two bundles and Update needs
  // the group.
  failed_ = current_;
  group_->currentBundleLoadSize = 0;
  // Named before the manager hears of it: its answer may stop or replace the group.
  std::string name = group_->groupName;
  // Collected before the host is called, for the same reason as the name.
  TgaProperties properties = EventProperties(*group_);
  InvokeGroupCallback(false, group_);
  Info("[BundleGroup]Downloader " + name + " error callback");
  TrackFrameworkEvent("BundleGroupDownloadError", std::move(properties));
}

bool BundleGroupDownloader::SaveBundle(const BundleInfo& bundle) {
  std::string from = GetDownloadFilePath(bundle.fileName);
  std::string to = Path::AB::Persistent::GetFileFullPath(bundle.fileName);
  std::error_code ec;
  if (from.empty() || to.empty() || !fs::exists(from, ec)) return false;
  Info("[BundleGroup]Downloader.SaveBundle() " + bundle.name);
  // The bundle root only ever holds whole bundles: a kill mid-move leaves a temporary
  // name there, which no scan counts.
  std::string error;
  if (!engine::files::CopyFileAtomic(from, to, &error)) {
    Log::Error("Bundle移动失败: " + bundle.name + " " + error);
    return false;
  }
  // Removed only after the copy succeeded. A failed removal does not fail the save.
  fs::remove(from, ec);
  // Announced last, so the host does not hear of a bundle before its file is in place.
  if (host_.addLoadedBundle) host_.addLoadedBundle(bundle.name);
  return true;
}

void BundleGroupDownloader::NextBundle() {
  // With three bundles the index runs 0, 1, 2, and the step to 3 ends the group.
  ++group_->loadIndex;
  if (group_->loadIndex < group_->loadBundles.size()) {
    DownloadBundle(group_->loadBundles[group_->loadIndex]);
    return;
  }
  retryPending_ = false;
  // The state is emptied before the host hears of success, so a group started inside the callback
  // is not wiped by the clean-up here.
  std::shared_ptr<BundleGroupEntity> finished = std::move(group_);
  group_ = nullptr;
  failed_.reset();
  current_.reset();
  DropTransfers(true, true);
  TgaProperties properties = EventProperties(*finished);
  InvokeGroupCallback(true, finished);
  TrackFrameworkEvent("BundleGroupDownloadFinish", std::move(properties));
}

// Ends the group without calling the host. The entity keeps its loadIndex, so passing it to
// StartGroup again continues at the same bundle.
void BundleGroupDownloader::Stop() {
  if (current_ && group_) Info("[BundleGroup]Downloader.Stop() " + group_->groupName);
  DropTransfers(true, true);
  group_ = nullptr;
  failed_.reset();
  current_.reset();
  retryPending_ = false;
}

void BundleGroupDownloader::Retry() {
  bool same = failed_ && current_ && failed_->name == current_->name;
  Info(Txt::Format("[BundleGroup]Downloader.Retry() {0}", TrueFalse(same)));
  if (!same) return;
  // Only schedules: Update starts the download once the delay has passed. Calling again while
  // waiting restarts the delay.
  retryPending_ = true;
  retryTime_ = engine::Engine::Current().time().time();
}

void BundleGroupDownloader::Update() {
  // Dropped transfers are freed here and not in Retire, since one can be retired from inside its
  // own downloader's callback.
  retired_.clear();
  if (retryPending_ && failed_ && group_) {
    double delay = group_->quiet ? kQuietRetryDelaySeconds : kRetryDelaySeconds;
    if (engine::Engine::Current().time().time() - retryTime_ < delay) return;
    if (AnyNetworkReachable()) {
      DownloadBundle(*failed_);
    } else {
      // Cleared before the failure is reported, because the host may call Retry inside that
      // callback; clearing it afterwards would lose the new request. Without a network each
      // attempt thus counts as another failure.
      retryPending_ = false;
      OnBundleDownload(false);
    }
    return;
  }
  // Once the result is in, the size is left alone, so the zero set on success or failure is not
  // overwritten.
  if (group_ && transfer_ && transfer_->downloader && !transfer_->result)
    group_->currentBundleLoadSize = transfer_->downloader->DownloadedLength();
}

void BundleGroupDownloader::Retire(std::shared_ptr<Transfer> transfer) {
  if (!transfer) return;
  // Marked before the stop, so a late end or digest of this transfer is ignored. Stop leaves the
  // temporary file, and a later transfer can resume from it.
  transfer->dropped = true;
  if (transfer->downloader) transfer->downloader->Stop();
  retired_.push_back(std::move(transfer));
}

void BundleGroupDownloader::DropTransfers(bool current, bool ahead) {
  if (current) Retire(std::move(transfer_));
  if (current) transfer_ = nullptr;
  // The last queued goes first, so the lane never starts one that is about to go.
  while (ahead && !ahead_.empty()) {
    Retire(std::move(ahead_.back()));
    ahead_.pop_back();
  }
}

void BundleGroupDownloader::InvokeGroupCallback(bool ok, const std::shared_ptr<BundleGroupEntity>& group) {
  if (!host_.onGroupDownloaded) return;
  // An exception from the host is logged and goes no further, so the callers still send their
  // event afterwards.
  try {
    host_.onGroupDownloaded(ok, group);
  } catch (const std::exception& e) {
    Log::Error(std::string("[BundleGroup]Downloader callback: ") + e.what());
  }
}

void BundleGroupDownloader::Info(const std::string& line) const {
  if (host_.logEnabled && host_.logEnabled()) engine::EngineLog::Plain(line);
}

TgaProperties BundleGroupDownloader::EventProperties(const BundleGroupEntity& group) {
  return {{"group_name", group.groupName},
          {"quiet", int32_t{group.quiet ? 1 : 0}},
          {"custom", int32_t{group.isCustom ? 1 : 0}}};
}

}  // namespace kestrin::runtime
