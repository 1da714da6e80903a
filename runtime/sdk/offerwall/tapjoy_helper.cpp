/*
 * Runs the offerwall from configuration to reward. Init reads the settings, registers the Listener
 * and connects; from then on the SDK's answers drive the work through the Listener, which calls
 * back into the helper's private methods. A successful connection leads to a placement and a
 * content request, and closing the offerwall leads to a new request and a balance read. A positive
 * diamond balance is held in rewardInFlight_, spent, and paid to the script when the spend is
 * answered. Placement events are matched by name against offerWallPlacementName_, so that must be
 * read before connecting.
 */
#include "runtime/sdk/offerwall/tapjoy_helper.h"

#include "engine/lua/lua.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/components/launcher_component.h"
#include "runtime/core/log/log.h"
#include "runtime/lua/lua_component.h"
#include "runtime/resources/config/config_component.h"

namespace kestrin::runtime {
namespace {

// Returns a C string, so callers that start with a literal wrap it in std::string first; two C
// strings cannot be joined with +.
const char* TrueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

// Turns the SDK's events into the bridge's steps. Every event is logged first; only the
// offerwall placement's events reach the script.
class TapJoyHelper::Listener : public engine::sdk::OfferwallListener {
 public:
  explicit Listener(TapJoyHelper& owner) : owner_(owner) {}

  void OnConnectSuccess() override {
    Log::Info("TapJoy 连接成功。");
    // A later reconnect keeps the placement already made. If creation fails here, the flag stays
    // false and RequestOfferWall below tries again.
    if (!owner_.hasOfferWallPlacement_) {
      owner_.hasOfferWallPlacement_ = owner_.sdk_->CreatePlacement(owner_.offerWallPlacementName_);
      Log::Info(std::string("TapJoy 创建积分墙广告位：") + TrueFalse(owner_.hasOfferWallPlacement_));
    }
    owner_.RequestOfferWall();
  }
  void OnConnectFailure() override { Log::Info("TapJoy 连接失败。"); }
  void OnRequestSuccess(const std::string& placement) override {
    Log::Info("TapJoy 广告位请求成功：" + placement + "，内容可用：" +
              TrueFalse(owner_.sdk_->IsContentAvailable(placement)));
    // true reports that the request succeeded, not that there is something to show; availability
    // is only logged here and reaches the script through OnContentReady.
    if (owner_.IsOfferWall(placement)) owner_.mOfferWallRequestSuccessCallback.Raise(true, "Success");
  }
  void OnRequestFailure(const std::string& placement, const std::string& error) override {
    Log::Info("TapJoy 广告位请求失败：" + placement + "，错误：" + error);
    if (owner_.IsOfferWall(placement)) owner_.mOfferWallRequestSuccessCallback.Raise(false, error);
  }
  void OnContentReady(const std::string& placement) override {
    Log::Info("TapJoy 内容就绪：" + placement);
    if (!owner_.sdk_->IsContentAvailable(placement)) {
      Log::Info("TapJoy 没有可用内容：" + placement);
      return;
    }
    if (!owner_.IsOfferWall(placement)) return;
    Log::Info("TapJoy 通知Lua积分墙内容就绪。");
    owner_.mOfferWallContentReadyCallback.Raise();
  }
  void OnContentShow(const std::string& placement) override {
    Log::Info("TapJoy 内容展示：" + placement);
    if (owner_.IsOfferWall(placement)) owner_.mOfferWallShowCallback.Raise();
  }
  void OnContentDismiss(const std::string& placement) override {
    Log::Info("TapJoy 内容关闭：" + placement);
    if (!owner_.IsOfferWall(placement)) return;
    // An offer finished inside the offerwall is rewarded when it closes.
    owner_.RequestOfferWall();
    // The balance answer goes to OnCurrencyBalance, which begins the spend and, through it, the
    // reward.
    owner_.sdk_->GetCurrencyBalance();
  }
  void OnRewardRequest(const std::string& placement, const std::string& requestId, const std::string&, int) override {
    Log::Info("TapJoy 奖励请求：" + placement);
    owner_.sdk_->ActionRequestCompleted(requestId);
  }
  void OnAwardCurrencyResponse(const std::string& currencyName, int balance) override {
    Log::Info("TapJoy 奖励货币：" + currencyName + "，余额：" + std::to_string(balance));
  }
  void OnAwardCurrencyFailure(const std::string& error) override { Log::Info("TapJoy 奖励货币失败：" + error); }
  void OnSpendCurrencyResponse(const std::string& currencyName, int balance) override {
    owner_.OnSpendResponse(currencyName, balance);
  }
  void OnSpendCurrencyFailure(const std::string& error) override { owner_.OnSpendFailure(error); }
  void OnGetCurrencyBalanceResponse(const std::string& currencyName, int balance) override {
    owner_.OnCurrencyBalance(currencyName, balance);
  }
  void OnGetCurrencyBalanceFailure(const std::string& error) override { Log::Info("TapJoy 获取余额失败：" + error); }
  // The script is not rewarded from this event, which only logs and shows the SDK's alert; payment
  // waits for a balance read.
  void OnEarnedCurrency(const std::string& currencyName, int amount) override {
    Log::Info("TapJoy 获得货币：" + currencyName + "，数量：" + std::to_string(amount));
    owner_.sdk_->ShowDefaultEarnedCurrencyAlert();
  }
  void OnVideoStart(const std::string& placement) override { Log::Info("TapJoy 视频开始：" + placement); }
  void OnVideoError(const std::string& placement, const std::string& status) override {
    Log::Info("TapJoy 视频错误：" + placement + "，" + status);
  }
  void OnVideoComplete(const std::string& placement) override { Log::Info("TapJoy 视频完成：" + placement); }

