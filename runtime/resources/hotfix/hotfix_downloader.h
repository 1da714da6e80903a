#pragma once
// The driver of a resource download: takes the bundles of a check result off its waiting
// stack, downloads each through a resumable BundleDownloader, verifies it by MD5 on the
// engine's thread pool, asks for a retry after a failure, and at the end copies the
// download area into the saved bundle root, fires HotfixAllOver and calls back.
//
// Bundles are completed one at a time and in order. So that no frame waits on the
// network, the next few transfers are queued behind the current one on one lane of the
// HTTP client: they run one after another on its worker while the main thread verifies
// and completes the earlier ones. Stop and a failure stop them too, keeping their files
// for a resume, and put their bundles back on the stack in the order they were taken.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "runtime/resources/hotfix/bundle_downloader.h"
#include "runtime/resources/hotfix/hotfix_result_data.h"

namespace kestrin::runtime {

class HotfixManager;

enum class DownloadState : uint8_t { Idle = 0, Processing = 1, AllOver = 2, Error = 3 };

class HotfixDownloader : public engine::Behaviour {
  KESTRIN_OBJECT(HotfixDownloader, engine::Behaviour)

 public:
  using CompleteCallback = std::function<void(std::shared_ptr<HotfixResultData>)>;

  // Bundles queued behind the current one at most.
  static constexpr size_t kPrefetchWindow = 32;

  HotfixDownloader();
  ~HotfixDownloader() override;

  // Takes the result and the callbacks; state Idle. `onCancel` may be empty: the error
  // dialog then offers a retry only. The dialog is the manager's (null: none, logged).
  void Init(std::shared_ptr<HotfixResultData> result, CompleteCallback onComplete, std::function<void()> onCancel,
            HotfixManager* manager);
  // Unless Processing already: Processing, and the downloads go on. Sends "Hotfix_Start"
  // each time, before the first bundle starts. May complete inside the call.
  void StartHotfix();
  // Stops every transfer (no callback follows), keeps their temporary files, puts their
  // bundles back; state Idle; sends "Hotfix_Stop". StartHotfix resumes.
  void Stop();

  DownloadState State() const { return state_; }
  // The result being downloaded; null before Init.
  const HotfixResultData* Result() const { return result_.get(); }
  // Bytes of the completed bundles plus those of the bundles in flight (each at most its size).
  uint64_t DownloadedSize() const;
  // DownloadedSize over the result's TotalSize, in [0, 1]; 1 for an empty result.
  float Progress() const;
  // "42% (1.20MB / 3.00MB)".
  std::string ProgressText() const;

  static void BindLua(engine::lua::State& lua);

 protected:
  void OnDestroy() override;

 private:
  struct Slot;

  void ResumeHotfix();
  void DownloadNext();
  void Fill();
  void StartBundleDownload();
  void OnBundleDownloaded(const std::shared_ptr<Slot>& slot, bool ok);
  void Advance();
  void OnDownloadError(const AssetBundleConfig::BundleInfo& bundle);
  // Stops the transfers in flight and puts their bundles back, the last taken first.
  void ReleaseInFlight();
  void ShowRetryDialog();
  void FinishHotfix();
  void TrackHotfixEvent(const std::string& name) const;

  std::shared_ptr<HotfixResultData> result_;
  DownloadState state_ = DownloadState::Idle;
  CompleteCallback onComplete_;
  std::function<void()> onCancel_;
  HotfixManager* manager_ = nullptr;
  std::deque<std::shared_ptr<Slot>> inFlight_;  // in the order taken; the front is the current bundle
  std::string lane_;
  bool advancing_ = false, again_ = false, finishing_ = false;
  // Work on the thread pool reports back only while the driver lives.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace kestrin::runtime
