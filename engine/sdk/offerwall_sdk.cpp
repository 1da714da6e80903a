/*
 * Simulates an offerwall service: placements, a connection flag and a currency balance, all
 * guarded by one mutex. Calls are logged at once, while their outcome is posted by Answer to the
 * main thread and handed to the listener registered by then. Presets and balances are copied when
 * the call is made. Connection and placement flags change inside the posted event, just before the
 * listener hears of it, so without a listener they stay as they were.
 */
#include "engine/sdk/offerwall_sdk.h"

#include "engine/core/main_thread.h"

namespace kestrin::engine::sdk {

void OfferwallSdkStandIn::SetListener(OfferwallListener* listener) {
  std::lock_guard lock(mutex_);
  listener_ = listener;
  // Appended directly, since Record would lock mutex_ a second time and deadlock.
  calls_.push_back(listener ? "SetListener(set)" : "SetListener(null)");
}

// The key is left unnamed: it is neither checked nor logged.
void OfferwallSdkStandIn::Connect(const std::string&) {
  Record("Connect");
  bool succeeds;
  {
    std::lock_guard lock(mutex_);
    succeeds = connectSucceeds_;
  }
  Answer([this, succeeds](OfferwallListener& listener) {
    {
      std::lock_guard lock(mutex_);
      // Set before the event, so IsConnected already agrees with what the listener is told. A
      // failed attempt also ends an earlier connection.
      connected_ = succeeds;
    }
    if (succeeds)
      listener.OnConnectSuccess();
    else
      listener.OnConnectFailure();
  });
}

bool OfferwallSdkStandIn::IsConnected() const {
  std::lock_guard lock(mutex_);
  return connected_;
}

bool OfferwallSdkStandIn::CreatePlacement(const std::string& name) {
  Record("CreatePlacement(" + name + ")");
  std::lock_guard lock(mutex_);
  if (!connected_) return false;
  // try_emplace leaves a known placement as it is, so creating it again does not lose content that
  // is already ready.
  placements_.try_emplace(name);
  return true;
}

bool OfferwallSdkStandIn::HasPlacement(const std::string& name) const {
  std::lock_guard lock(mutex_);
  return placements_.contains(name);
}

bool OfferwallSdkStandIn::IsContentAvailable(const std::string& name) const {
  std::lock_guard lock(mutex_);
  auto it = placements_.find(name);
  return it != placements_.end() && it->second.available;
}

bool OfferwallSdkStandIn::IsContentReady(const std::string& name) const {
  std::lock_guard lock(mutex_);
  auto it = placements_.find(name);
  return it != placements_.end() && it->second.ready;
}

void OfferwallSdkStandIn::RequestContent(const std::string& name) {
  Record("RequestContent(" + name + ")");
  std::string error;
  {
    std::lock_guard lock(mutex_);
    error = requestError_;
  }
  Answer([this, name, error](OfferwallListener& listener) {
    // A failed request leaves the placement's flags alone, so content from an earlier request
    // stays ready.
    if (!error.empty()) return listener.OnRequestFailure(name, error);
    {
      std::lock_guard lock(mutex_);
      // Also adds a placement that CreatePlacement never made. Both flags are set before either
      // event, so a handler of OnRequestSuccess already finds the content ready.
      placements_[name] = {true, true};
    }
    listener.OnRequestSuccess(name);
    listener.OnContentReady(name);
  });
}

void OfferwallSdkStandIn::ShowContent(const std::string& name) {
  Record("ShowContent(" + name + ")");
  Answer([this, name](OfferwallListener& listener) {
    {
      std::lock_guard lock(mutex_);
      // Showing uses the content up: by the time of OnContentShow it is no longer ready, and
      // another RequestContent is needed to make it so.
      placements_[name] = {false, false};
    }
    listener.OnContentShow(name);
  });
}

void OfferwallSdkStandIn::Dismiss(const std::string& placement) {
  // Changes no flags and is not logged, as it stands for the player's act and not for a call by
  // the game.
  Answer([placement](OfferwallListener& listener) { listener.OnContentDismiss(placement); });
}

void OfferwallSdkStandIn::ActionRequestCompleted(const std::string& requestId) {
  Record("ActionRequestCompleted(" + requestId + ")");
}

void OfferwallSdkStandIn::GetCurrencyBalance() {
  Record("GetCurrencyBalance");
  std::string name;
  int balance = 0;
  {
    std::lock_guard lock(mutex_);
    name = currencyName_;
    balance = balance_;
  }
  Answer([name, balance](OfferwallListener& listener) { listener.OnGetCurrencyBalanceResponse(name, balance); });
}

void OfferwallSdkStandIn::SpendCurrency(int amount) {
  Record("SpendCurrency(" + std::to_string(amount) + ")");
  std::string error, name;
  int balance = 0;
  {
    std::lock_guard lock(mutex_);
    error = spendError_;
    // The balance moves now, not when the answer arrives. From 20, two spends of 5 in a row answer
    // 15 and 10, even if both answers are delivered later. With a preset error it stays unchanged.
    if (error.empty()) balance_ -= amount;
    name = currencyName_;
    balance = balance_;
  }
  Answer([error, name, balance](OfferwallListener& listener) {
    if (error.empty())
      listener.OnSpendCurrencyResponse(name, balance);
    else
      listener.OnSpendCurrencyFailure(error);
  });
}

void OfferwallSdkStandIn::AwardCurrency(int amount) {
  Record("AwardCurrency(" + std::to_string(amount) + ")");
  std::string name;
  int balance = 0;
  {
    std::lock_guard lock(mutex_);
    balance_ += amount;
    name = currencyName_;
    balance = balance_;
  }
  Answer([name, balance](OfferwallListener& listener) { listener.OnAwardCurrencyResponse(name, balance); });
}

void OfferwallSdkStandIn::ShowDefaultEarnedCurrencyAlert() { Record("ShowDefaultEarnedCurrencyAlert"); }

void OfferwallSdkStandIn::SetConnectSucceeds(bool succeeds) {
  std::lock_guard lock(mutex_);
  connectSucceeds_ = succeeds;
}

void OfferwallSdkStandIn::SetRequestError(std::string error) {
  std::lock_guard lock(mutex_);
  requestError_ = std::move(error);
}

void OfferwallSdkStandIn::SetBalance(std::string currencyName, int balance) {
  std::lock_guard lock(mutex_);
  currencyName_ = std::move(currencyName);
  balance_ = balance;
}

void OfferwallSdkStandIn::SetSpendError(std::string error) {
  std::lock_guard lock(mutex_);
  spendError_ = std::move(error);
}

std::vector<std::string> OfferwallSdkStandIn::Calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

bool OfferwallSdkStandIn::HasListener() const {
  std::lock_guard lock(mutex_);
  return listener_ != nullptr;
}

void OfferwallSdkStandIn::Record(std::string call) {
  std::lock_guard lock(mutex_);
  calls_.push_back(std::move(call));
}

void OfferwallSdkStandIn::Answer(std::function<void(OfferwallListener&)> event) {
  // The weak pointer keeps a queued answer from prolonging the object's life.
  PostToMainThread([self = weak_from_this(), event = std::move(event)] {
    // Holding the shared pointer until the event ends keeps the object alive, which the events
    // that capture a plain this rely on.
    auto sdk = self.lock();
    if (!sdk) return;
    OfferwallListener* listener;
    {
      std::lock_guard lock(sdk->mutex_);
      // Looked up on delivery: a listener removed in the meantime hears nothing, and one set after
      // the call gets the answer.
      listener = sdk->listener_;
    }
    // Runs after the lock is released, because events such as those of Connect and RequestContent
    // take mutex_ themselves and listeners may call the object again.
    if (listener) event(*listener);
  });
}

}  // namespace kestrin::engine::sdk
