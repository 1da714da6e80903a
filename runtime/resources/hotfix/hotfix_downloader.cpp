/*
 * Drives one update from the waiting stack to the saved bundle root. A start or a retry enters
 * DownloadNext, which settles finished bundles at the front of the queue, fills the window behind
 * them and repeats while callbacks ask for it. A finished transfer goes to the thread pool for its
 * digest and returns through a posted call. A failure puts the bundles in flight back and opens
 * the retry dialog. Once the result is complete, the files are copied on the pool and the
 * completion callback runs. Init must come first, as nothing is downloaded without a result.
 */
#include "runtime/resources/hotfix/hotfix_downloader.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <system_error>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/io/files.h"
#include "engine/lua/lua.h"
#include "runtime/core/analytics/framework_events.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/crypto/md5_helper.h"
#include "runtime/core/events/event_component.h"
#include "runtime/core/log/log.h"
#include "runtime/core/log/txt.h"
#include "runtime/resources/hotfix/hotfix_manager.h"
#include "runtime/resources/paths/path.h"

namespace kestrin::runtime {
namespace {

namespace fs = std::filesystem;

// Copies every file of the download area into the saved bundle root, each replacing its
// target whole. Runs on the thread pool; returns the failures, one line each.
std::string CopyAreaToBundleRoot(const std::vector<std::pair<std::string, std::string>>& files) {
  std::string failures;
  for (const auto& [from, to] : files) {
    std::string error;
    // A failed copy does not end the loop, so one pass reports every failure.
    if (!engine::files::CopyFileAtomic(from, to, &error)) failures += error + "\n";
  }
  return failures;
}

}  // namespace

// One bundle in flight. Its stage goes from Transferring to Verifying to Verified, or from
// Transferring to Failed. Advance takes settled slots from the front only, so a later bundle that
// is ready early waits its turn.
struct HotfixDownloader::Slot {
  enum class Stage { Transferring, Verifying, Verified, Failed };
  AssetBundleConfig::BundleInfo bundle;
  std::string path;
  std::unique_ptr<BundleDownloader> downloader;
  Stage stage = Stage::Transferring;
  // Empty until the pool has answered; an empty digest in the Verified stage counts as a mismatch.
  std::string digest;
  bool dropped = false;  // stopped: late callbacks and digests are ignored
};

const engine::TypeInfo& HotfixDownloader::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<HotfixDownloader>("Kestrin.Runtime.HotfixDownloader");
  return type;
}

HotfixDownloader::HotfixDownloader() {
  static std::atomic<uint64_t> next{0};
  // Each driver gets a lane of its own, "hotfix-0", then "hotfix-1", so the transfers of two
  // drivers do not queue behind each other.
  lane_ = "hotfix-" + std::to_string(next++);
}

HotfixDownloader::~HotfixDownloader() {
  for (auto& slot : inFlight_) slot->dropped = true;
}

// Each slot is marked before its transfer is stopped, so a callback that still arrives is ignored.
// The bundles are not put back here, unlike in ReleaseInFlight, since the driver will not go on.
void HotfixDownloader::OnDestroy() {
  for (auto& slot : inFlight_) {
    slot->dropped = true;
    if (slot->downloader) slot->downloader->Stop();
  }
}

void HotfixDownloader::Init(std::shared_ptr<HotfixResultData> result, CompleteCallback onComplete,
                            std::function<void()> onCancel, HotfixManager* manager) {
  result_ = std::move(result);
  onComplete_ = std::move(onComplete);
  onCancel_ = std::move(onCancel);
  manager_ = manager;
  state_ = DownloadState::Idle;
}

void HotfixDownloader::StartHotfix() {
  TrackHotfixEvent("Hotfix_Start");
  if (state_ == DownloadState::Processing) return;
  state_ = DownloadState::Processing;
  DownloadNext();
}

// The way back in from the retry dialog: StartHotfix without its event, so a retry does not count
// as another start. After a failed copy nothing is left to download, and DownloadNext goes
// straight to FinishHotfix again.
void HotfixDownloader::ResumeHotfix() {
  if (state_ == DownloadState::Processing) return;
  state_ = DownloadState::Processing;
  DownloadNext();
}

void HotfixDownloader::Stop() {
  ReleaseInFlight();
  state_ = DownloadState::Idle;
  TrackHotfixEvent("Hotfix_Stop");
}

