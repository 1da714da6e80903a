#pragma once
// The offerwall bridge. It connects the offerwall SDK with the store's key, keeps one
// offerwall placement requested and ready, shows it on request, and turns the player's
// "diamond" balance on the offerwall service into a reward for the script. The balance is
// spent before it is rewarded, and the reward follows the spend's answer: a balance is
// paid once, also when a spend fails or two balance answers cross. Switched by
// "Offerwall_Tapjoy_all". Main thread only: the SDK answers there.

#include <memory>
#include <optional>
#include <string>

#include "engine/sdk/offerwall_sdk.h"
#include "runtime/core/components/kestrin_component.h"
#include "runtime/sdk/hub/lua_event.h"

namespace kestrin::runtime {

class TapJoyHelper : public KestrinComponent {
  KESTRIN_OBJECT(TapJoyHelper, KestrinComponent)

 public:
  // The item id of the offerwall currency in rewards.
  static constexpr int kDiamondItemId = 31040000;

  TapJoyHelper();
  ~TapJoyHelper() override;

  // Reads the configuration ("Offerwall_Tapjoy_all", "TapJoyOfferWallKey", the store's
  // "TapJoySDKKey..."); when the switch is on, registers the SDK handlers and connects,
  // once. A missing Lua or config component logs Fatal and stops; switch 0 logs
  // "积分墙总开关 == 关闭 ！！！" and stops. A missing key raises the configuration's error.
  void Init();
  // Connects the SDK with the stored key; the key is never logged.
  void ConnectTapJoy();
  bool IsConnected() const;
  // Whether the offerwall placement's content is available and ready (false when not
  // connected or without a placement).
  bool IsShowOfferWall() const;
  // Requests the offerwall placement's content when the placement exists.
  void OnRequestOfferWallTapped();
  // Shows the offerwall when its content is available and ready; else logs why not.
  void OnShowOfferWallTapped();
  // Nothing sets a direct-play placement: always false, and showing does nothing.
  bool IsShowDirectPlayVideo() const;
  void OnShowDirectPlayVideoTapped() {}
  // Asks the SDK for the currency balance; the answer may reward the script.
  void OnGetCurrencyTapped();
  // Spend or award `value` (> 0; otherwise nothing).
  void OnSpendCurrencyTapped(int value);
  void OnAwardCurrencyTapped(int value);

  bool InitOver() const { return initOver_; }
  // The SDK. REQUIRES: `sdk` is not null; set before Init.
  engine::sdk::OfferwallSdk& Sdk() const { return *sdk_; }
  void SetSdk(std::shared_ptr<engine::sdk::OfferwallSdk> sdk);

  // ---- events for the scripts ----
  LuaEvent<bool, std::string> mOfferWallRequestSuccessCallback;  // (ok, "Success" or the error)
  LuaEvent<> mOfferWallContentReadyCallback;
  LuaEvent<> mOfferWallShowCallback;
  LuaEvent<int, int> mOfferWallRewardCallback;  // (kDiamondItemId, amount)

  static void BindLua(engine::lua::State& lua);

 protected:
  void OnDisable() override;

 private:
  class Listener;

  bool ReadOfferwallConfig();
  void AddTapjoyListeners();
  void RequestOfferWall();
  void OnCurrencyBalance(const std::string& currencyName, int balance);
  void OnSpendResponse(const std::string& currencyName, int balance);
  void OnSpendFailure(const std::string& error);
  bool IsOfferWall(const std::string& placement) const { return placement == offerWallPlacementName_; }

  bool initOver_ = false;
  bool switchOn_ = false;
  std::string sdkKey_;
  std::string offerWallPlacementName_;
  bool hasOfferWallPlacement_ = false;
  // The balance being spent before it is rewarded; one spend at a time.
  std::optional<int> rewardInFlight_;
  std::shared_ptr<engine::sdk::OfferwallSdk> sdk_;
  std::unique_ptr<Listener> listener_;
};

}  // namespace kestrin::runtime
