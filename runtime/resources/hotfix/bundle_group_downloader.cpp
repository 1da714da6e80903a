#include "runtime/resources/hotfix/bundle_group_downloader.h"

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

BundleGroupDownloader::BundleGroupDownloader() = default;
BundleGroupDownloader::~BundleGroupDownloader() = default;

void BundleGroupDownloader::Init(Host host) { host_ = std::move(host); }

void BundleGroupDownloader::OnDestroy() {
  RetireTransfer();
  host_ = Host{};
}

std::string BundleGroupDownloader::GetDownloadFilePath(const std::string& fileName) {
  return Path::AB::Persistent::GetFileDownloadFullPath(fileName);
}

void BundleGroupDownloader::StartGroup(std::shared_ptr<BundleGroupEntity> group) {
  if (group_) Stop();
  if (!group) return;
  group_ = std::move(group);
  if (group_->loadIndex >= group_->loadBundles.size()) {
    Info("[BundleGroup]Downloader " + group_->groupName + " finish callback");
    std::shared_ptr<BundleGroupEntity> done = std::move(group_);
    group_ = nullptr;
    InvokeGroupCallback(true, done);
    return;
  }
  TrackFrameworkEvent("BundleGroupDownloadStart", EventProperties(*group_));
  DownloadBundle(group_->loadBundles[group_->loadIndex]);
}

void BundleGroupDownloader::DownloadBundle(BundleInfo bundle) {
  retryPending_ = false;
  failed_.reset();
  current_ = bundle;
  RetireTransfer();
  group_->currentBundleLoadSize = 0;
  Info("[BundleGroup]Downloader.DownloadBundle(" + bundle.name + ") start");
  if (host_.isLoadedBundle && host_.isLoadedBundle(bundle.name)) {
    // Another group or request fetched it meanwhile.
    group_->loadedBundles.push_back(bundle);
    NextBundle();
    return;
  }
  std::string version = host_.version ? host_.version() : std::string();
  uint64_t ticket = ++ticket_;
  // Stored before it starts: it may complete inside Start.
  transfer_ = std::make_unique<BundleDownloader>(Path::AB::Uri::GetAssetFileUri(bundle, version),
                                                 GetDownloadFilePath(bundle.fileName),
                                                 static_cast<int64_t>(bundle.size), [this, ticket](bool ok) {
                                                   if (ticket == ticket_) OnBundleDownload(ok);
                                                 });
  transfer_->Start();
}

void BundleGroupDownloader::OnBundleDownload(bool ok) {
  if (!group_ || !current_) return;
  RetireTransfer();
  BundleInfo bundle = *current_;
  Info(Txt::Format("[BundleGroup]Downloader.OnBundleDownload({0}) {1}", bundle.name, TrueFalse(ok)));
  if (ok) {
    std::string path = GetDownloadFilePath(bundle.fileName);
    std::string digest = MD5Helper::FileMD5(path);
    if (!digest.empty() && digest == bundle.md5) {
      if (SaveBundle(bundle)) {
        group_->loadedBundles.push_back(bundle);
        group_->currentBundleLoadSize = 0;
        NextBundle();
        return;
      }
    } else {
      // A wrong or unreadable file is never kept: the retry starts from zero.
      std::error_code ec;
      if (fs::exists(path, ec)) {
        fs::remove(path, ec);
        if (ec) engine::EngineLog::Error("删除失败: " + path + " " + ec.message());
      }
      engine::EngineLog::Error("文件下载错误: md5对比失败! " + bundle.name + ", " + bundle.fileName);
    }
  }
  failed_ = current_;
  group_->currentBundleLoadSize = 0;
  // Named before the manager hears of it: its answer may stop or replace the group.
  std::string name = group_->groupName;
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
  fs::remove(from, ec);
  if (host_.addLoadedBundle) host_.addLoadedBundle(bundle.name);
  return true;
}

void BundleGroupDownloader::NextBundle() {
  ++group_->loadIndex;
  if (group_->loadIndex < group_->loadBundles.size()) {
    DownloadBundle(group_->loadBundles[group_->loadIndex]);
    return;
  }
  retryPending_ = false;
  std::shared_ptr<BundleGroupEntity> finished = std::move(group_);
  group_ = nullptr;
  failed_.reset();
  current_.reset();
  RetireTransfer();
  TgaProperties properties = EventProperties(*finished);
  InvokeGroupCallback(true, finished);
  TrackFrameworkEvent("BundleGroupDownloadFinish", std::move(properties));
}

void BundleGroupDownloader::Stop() {
  if (current_ && group_) Info("[BundleGroup]Downloader.Stop() " + group_->groupName);
  RetireTransfer();
  ++ticket_;
  group_ = nullptr;
  failed_.reset();
  current_.reset();
  retryPending_ = false;
}

void BundleGroupDownloader::Retry() {
  bool same = failed_ && current_ && failed_->name == current_->name;
  Info(Txt::Format("[BundleGroup]Downloader.Retry() {0}", TrueFalse(same)));
  if (!same) return;
  retryPending_ = true;
  retryTime_ = engine::Engine::Current().time().time();
}

void BundleGroupDownloader::Update() {
  retired_.clear();
  if (retryPending_ && failed_ && group_) {
    double delay = group_->quiet ? kQuietRetryDelaySeconds : kRetryDelaySeconds;
    if (engine::Engine::Current().time().time() - retryTime_ < delay) return;
    if (AnyNetworkReachable()) {
      DownloadBundle(*failed_);
    } else {
      retryPending_ = false;
      OnBundleDownload(false);
    }
    return;
  }
  if (group_ && transfer_) group_->currentBundleLoadSize = transfer_->DownloadedLength();
}

void BundleGroupDownloader::RetireTransfer() {
  if (!transfer_) return;
  transfer_->Stop();
  retired_.push_back(std::move(transfer_));
}

void BundleGroupDownloader::InvokeGroupCallback(bool ok, const std::shared_ptr<BundleGroupEntity>& group) {
  if (!host_.onGroupDownloaded) return;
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