void HotfixDownloader::ReleaseInFlight() {
  // Released before aborting, so no callback follows; the last taken goes back first,
  // which leaves the stack as it was before they were taken.
  std::deque<std::shared_ptr<Slot>> slots;
  // Emptied up front, so code that runs during the loop finds no slot to work on.
  slots.swap(inFlight_);
  // With A, B and C in flight, C goes back first and A last, so A is on top of the stack again.
  for (auto it = slots.rbegin(); it != slots.rend(); ++it) {
    Slot& slot = **it;
    slot.dropped = true;
    if (slot.downloader) slot.downloader->Stop();
    if (result_) result_->DownloadFileError(slot.bundle);
  }
}

void HotfixDownloader::DownloadNext() {
  if (!result_) return;
  // Loops rather than recursing: a download may complete inside its Start.
  if (advancing_) {
    // The outer call's loop sees this flag after Fill and makes another round, so Advance does not
    // run inside itself.
    again_ = true;
    return;
  }
  advancing_ = true;
  do {
    // Cleared before the work, so a request made during this round is not lost.
    again_ = false;
    Advance();
    // A failed bundle has set Error inside Advance; filling now would start transfers behind the
    // retry dialog.
    if (state_ != DownloadState::Processing) break;
    if (inFlight_.empty() && result_->IsCompleted()) {
      FinishHotfix();
      break;
    }
    Fill();
  } while (again_);
  advancing_ = false;
}

void HotfixDownloader::Fill() {
  // The `<=` leaves room for the current bundle on top of the window: a start is allowed with 32
  // slots held, so at most 33 are in flight.
  while (state_ == DownloadState::Processing && result_->WaitingCount() > 0 && inFlight_.size() <= kPrefetchWindow)
    StartBundleDownload();
}

void HotfixDownloader::StartBundleDownload() {
  std::optional<AssetBundleConfig::BundleInfo> next = result_->NextDownloadFile();
  if (!next) return;
  auto slot = std::make_shared<Slot>();
  slot->bundle = std::move(*next);
  slot->path = Path::AB::Persistent::GetFileDownloadFullPath(slot->bundle.fileName);
  std::string version = result_->serverCfg ? result_->serverCfg->version() : std::string();
  std::string url = Path::AB::Uri::GetAssetFileUri(slot->bundle, version);
  // The slot owns the downloader and the downloader owns the callback, so a shared pointer in the
  // callback would close a cycle and keep the slot alive.
  std::weak_ptr<Slot> weak = slot;
  // Stored before it starts: it may call back inside Start.
  slot->downloader = std::make_unique<BundleDownloader>(url, slot->path, static_cast<int64_t>(slot->bundle.size),
                                                        [this, weak](bool ok) {
                                                          if (auto s = weak.lock()) OnBundleDownloaded(s, ok);
                                                        });
  slot->downloader->SetLane(lane_);
  // Queued before Start: if the transfer ends inside that call, the next round of DownloadNext
  // must find the slot here.
  inFlight_.push_back(slot);
  slot->downloader->Start();
}

// Settles the transfer of one bundle. The slot stays in the queue either way; Advance decides what
// becomes of it when it reaches the front.
void HotfixDownloader::OnBundleDownloaded(const std::shared_ptr<Slot>& slot, bool ok) {
  if (slot->dropped) return;
  if (!ok) {
    // A failure behind the front is only noted here, so earlier bundles that are still being
    // checked can be completed first.
    slot->stage = Slot::Stage::Failed;
    DownloadNext();
    return;
  }
  slot->stage = Slot::Stage::Verifying;
  // The digest of a whole bundle is never taken in a frame.
  engine::Engine& engine = engine::Engine::Current();
  std::weak_ptr<Slot> weak = slot;
  // The pool job works on its own copy of the path and touches neither the slot nor the driver.
  // `this` is used only in the posted call, after `alive` has been tested.
  engine.threadPool().Submit([&engine, weak, path = slot->path, alive = std::weak_ptr<int>(alive_), this] {
    std::string digest = MD5Helper::FileMD5(path);
    // Its way to the disk starts now, while later bundles download, so that the
    // switch-in's flush has little left to wait for.
    if (!digest.empty()) engine::files::StartFlush(path);
    engine.Post([weak, digest = std::move(digest), alive, this] {
      auto s = weak.lock();
      // The digest is out of date if the slot is gone, if it was stopped meanwhile, or if the
      // driver has died.
      if (!s || s->dropped || alive.expired()) return;
      s->digest = digest;
      s->stage = Slot::Stage::Verified;
      DownloadNext();
    });
  });
}

