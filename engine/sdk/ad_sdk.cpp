/*
 * Answers ad calls from settings held in memory and logs them as text. Load and Show log the call,
 * copy the settings for the format under mutex_, release it, then hand a lambda to Raise, which
 * runs it on a worker thread under the same mutex and waits for it to end. Load can mark a format
 * and unit pair ready, a successful Show clears the mark, and IsReady reads it. The mutex is not
 * recursive, so code that holds it, listener callbacks included, must not call a method that takes
 * it.
 */
#include "engine/sdk/ad_sdk.h"

namespace kestrin::engine::sdk {

const char* AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial:
      return "INTER";
    case AdFormat::Rewarded:
      return "REWARD";
    case AdFormat::RewardedInterstitial:
      return "REWARD_INTER";
  }
  return "UNKNOWN";
}

std::string AdInfo::ToString() const {
  return "[AdUnitIdentifier: " + adUnitIdentifier + ", NetworkName: " + networkName + ", Placement: " + placement + "]";
}

std::string AdErrorInfo::ToString() const { return "[Code: " + std::to_string(code) + ", Message: " + message + "]"; }

std::string AdReward::ToString() const { return "[Label: " + label + ", Amount: " + std::to_string(amount) + "]"; }

void AdSdkStandIn::SetListener(AdListener* listener) {
  // Under the lock: an answer being given finishes before its listener may go.
  std::lock_guard lock(mutex_);
  listener_ = listener;
}

void AdSdkStandIn::Subscribe(AdFormat format, bool subscribed) {
  // Record takes mutex_ itself, so it has to finish before the lock below, or the thread would
  // block on itself.
  Record(std::string(subscribed ? "Subscribe(" : "Unsubscribe(") + AdFormatName(format) + ")");
  std::lock_guard lock(mutex_);
  subscribed_[format] = subscribed;
}

void AdSdkStandIn::SetVerboseLogging(bool enabled) {
  Record(std::string("SetVerboseLogging(") + (enabled ? "true" : "false") + ")");
}

void AdSdkStandIn::SetSdkKey(const std::string&) { Record("SetSdkKey"); }

void AdSdkStandIn::InitializeSdk() {
  Record("InitializeSdk");
  Raise([](AdListener& listener) { listener.OnSdkInitialized({"US"}); });
}

void AdSdkStandIn::SetCreativeDebuggerEnabled(bool enabled) {
  Record(std::string("SetCreativeDebuggerEnabled(") + (enabled ? "true" : "false") + ")");
}

void AdSdkStandIn::ShowMediationDebugger() { Record("ShowMediationDebugger"); }

bool AdSdkStandIn::IsReady(AdFormat format, const std::string& adUnitId) {
  std::lock_guard lock(mutex_);
  // find, unlike [], adds no entry for a unit that was never loaded; such a unit is not ready.
  auto it = ready_.find({format, adUnitId});
  return it != ready_.end() && it->second;
}

void AdSdkStandIn::Load(AdFormat format, const std::string& adUnitId) {
  Record(std::string("Load(") + AdFormatName(format) + ", " + adUnitId + ")");
  int error;
  AdInfo info;
  {
    std::lock_guard lock(mutex_);
    // A format with no error set gets 0 from [], which means success.
    error = loadErrors_[format];
    // contains tells an unset revenue from one set to 0: unset gives 0.000015,
    // SetLoadRevenue(format, 0) gives 0.
    info = {adUnitId, "StandInNetwork", networkPlacement_, "stand-in",
            revenues_.contains(format) ? revenues_[format] : 0.000015};
  }
  Raise([this, format, adUnitId, error, info](AdListener& listener) {
    // Subscription is read when the answer is given. While unsubscribed, or with no listener, a
    // load leaves ready_ as it was and sends no event.
    if (!subscribed_[format]) return;
    if (error != 0) return listener.OnAdLoadFailed(format, adUnitId, {error, "stand-in load failure"});
    ready_[{format, adUnitId}] = true;
    listener.OnAdLoaded(format, adUnitId, info);
  });
}

void AdSdkStandIn::Show(AdFormat format, const std::string& adUnitId) {
  Record(std::string("Show(") + AdFormatName(format) + ", " + adUnitId + ")");
  int error;
  bool rewards;
  AdInfo info;
  {
    std::lock_guard lock(mutex_);
    error = displayErrors_[format];
    rewards = rewards_ && format != AdFormat::Interstitial;
    info = {adUnitId, "StandInNetwork", networkPlacement_, "stand-in",
            revenues_.contains(format) ? revenues_[format] : 0.000015};
    // A displayed ad is used up, so the unit needs another Load; after a display error it keeps
    // the state it had.
    if (error == 0) ready_[{format, adUnitId}] = false;
  }
  Raise([this, format, adUnitId, error, rewards, info](AdListener& listener) {
    if (!subscribed_[format]) return;
    if (error != 0) return listener.OnAdDisplayFailed(format, adUnitId, {error, "stand-in display failure"}, info);
    // The reward, if granted, comes before OnAdHidden, so a listener knows by then whether it was
    // earned. A show raises no click; that takes a call to Raise.
    listener.OnAdDisplayed(format, adUnitId, info);
    listener.OnAdRevenuePaid(format, adUnitId, info);
    if (rewards) listener.OnAdReceivedReward(format, adUnitId, {"coin", 1}, info);
    listener.OnAdHidden(format, adUnitId, info);
  });
}

// Takes no lock, so a listener may call it from within an event.
AdSdkConfiguration AdSdkStandIn::GetSdkConfiguration() { return {"US"}; }

void AdSdkStandIn::SetLoadError(AdFormat format, int errorCode) {
  std::lock_guard lock(mutex_);
  loadErrors_[format] = errorCode;
}

void AdSdkStandIn::SetLoadRevenue(AdFormat format, double revenue) {
  std::lock_guard lock(mutex_);
  revenues_[format] = revenue;
}

void AdSdkStandIn::SetNetworkPlacement(std::optional<std::string> placement) {
  std::lock_guard lock(mutex_);
  networkPlacement_ = std::move(placement);
}

void AdSdkStandIn::SetDisplayError(AdFormat format, int errorCode) {
  std::lock_guard lock(mutex_);
  displayErrors_[format] = errorCode;
}

void AdSdkStandIn::SetRewards(bool rewards) {
  std::lock_guard lock(mutex_);
  rewards_ = rewards;
}

// The caller must not hold mutex_: the worker needs it, and join would then wait forever.
void AdSdkStandIn::Raise(std::function<void(AdListener&)> event) {
  std::thread answer([this, event = std::move(event)] {
    // The event runs under the lock: the listener cannot go while it hears it, and the
    // answers of one SDK reach it one at a time, in the order they were asked for.
    std::lock_guard lock(mutex_);
    if (listener_) event(*listener_);
  });
  // Answers are given in order: each waits for the one before.
  answer.join();
}

std::vector<std::string> AdSdkStandIn::Calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

void AdSdkStandIn::ClearCalls() {
  std::lock_guard lock(mutex_);
  calls_.clear();
}

void AdSdkStandIn::Record(std::string call) {
  std::lock_guard lock(mutex_);
  calls_.push_back(std::move(call));
}

}  // namespace kestrin::engine::sdk
