#pragma once
// The offerwall SDK as the platform offers it: it connects with a key, holds placements by
// name whose content is requested and shown, and keeps the player's balance of the
// offerwall's virtual currency on the service. Every answer reaches the one listener on
// the main thread, in a later frame, never inside the call that asked for it.
// OfferwallSdkStandIn answers as it is told and records every call.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kestrin::engine::sdk {

// The SDK's events. Called on the main thread.
class OfferwallListener {
 public:
  virtual ~OfferwallListener() = default;
  virtual void OnConnectSuccess() = 0;
  virtual void OnConnectFailure() = 0;
  virtual void OnRequestSuccess(const std::string& placement) = 0;
  virtual void OnRequestFailure(const std::string& placement, const std::string& error) = 0;
  virtual void OnContentReady(const std::string& placement) = 0;
  virtual void OnContentShow(const std::string& placement) = 0;
  virtual void OnContentDismiss(const std::string& placement) = 0;
  // An offer asks the game to hand out an item; the request is acknowledged with
  // ActionRequestCompleted(requestId).
  virtual void OnRewardRequest(const std::string& placement, const std::string& requestId, const std::string& itemId,
                               int quantity) = 0;
  virtual void OnAwardCurrencyResponse(const std::string& currencyName, int balance) = 0;
  virtual void OnAwardCurrencyFailure(const std::string& error) = 0;
  virtual void OnSpendCurrencyResponse(const std::string& currencyName, int balance) = 0;
  virtual void OnSpendCurrencyFailure(const std::string& error) = 0;
  virtual void OnGetCurrencyBalanceResponse(const std::string& currencyName, int balance) = 0;
  virtual void OnGetCurrencyBalanceFailure(const std::string& error) = 0;
  virtual void OnEarnedCurrency(const std::string& currencyName, int amount) = 0;
  virtual void OnVideoStart(const std::string& placement) = 0;
  virtual void OnVideoError(const std::string& placement, const std::string& status) = 0;
  virtual void OnVideoComplete(const std::string& placement) = 0;
};

class OfferwallSdk {
 public:
  virtual ~OfferwallSdk() = default;

  // The listener hears every later answer; null removes it. It must outlive its
  // registration.
  virtual void SetListener(OfferwallListener* listener) = 0;
  virtual void Connect(const std::string& sdkKey) = 0;
  virtual bool IsConnected() const = 0;
  // Makes the placement known; false when the SDK refuses (not connected).
  virtual bool CreatePlacement(const std::string& name) = 0;
  virtual bool HasPlacement(const std::string& name) const = 0;
  virtual bool IsContentAvailable(const std::string& name) const = 0;
  virtual bool IsContentReady(const std::string& name) const = 0;
  virtual void RequestContent(const std::string& name) = 0;
  virtual void ShowContent(const std::string& name) = 0;
  virtual void ActionRequestCompleted(const std::string& requestId) = 0;
  virtual void GetCurrencyBalance() = 0;
  virtual void SpendCurrency(int amount) = 0;
  virtual void AwardCurrency(int amount) = 0;
  virtual void ShowDefaultEarnedCurrencyAlert() = 0;
};

// Answers through engine::PostToMainThread. By default connecting succeeds, a request
// makes the placement's content available and ready, and the balance is kept in one
// currency ("diamond") that spends and awards change. Answers are read when asked for,
// so two balance reads in flight both tell the same balance. Held by std::shared_ptr:
// answers still on their way when it goes are dropped. Safe on any thread.
class OfferwallSdkStandIn : public OfferwallSdk, public std::enable_shared_from_this<OfferwallSdkStandIn> {
 public:
  void SetListener(OfferwallListener* listener) override;
  void Connect(const std::string& sdkKey) override;
  bool IsConnected() const override;
  bool CreatePlacement(const std::string& name) override;
  bool HasPlacement(const std::string& name) const override;
  bool IsContentAvailable(const std::string& name) const override;
  bool IsContentReady(const std::string& name) const override;
  void RequestContent(const std::string& name) override;
  void ShowContent(const std::string& name) override;
  void ActionRequestCompleted(const std::string& requestId) override;
  void GetCurrencyBalance() override;
  void SpendCurrency(int amount) override;
  void AwardCurrency(int amount) override;
  void ShowDefaultEarnedCurrencyAlert() override;

  // ---- what it answers ----
  void SetConnectSucceeds(bool succeeds);
  // An empty text: requests succeed; else they fail with it.
  void SetRequestError(std::string error);
  void SetBalance(std::string currencyName, int balance);
  // An empty text: spends succeed; else they fail with it.
  void SetSpendError(std::string error);
  // The player closes the shown content: the dismissal reaches the listener.
  void Dismiss(const std::string& placement);

  // Every call in order, one line each, as "SpendCurrency(5)". The key is never shown.
  std::vector<std::string> Calls() const;
  bool HasListener() const;

 private:
  struct Placement {
    bool available = false;
    bool ready = false;
  };
  void Record(std::string call);
  // Runs `event` on the listener in a later frame, when one is set then.
  void Answer(std::function<void(OfferwallListener&)> event);

  mutable std::mutex mutex_;
  OfferwallListener* listener_ = nullptr;
  std::vector<std::string> calls_;
  std::map<std::string, Placement> placements_;
  bool connected_ = false;
  bool connectSucceeds_ = true;
  std::string requestError_;
  std::string currencyName_ = "diamond";
  int balance_ = 0;
  std::string spendError_;
};

}  // namespace kestrin::engine::sdk