// Completes settled bundles from the front and returns at the first that is still transferring or
// being verified. With A verifying and B verified, neither is completed until A's digest arrives.
void HotfixDownloader::Advance() {
  while (!inFlight_.empty() && state_ == DownloadState::Processing) {
    std::shared_ptr<Slot> slot = inFlight_.front();
    if (slot->stage == Slot::Stage::Transferring || slot->stage == Slot::Stage::Verifying) return;
    // Taken out before any error handling, because ReleaseInFlight would otherwise put this bundle
    // back and OnDownloadError would do so a second time.
    inFlight_.pop_front();
    slot->downloader.reset();
    // The test for an empty digest keeps an unreadable file from matching an entry whose md5 is
    // empty too.
    if (slot->stage == Slot::Stage::Verified && !slot->digest.empty() && slot->digest == slot->bundle.md5) {
      result_->CompleteDownloadFile(slot->bundle);
      continue;
    }
    // Only a file whose transfer succeeded but whose digest is wrong gets deleted. After a failed
    // transfer the partial file stays, so that the retry can resume it.
    if (slot->stage == Slot::Stage::Verified) {
      // A wrong or unreadable file is never trusted: it goes, and the retry starts from zero.
      std::error_code ec;
      if (!slot->path.empty() && fs::exists(slot->path, ec)) {
        fs::remove(slot->path, ec);
        if (ec) engine::EngineLog::Error("删除失败: " + slot->path + " " + ec.message());
      }
      engine::EngineLog::Error("文件下载错误: md5对比失败! " + slot->bundle.name + ", " + slot->bundle.fileName);
    }
    OnDownloadError(slot->bundle);
    return;
  }
}

void HotfixDownloader::OnDownloadError(const AssetBundleConfig::BundleInfo& bundle) {
  state_ = DownloadState::Error;
  // The later bundles go back before the failed one, which therefore ends on top of the stack and
  // is the first to be retried.
  ReleaseInFlight();
  result_->DownloadFileError(bundle);
  Log::Warning("Bundle下载失败:" + bundle.name + ", " + bundle.fileName);
  ShowRetryDialog();
  TrackHotfixEvent("Hotfix_Error");
}

// The dialog may outlive this driver, so the retry tests `alive` before it touches anything.
// `onCancel_` is copied rather than moved, because a later failure opens the dialog with it again.
void HotfixDownloader::ShowRetryDialog() {
  auto retry = [alive = std::weak_ptr<int>(alive_), this] {
    if (!alive.expired()) ResumeHotfix();
  };
  if (manager_)
    manager_->ShowErrorUI(onCancel_, retry);
  else
    Log::Error("UIHotfix 界面打开失败。");
}

// Lists the area's files on the calling thread, copies them on the pool and finishes in a posted
// call. The area stays whole until the copy has succeeded, so a retry can run all of this again.
void HotfixDownloader::FinishHotfix() {
  // A second call while the copy runs would start it twice; a failed copy clears the flag so that
  // the retry gets through.
  if (finishing_) return;
  finishing_ = true;
  const std::string area = Path::AB::Persistent::GetDownloadRootPath();
  std::vector<std::pair<std::string, std::string>> copies;
  std::error_code ec;
  fs::create_directories(Path::AB::Persistent::GetRootDirectoryFullPath(), ec);
  if (fs::exists(area, ec))
    for (const auto& entry : fs::recursive_directory_iterator(area, ec)) {
      if (!entry.is_regular_file()) continue;
      // The path below the area, with forward slashes, is what the bundle root is asked for:
      // `<area>/x/y` gives "x/y", so subfolders are kept.
      std::string relative = fs::relative(entry.path(), area).generic_string();
      // The marker names the area's version; it is no bundle.
      if (relative == HotfixManager::DOWNLOAD_VERSION_FILE) continue;
      std::string target = Path::AB::Persistent::GetFileFullPath(relative);
      if (!target.empty()) copies.emplace_back(entry.path().string(), target);
    }
  // Copied off the main thread: a large update must not hold a frame.
  engine::Engine& engine = engine::Engine::Current();
  auto alive = std::weak_ptr<int>(alive_);
  engine.threadPool().Submit([&engine, area, copies = std::move(copies), alive, this] {
    std::string failures = CopyAreaToBundleRoot(copies);
    engine.Post([alive, area, failures, this] {
      // With the driver gone, no completion callback runs and the area is left in place for a
      // later start.
      if (alive.expired()) return;
      if (!failures.empty()) {
        Log::Error("Bundle移动失败: " + failures);
        finishing_ = false;
        state_ = DownloadState::Error;
        ShowRetryDialog();
        TrackHotfixEvent("Hotfix_Error");
        return;
      }
      if (auto* events = KestrinComponentsGroup::Find<EventComponent>())
        events->Fire(engine::lua::Value(), EventCmd::HotfixAllOver, std::nullopt);
      // Moved to a local, so the function stays alive while it runs even if it calls Init and
      // replaces the member.
      if (CompleteCallback complete = std::move(onComplete_)) complete(result_);
      // Only now: until the new configuration is saved, the area lets a restart finish
      // the same update without a request.
      std::error_code removeError;
      fs::remove_all(area, removeError);
      if (removeError) engine::EngineLog::Error("删除失败: " + area + " " + removeError.message());
      TrackHotfixEvent("Hotfix_Finish");
    });
  });
}