 private:
  TapJoyHelper& owner_;
};

const engine::TypeInfo& TapJoyHelper::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<TapJoyHelper>("Kestrin.Runtime.TapJoyHelper");
  return type;
}

// Defined here, where Listener is complete, because the unique_ptr must be able to destroy it.
// Listener's constructor only stores the reference, so it does not touch the helper while that is
// still being built.
TapJoyHelper::TapJoyHelper()
    : sdk_(std::make_shared<engine::sdk::OfferwallSdkStandIn>()), listener_(std::make_unique<Listener>(*this)) {}

// sdk_ is shared and may outlive this object, so its raw pointer to the Listener is cleared while
// both still exist.
TapJoyHelper::~TapJoyHelper() { sdk_->SetListener(nullptr); }

// Swaps the pointer only. The listener registration is not moved to the new SDK, hence the rule to
// call this before Init.
void TapJoyHelper::SetSdk(std::shared_ptr<engine::sdk::OfferwallSdk> sdk) { sdk_ = std::move(sdk); }

// The switch is read before the placement name and the keys, so a build with the switch at 0 does
// not need them. The Lua component is only checked for presence.
bool TapJoyHelper::ReadOfferwallConfig() {
  if (!KestrinComponentsGroup::Find<LuaComponent>()) {
    Log::Fatal("Lua Component 无效。");
    return false;
  }
  auto* config = KestrinComponentsGroup::Find<ConfigComponent>();
  if (!config) {
    Log::Fatal("Config Component 无效。");
    return false;
  }
  switchOn_ = config->GetInt("Offerwall_Tapjoy_all", false) != 0;
  if (!switchOn_) {
    Log::Info("积分墙总开关 == 关闭 ！！！");
    return false;
  }
  offerWallPlacementName_ = config->GetString("TapJoyOfferWallKey", false);
  // The Android key is the default and is read on every store before being replaced, so it has to
  // be configured for Amazon, Samsung and Aptoide builds too.
  sdkKey_ = config->GetString("TapJoySDKKeyAndroid", false);
  if (LauncherComponent::IsAmazonStore())
    sdkKey_ = config->GetString("TapJoySDKKeyAmazon", false);
  else if (LauncherComponent::IsSamsungStore())
    sdkKey_ = config->GetString("TapJoySDKKeySamsung", false);
  else if (LauncherComponent::IsAptoideStore())
    sdkKey_ = config->GetString("TapJoySDKKeyAptoide", false);
  Log::Info("TapJoy 配置读取完毕，积分墙广告位：" + offerWallPlacementName_);
  return true;
}

void TapJoyHelper::Init() {
  // The configuration is read before initOver_ is tested, so a repeated Init reads the settings
  // again without connecting again. While the switch is off initOver_ stays false, and a later
  // Init can still start the bridge.
  if (!ReadOfferwallConfig() || initOver_) return;
  // The listener goes in first so that the answer to the connect finds it.
  AddTapjoyListeners();
  ConnectTapJoy();
  // Means the connect was issued, not that it succeeded; IsConnected tells that.
  initOver_ = true;
}

void TapJoyHelper::AddTapjoyListeners() {
  sdk_->SetListener(listener_.get());
  Log::Info("TapJoy 监听注册完毕。");
}

void TapJoyHelper::OnDisable() { sdk_->SetListener(nullptr); }

void TapJoyHelper::ConnectTapJoy() {
  Log::Info(std::string("TapJoy 开始连接，已连接：") + TrueFalse(sdk_->IsConnected()));
  sdk_->Connect(sdkKey_);
}

bool TapJoyHelper::IsConnected() const { return sdk_->IsConnected(); }

void TapJoyHelper::RequestOfferWall() {
  Log::Info("TapJoy 请求积分墙。");
  if (!hasOfferWallPlacement_) hasOfferWallPlacement_ = sdk_->CreatePlacement(offerWallPlacementName_);
  // On this path no request is sent, so mOfferWallRequestSuccessCallback is not raised from here.
  if (sdk_->IsContentAvailable(offerWallPlacementName_) && sdk_->IsContentReady(offerWallPlacementName_)) {
    Log::Info("TapJoy 积分墙内容已就绪，无需请求。");
    return;
  }
  sdk_->RequestContent(offerWallPlacementName_);
}

bool TapJoyHelper::IsShowOfferWall() const {
  if (!sdk_->IsConnected()) {
    Log::Info("TapJoy 未连接，返回 False。");
    return false;
  }
  bool available = hasOfferWallPlacement_ && sdk_->IsContentAvailable(offerWallPlacementName_);
  bool ready = hasOfferWallPlacement_ && sdk_->IsContentReady(offerWallPlacementName_);
  if (available && ready) return true;
  Log::Info(std::string("TapJoy 积分墙内容可用：") + TrueFalse(available) + "，就绪：" + TrueFalse(ready));
  return false;
}

void TapJoyHelper::OnRequestOfferWallTapped() {
  // Before a placement exists the tap is dropped; creating one is left to the connect answer.
  if (hasOfferWallPlacement_) RequestOfferWall();
}

void TapJoyHelper::OnShowOfferWallTapped() {
  if (!hasOfferWallPlacement_) return;
  if (!sdk_->IsContentAvailable(offerWallPlacementName_)) {
    Log::Info("TapJoy 没有可展示的积分墙。");
  } else if (!sdk_->IsContentReady(offerWallPlacementName_)) {
    Log::Info("TapJoy 积分墙尚未准备好展示。");
  } else {
    Log::Info("TapJoy 展示积分墙。");
    sdk_->ShowContent(offerWallPlacementName_);
  }
}

bool TapJoyHelper::IsShowDirectPlayVideo() const { return false; }

void TapJoyHelper::OnGetCurrencyTapped() { sdk_->GetCurrencyBalance(); }

void TapJoyHelper::OnSpendCurrencyTapped(int value) {
  if (value > 0) sdk_->SpendCurrency(value);
}

void TapJoyHelper::OnAwardCurrencyTapped(int value) {
  if (value > 0) sdk_->AwardCurrency(value);
}

void TapJoyHelper::OnCurrencyBalance(const std::string& currencyName, int balance) {
  Log::Info("TapJoy 货币：" + currencyName + "，余额：" + std::to_string(balance));
  if (balance == 0) {
    Log::Info("TapJoy 余额为 0。");
    return;
  }
  // Other currencies are neither spent nor paid.
  if (currencyName != "diamond") {
    Log::Info("TapJoy 没有匹配的货币：" + currencyName);
    return;
  }
  // A negative balance skips the spend: -5 goes to the script at once as (31040000, -5).
  if (balance < 0) return mOfferWallRewardCallback.Raise(kDiamondItemId, balance);
  // The balance is spent before it is paid: paying first would pay it again whenever the
  // spend fails or a second balance answer comes before the spend's.
  if (rewardInFlight_) {
    Log::Info("TapJoy 余额正在结算，本次不处理。");
    return;
  }
  // Stored before the spend is asked for, since OnSpendResponse pays from it and would pay nothing
  // if the answer came during the call.
  rewardInFlight_ = balance;
  sdk_->SpendCurrency(balance);
}

// The balance argument is only logged; the amount paid is the one stored. With a diamond balance
// of 120, OnCurrencyBalance stores 120 and spends it, and the answer raises (31040000, 120).
void TapJoyHelper::OnSpendResponse(const std::string& currencyName, int balance) {
  Log::Info("TapJoy 消耗货币：" + currencyName + "，余额：" + std::to_string(balance));
  if (!rewardInFlight_) return;
  int amount = *rewardInFlight_;
  // Cleared before the script is called, so a handler that asks for the balance again can begin a
  // new settlement.
  rewardInFlight_.reset();
  mOfferWallRewardCallback.Raise(kDiamondItemId, amount);
}

void TapJoyHelper::OnSpendFailure(const std::string& error) {
  Log::Info("TapJoy 消耗货币失败：" + error);
  // Nothing was paid; the balance stays on the service and a later read pays it.
  rewardInFlight_.reset();
}

void TapJoyHelper::BindLua(engine::lua::State& lua) {
  using engine::lua::Function;
  engine::lua::Class<TapJoyHelper>(lua, "Kestrin.Runtime.TapJoyHelper")
      .Base<KestrinComponent>()
      .Method("Init", &TapJoyHelper::Init)
      .Method("ConnectTapJoy", &TapJoyHelper::ConnectTapJoy)
      .Method("IsConnected", &TapJoyHelper::IsConnected)
      .Method("IsShowOfferWall", &TapJoyHelper::IsShowOfferWall)
      .Method("OnRequestOfferWallTapped", &TapJoyHelper::OnRequestOfferWallTapped)
      .Method("OnShowOfferWallTapped", &TapJoyHelper::OnShowOfferWallTapped)
      .Method("IsShowDirectPlayVideo", &TapJoyHelper::IsShowDirectPlayVideo)
      .Method("OnShowDirectPlayVideoTapped", &TapJoyHelper::OnShowDirectPlayVideoTapped)
      .Method("OnGetCurrencyTapped", &TapJoyHelper::OnGetCurrencyTapped)
      .Method("OnSpendCurrencyTapped", &TapJoyHelper::OnSpendCurrencyTapped)
      .Params({"value"})
      .Method("OnAwardCurrencyTapped", &TapJoyHelper::OnAwardCurrencyTapped)
      .Params({"value"})
      .Method("mOfferWallRequestSuccessCallback",
              [](TapJoyHelper& self, std::string operation, Function handler) {
                // The operation text and the handler go to the event's Change untouched; the Lua
                // method carries the event member's name.
                self.mOfferWallRequestSuccessCallback.Change(operation, handler);
              })
      .Params({"operation", "handler"})
      .Method("mOfferWallContentReadyCallback",
              [](TapJoyHelper& self, std::string operation, Function handler) {
                self.mOfferWallContentReadyCallback.Change(operation, handler);
              })
      .Params({"operation", "handler"})
      .Method("mOfferWallShowCallback",
              [](TapJoyHelper& self, std::string operation, Function handler) {
                self.mOfferWallShowCallback.Change(operation, handler);
              })
      .Params({"operation", "handler"})
      .Method("mOfferWallRewardCallback",
              [](TapJoyHelper& self, std::string operation, Function handler) {
                self.mOfferWallRewardCallback.Change(operation, handler);
              })
      .Params({"operation", "handler"});
}

}  // namespace kestrin::runtime
