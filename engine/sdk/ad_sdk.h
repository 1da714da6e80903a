#pragma once
// The ad mediation SDK as the platform offers it: started with a key, it loads and shows
// full-screen ads of three formats by ad unit id and reports every step through events
// that may arrive on any thread. AdSdkStandIn answers as it is told, on a worker thread,
// and records every call.

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace kestrin::engine::sdk {

// In the order of the ad bridge's types, which it relies on.
enum class AdFormat { Interstitial = 0, Rewarded = 1, RewardedInterstitial = 2 };

struct AdInfo {
  std::string adUnitIdentifier;
  std::string networkName;
  std::optional<std::string> networkPlacement;  // nullopt: the network gave none
  std::string placement;
  double revenue = 0;
  std::string ToString() const;
};

struct AdErrorInfo {
  int code = 0;
  std::string message;
  std::string ToString() const;
};

struct AdReward {
  std::string label;
  int amount = 0;
  std::string ToString() const;
};

struct AdSdkConfiguration {
  std::string countryCode;
};

// The SDK's events. Called on any thread.
class AdListener {
 public:
  virtual ~AdListener() = default;
  virtual void OnSdkInitialized(const AdSdkConfiguration& configuration) = 0;
  virtual void OnAdLoaded(AdFormat format, const std::string& adUnitId, const AdInfo& info) = 0;
  virtual void OnAdLoadFailed(AdFormat format, const std::string& adUnitId, const AdErrorInfo& error) = 0;
  virtual void OnAdDisplayed(AdFormat format, const std::string& adUnitId, const AdInfo& info) = 0;
  virtual void OnAdDisplayFailed(AdFormat format, const std::string& adUnitId, const AdErrorInfo& error,
                                 const AdInfo& info) = 0;
  virtual void OnAdClicked(AdFormat format, const std::string& adUnitId, const AdInfo& info) = 0;
  virtual void OnAdReceivedReward(AdFormat format, const std::string& adUnitId, const AdReward& reward,
                                  const AdInfo& info) = 0;
  virtual void OnAdHidden(AdFormat format, const std::string& adUnitId, const AdInfo& info) = 0;
  virtual void OnAdRevenuePaid(AdFormat format, const std::string& adUnitId, const AdInfo& info) = 0;
};

class AdSdk {
 public:
  virtual ~AdSdk() = default;

  // The listener hears the initialised event and the events of the subscribed formats;
  // null removes it. It must outlive its registration.
  virtual void SetListener(AdListener* listener) = 0;
  // Events of `format` reach the listener only while it is subscribed.
  virtual void Subscribe(AdFormat format, bool subscribed) = 0;
  virtual void SetVerboseLogging(bool enabled) = 0;
  virtual void SetSdkKey(const std::string& sdkKey) = 0;
  virtual void InitializeSdk() = 0;
  virtual void SetCreativeDebuggerEnabled(bool enabled) = 0;
  virtual void ShowMediationDebugger() = 0;
  virtual bool IsReady(AdFormat format, const std::string& adUnitId) = 0;
  virtual void Load(AdFormat format, const std::string& adUnitId) = 0;
  virtual void Show(AdFormat format, const std::string& adUnitId) = 0;
  virtual AdSdkConfiguration GetSdkConfiguration() = 0;
};

// By default the SDK initialises, every load succeeds on network "StandInNetwork" with
// revenue 0.000015, and a show is displayed, paid, rewarded (rewarded formats) and hidden.
// Each answer is given on a worker thread before the call that asked for it returns, one
// answer at a time, so a test sees it queued without waiting.
class AdSdkStandIn : public AdSdk {
 public:
  void SetListener(AdListener* listener) override;
  void Subscribe(AdFormat format, bool subscribed) override;
  void SetVerboseLogging(bool enabled) override;
  void SetSdkKey(const std::string& sdkKey) override;
  void InitializeSdk() override;
  void SetCreativeDebuggerEnabled(bool enabled) override;
  void ShowMediationDebugger() override;
  bool IsReady(AdFormat format, const std::string& adUnitId) override;
  void Load(AdFormat format, const std::string& adUnitId) override;
  void Show(AdFormat format, const std::string& adUnitId) override;
  AdSdkConfiguration GetSdkConfiguration() override;

  // ---- what it answers ----
  // The next loads of `format` fail with `errorCode` (0: they succeed).
  void SetLoadError(AdFormat format, int errorCode);
  void SetLoadRevenue(AdFormat format, double revenue);
  void SetNetworkPlacement(std::optional<std::string> placement);
  // The next shows of `format` fail to display with `errorCode` (0: they display).
  void SetDisplayError(AdFormat format, int errorCode);
  // Whether a shown rewarded ad grants its reward before it closes.
  void SetRewards(bool rewards);
  // Raises an event as the SDK would, on a worker thread.
  void Raise(std::function<void(AdListener&)> event);

  // Every call in order, one line each, as "Load(REWARD, rv-unit)"; the key is not shown.
  std::vector<std::string> Calls() const;
  void ClearCalls();

 private:
  void Record(std::string call);

  mutable std::mutex mutex_;
  AdListener* listener_ = nullptr;
  std::map<AdFormat, bool> subscribed_;
  std::map<AdFormat, int> loadErrors_;
  std::map<AdFormat, int> displayErrors_;
  std::map<AdFormat, double> revenues_;
  std::map<std::pair<AdFormat, std::string>, bool> ready_;
  std::optional<std::string> networkPlacement_ = "stand-in-placement";
  bool rewards_ = true;
  std::vector<std::string> calls_;
};

// The format's name in the SDK's calls: "INTER", "REWARD", "REWARD_INTER".
const char* AdFormatName(AdFormat format);

}  // namespace kestrin::engine::sdk