uint64_t HotfixDownloader::DownloadedSize() const {
  if (!result_) return 0;
  uint64_t size = result_->DownloadedSize();
  for (const auto& slot : inFlight_) {
    // A bundle past its transfer counts in full while it waits for its digest, so the figure does
    // not dip. With 3 MB completed, 2 MB of a 5 MB bundle received and a 1 MB bundle being
    // verified, the sum is 6 MB.
    uint64_t bytes = slot->stage == Slot::Stage::Transferring && slot->downloader ? slot->downloader->DownloadedLength()
                                                                                  : slot->bundle.size;
    size += std::min(bytes, slot->bundle.size);
  }
  return size;
}

float HotfixDownloader::Progress() const {
  if (!result_ || result_->TotalSize() == 0) return 1.0f;
  // Both sizes become floats before the division; as integers the quotient would be 0 until the
  // very end.
  return std::min(1.0f, static_cast<float>(DownloadedSize()) / static_cast<float>(result_->TotalSize()));
}

std::string HotfixDownloader::ProgressText() const {
  // Sizes are shown in units of 1048576 bytes: 1572864 of 3145728 bytes reads as 50%, 1.50MB and
  // 3.00MB.
  constexpr float kMB = 1024.0f * 1024.0f;
  float total = result_ ? static_cast<float>(result_->TotalSize()) : 0.0f;
  return Txt::Format("{0:N0}% ({1:N2}MB / {2:N2}MB)", Progress() * 100.0f, static_cast<float>(DownloadedSize()) / kMB,
                     total / kMB);
}

// The position is worked out from the two versions. A group download built by GetDownloadBundles
// has the same configuration on both sides and is sent as "EnterMap"; an update to another version
// is sent as "StartGame".
void HotfixDownloader::TrackHotfixEvent(const std::string& name) const {
  if (!result_) return;
  std::string resourceVersion = result_->localCfg ? result_->localCfg->version() : "";
  std::string hotfixVersion = result_->serverCfg ? result_->serverCfg->version() : "";
  TrackFrameworkEvent(name, {{"resourceVersion", resourceVersion},
                             {"hotfixVersion", hotfixVersion},
                             {"quietDownload", int32_t{0}},
                             {"hotfixPosition", resourceVersion != hotfixVersion ? "StartGame" : "EnterMap"}});
}

void HotfixDownloader::BindLua(engine::lua::State& lua) {
  using D = HotfixDownloader;
  // The state reaches scripts as the enum's number, for example 1 for Processing, so renumbering
  // DownloadState changes what they see.
  engine::lua::Class<D>(lua, "Kestrin.Runtime.HotfixDownloader")
      .Base<engine::Behaviour>()
      .Method("StartHotfix", &D::StartHotfix)
      .Method("Stop", &D::Stop)
      .Property("State", [](D& d) { return static_cast<int>(d.State()); })
      .Property("DownloadedSize", &D::DownloadedSize)
      .Property("Progress", &D::Progress)
      .Property("ProgressText", &D::ProgressText);
}

}  // namespace kestrin::runtime
