#pragma once
// The ad mediation bridge: interstitial, rewarded and rewarded interstitial ads. It keeps
// one ad of each configured format loaded (again after each close, failed loads retried
// after a doubling delay), shows one when the script asks, and reports every load, show,
// reward and revenue to analytics (revenue also to attribution and the script). The SDK's
// events may come on any thread: each only queues its step, and the bridge runs at most
// one queued step per frame on the main thread.

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/core/routine.h"
#include "engine/lua/value.h"
#include "engine/sdk/ad_sdk.h"
#include "runtime/core/analytics/tga_value.h"
#include "runtime/core/components/kestrin_component.h"

namespace kestrin::runtime {

enum class MaxAdType : int32_t { INTER = 0, REWARD = 1, REWARD_INTER = 2 };
const char* MaxAdTypeName(MaxAdType type);

// A loaded ad of a rewarded format, until it is shown.
class LoadedAdRecord {
 public:
  LoadedAdRecord(engine::sdk::AdInfo info, MaxAdType type);
  const engine::sdk::AdInfo& AdInfo() const { return info_; }
  MaxAdType Type() const { return type_; }
  // The revenue the SDK reports; in the launcher's debug mode a random 1..9 drawn at
  // creation, with an engine log line.
  double GetRevenue() const;

 private:
  engine::sdk::AdInfo info_;
  MaxAdType type_;
  double debugRevenue_ = 0;
};

class MAXHelper : public KestrinComponent {
  KESTRIN_OBJECT(MAXHelper, KestrinComponent)

 public:
  static constexpr int kMinRetryDelayMs = 2000;
  static constexpr int kMaxRetryDelayMs = 300000;

  MAXHelper();
  ~MAXHelper() override;

  // Starts the SDK with "AdLogEnable" and "ApplovinSDKKey". The formats are set up on the
  // frame after the SDK reports it is initialised ("InterAdID<store>", "RVAdID<store>",
  // "RvInterAdID<store>"; an empty id leaves that format off). A missing Lua or config
  // component logs Fatal and starts nothing. Not guarded against a second call.
  void Init();
  // The script's five common callbacks, read from the table's fields
  // "uninitializedCallback", "loadingCallback", "loadSuccessCallback" (type, revenue),
  // "revenueCallback" (revenue table) and "displayedCallback"; a missing field unsets it.
  void SetCommonLuaCallback(const engine::lua::Table& callbackTable);
  void SetVerboseLogging(bool state);

  bool IsInterAdReady() { return IsReady(MaxAdType::INTER); }
  bool IsRvAdReady() { return IsReady(MaxAdType::REWARD); }
  bool IsRvInterAdReady() { return IsReady(MaxAdType::REWARD_INTER); }
  // A direct request (false) loads now unless the format is ready or loading, and cancels
  // a pending retry; a retry request (true) waits the next back-off delay, unless one is
  // already waiting.
  void RequestInterAd(bool isFailedToRetry) { Request(MaxAdType::INTER, isFailedToRetry); }
  void RequestRvAd(bool isFailedToRetry) { Request(MaxAdType::REWARD, isFailedToRetry); }
  void RequestRvInterAd(bool isFailedToRetry) { Request(MaxAdType::REWARD_INTER, isFailedToRetry); }
  // Shows the format's ad when it is ready, under the waiting overlay; else calls
  // "loadingCallback" (or "uninitializedCallback" when the format is off). `showData`
  // (may be nil) carries "adSpace" and "callback"(rewarded, type name).
  void ShowInterAd(const engine::lua::Table& showData) { Show(MaxAdType::INTER, showData); }
  void ShowRvAd(const engine::lua::Table& showData) { Show(MaxAdType::REWARD, showData); }
  void ShowRvInterAd(const engine::lua::Table& showData) { Show(MaxAdType::REWARD_INTER, showData); }
  // Shows the rewarded interstitial when its loaded ad pays strictly more than the
  // rewarded ad's (or only it is loaded); else the rewarded ad.
  void PlayAd(const engine::lua::Table& showData);

  // The delay of the format's last scheduled retry (0 after a successful load), and
  // whether a retry is waiting.
  int RetryDelay(MaxAdType type) const { return Of(type).retryDelay; }
  bool HasPendingRetry(MaxAdType type) const { return Of(type).pendingRetry.IsValid(); }
  // SDK steps waiting for the main thread.
  size_t QueuedCount() const;

  // A recording stand-in until another SDK is set. REQUIRES: `sdk` is not null; set
  // before Init.
  engine::sdk::AdSdk& Sdk() const { return *sdk_; }
  void SetSdk(std::shared_ptr<engine::sdk::AdSdk> sdk);

  static void BindLua(engine::lua::State& lua);

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  class Listener;
  struct Format {
    MaxAdType type;
    engine::sdk::AdFormat sdkFormat;
    std::string adUnitId;
    bool loading = false;
    std::optional<LoadedAdRecord> record;
    int retryDelay = 0;
    engine::RoutineHandle pendingRetry;
  };

  Format& Of(MaxAdType type) { return formats_[static_cast<size_t>(type)]; }
  const Format& Of(MaxAdType type) const { return formats_[static_cast<size_t>(type)]; }
  void Enqueue(std::function<void()> action);
  void SetupAdUnits();
  bool HasUnit(MaxAdType type) const;
  bool IsReady(MaxAdType type);
  void Request(MaxAdType type, bool isFailedToRetry);
  void Load(Format& format);
  engine::Routine RetryAfter(MaxAdType type, int waitTime);
  void CancelRetry(Format& format);
  void Show(MaxAdType type, const engine::lua::Table& showData);
  void InvokeShowCallback(MaxAdType type);

  // The queued steps of the SDK's events.
  void OnLoaded(MaxAdType type, const std::string& adUnitId, const engine::sdk::AdInfo& info);
  void OnLoadFailed(MaxAdType type, const std::string& adUnitId, const engine::sdk::AdErrorInfo& error);
  void OnDisplayed(MaxAdType type, const std::string& adUnitId, const engine::sdk::AdInfo& info);
  void OnDisplayFailed(MaxAdType type, const std::string& adUnitId, const engine::sdk::AdErrorInfo& error,
                       const engine::sdk::AdInfo& info);
  void OnHidden(MaxAdType type, const std::string& adUnitId, const engine::sdk::AdInfo& info);
  void OnReward(MaxAdType type, const std::string& adUnitId, const engine::sdk::AdReward& reward,
                const engine::sdk::AdInfo& info);

  // Analytics.
  void Track(const std::string& eventName, TgaProperties properties);
  int32_t AdLocation() const;
  void TrackAdRevenue(MaxAdType type, const engine::sdk::AdInfo& info);

  std::array<Format, 3> formats_;
  mutable std::mutex queueLock_;
  std::deque<std::function<void()>> queue_;
  bool rewardFlag_ = false;
  engine::lua::Table showData_;
  engine::lua::Function uninitializedCallback_, loadingCallback_, loadSuccessCallback_, revenueCallback_,
      displayedCallback_;
  std::shared_ptr<engine::sdk::AdSdk> sdk_;
  std::unique_ptr<Listener> listener_;
  bool started_ = false;
};

// The revenue as analytics and attribution take it: rounded to 15 significant digits,
// a plain decimal without exponent or trailing zeros ("0.000015").
std::string RevenueText(double revenue);

}  // namespace kestrin::runtime
