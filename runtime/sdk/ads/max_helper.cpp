/*
 * Loads, shows and tracks three ad formats (interstitial, rewarded, rewarded interstitial) over
 * one ad SDK. Events raised on the SDK's threads are queued by the Listener and run one per
 * Update, so the ad state is not touched from those threads. Init starts the SDK, whose
 * initialized event leads to SetupAdUnits; that reads the unit ids and makes the first requests,
 * and until then HasUnit turns requests away. A failed load schedules a delayed retry, and closing
 * an ad requests the next one. The reward flag and the show data are shared by the formats, so
 * they describe the latest show.
 */
#include "runtime/sdk/ads/max_helper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "engine/core/log.h"
#include "engine/lua/lua.h"
#include "engine/sdk/facebook_sdk.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/components/launcher_component.h"
#include "runtime/core/log/log.h"
#include "runtime/core/log/txt.h"
#include "runtime/lua/lua_component.h"
#include "runtime/presentation/ui/ui_component.h"
#include "runtime/resources/config/config_component.h"
#include "runtime/resources/paths/path.h"
#include "runtime/sdk/hub/sdk_component.h"

namespace kestrin::runtime {
namespace {

using engine::sdk::AdErrorInfo;
using engine::sdk::AdFormat;
using engine::sdk::AdInfo;
using engine::sdk::AdReward;

// The per-format texts of the log and the waiting overlay.
struct FormatTexts {
  // Logged by HasUnit while the format has no ad unit id.
  const char* notConfigured;
  const char* alreadyLoaded;
  const char* loading;
  const char* notReady;
  // Passed when Show adds a reference to the waiting overlay; the two texts after it are passed
  // when that reference is taken back, on display or on failure.
  const char* overlayOn;
  const char* overlayOffDisplayed;
  const char* overlayOffFailed;
};

// Rows are picked by the numeric value of the type, so they must stay in the order of MaxAdType,
// and the texts of a row in the order of the FormatTexts fields.
const FormatTexts& TextsOf(MaxAdType type) {
  static const FormatTexts kTexts[] = {
      {"MAX 插屏尚未初始化完毕，请稍后再试。", "MAX 插屏已经成功加载，不再重复请求，返回。",
       "MAX 插屏正在加载，请等待。", "MAX 插屏尚未准备好，请稍后再试。", "展示插屏广告", "插屏广告展示成功",
       "插屏广告播放失败"},
      {"MAX Rv 尚未初始化完毕，请稍后再试。", "MAX Rv 已经加载成功,不再重复请求，返回",
       "MAX Rv 正在请求加载，请等待并监听加载成功回调", "MAX Rv 尚未准备好，请稍后再试。", "展示Rv ", "Rv 播放成功",
       "Rv 播放失败"},
      {"MAX RvInter 尚未初始化完毕，请稍后再试。", "MAX RvInter 已经加载成功,不再重复请求，返回",
       "MAX RvInter 正在请求加载，请等待并监听加载成功回调", "MAX RvInter 尚未准备好，请稍后再试。", "展示RvInter ",
       "RvInter 播放成功", "RvInter 播放失败"},
  };
  return kTexts[static_cast<size_t>(type)];
}

// The bridge's types and the SDK's formats are listed in the same order.
MaxAdType TypeOf(AdFormat format) { return static_cast<MaxAdType>(format); }

// Log lines name the interstitial "插屏广告" and the others by their short name.
std::string Subject(MaxAdType type) {
  switch (type) {
    case MaxAdType::INTER:
      return "插屏广告";
    case MaxAdType::REWARD:
      return "Rv ";
    case MaxAdType::REWARD_INTER:
      return "RvInter ";
  }
  // Reached only by a value outside the three enumerators.
  return "";
}

// Looked up on each call and null when the scene has no such component, so callers test the
// result.
UIComponent* UI() { return KestrinComponentsGroup::Find<UIComponent>(); }

TGAHelper* Analytics() {
  // Analytics is optional: with no hub this gives null, and events are dropped while ads go on
  // working.
  auto* hub = KestrinComponentsGroup::Find<SDKComponent>();
  return hub ? hub->GetTGAHelper() : nullptr;
}

AFHelper* Attribution() {
  auto* hub = KestrinComponentsGroup::Find<SDKComponent>();
  return hub ? hub->GetAFHelper() : nullptr;
}

// The revenue dictionary as the script receives it: a new table of its plain values.
engine::lua::Table RevenueTable(const engine::lua::State& lua, const TgaProperties& properties) {
  // Built in the given Lua state, so the caller must have a live environment.
  engine::lua::Table table = lua.NewTable();
  for (const auto& [key, value] : properties) {
    std::visit(
        [&table, &key](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          // A value of another kind, such as a null, matches neither branch and sets no key, so
          // the script reads nil for it. Both integer widths are widened to lua_Integer.
          if constexpr (std::is_same_v<V, std::string> || std::is_same_v<V, bool> || std::is_same_v<V, double>)
            table.RawSet(key, v);
          else if constexpr (std::is_same_v<V, int32_t> || std::is_same_v<V, int64_t>)
            table.RawSet(key, static_cast<lua_Integer>(v));
        },
        value.value());
  }
  return table;
}

}  // namespace

// The cast is the reverse of TypeOf and rests on the same shared order. The name goes into
// analytics events and to the script's callbacks.
const char* MaxAdTypeName(MaxAdType type) { return engine::sdk::AdFormatName(static_cast<AdFormat>(type)); }

// Writes a revenue without an exponent, which small amounts would otherwise get. For 0.0123 the
// buffer holds 1.23000000000000e-02, giving digits "123", exponent -2 and point -1, hence "0." +
// "0" + "123".
std::string RevenueText(double revenue) {
  // Infinity and NaN print without an 'e' and digits to split, so they leave before the parsing
  // below.
  if (!std::isfinite(revenue)) return Txt::ToText(FormatArg(revenue));
  // Fifteen significant digits as mantissa and exponent, then written out plainly.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.14e", revenue);
  std::string text(buffer);
  // The sign is cut off here and put back at the end, so the first character is a digit for the
  // steps between.
  bool negative = text[0] == '-';
  if (negative) text.erase(0, 1);
  size_t e = text.find('e');
  int exponent = std::stoi(text.substr(e + 1));
  // Joins the digit before the decimal point with the fourteen after it, skipping the point at
  // index 1.
  std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
  // Drops trailing zeros. When all digits are zero the search gives npos, and npos + 1 wraps to 0,
  // so the whole string is erased.
  digits.erase(digits.find_last_not_of('0') + 1);
  // Covers zero, and negative zero too, which loses its sign here.
  if (digits.empty()) return "0";
  std::string plain;
  int point = exponent + 1;  // digits before the decimal point
  if (point <= 0) {
    plain = "0." + std::string(static_cast<size_t>(-point), '0') + digits;
  } else if (static_cast<size_t>(point) >= digits.size()) {
    // A whole number: 1200 has digits "12" and point 4, so two zeros are appended.
    plain = digits + std::string(static_cast<size_t>(point) - digits.size(), '0');
  } else {
    // The point falls inside the digits: 12.5 has digits "125" and point 2, giving "12.5".
    plain = digits.substr(0, static_cast<size_t>(point)) + "." + digits.substr(static_cast<size_t>(point));
  }
  return negative ? "-" + plain : plain;
}

// In debug mode each record draws a whole number from 1 to 9 once and keeps it, so repeated reads
// of one ad agree and PlayAd has differing values to compare.
LoadedAdRecord::LoadedAdRecord(engine::sdk::AdInfo info, MaxAdType type) : info_(std::move(info)), type_(type) {
  if (LauncherComponent::DebugMode()) {
    static std::mt19937 random{std::random_device{}()};
    debugRevenue_ = std::uniform_int_distribution<int>(1, 9)(random);
  }
}

double LoadedAdRecord::GetRevenue() const {
  if (!LauncherComponent::DebugMode()) return info_.revenue;
  engine::EngineLog::Plain(Txt::FormatWith("测试环境，获取广告价值  {0}  ,  {1}", MaxAdTypeName(type_), debugRevenue_));
  return debugRevenue_;
}

// Hands every SDK event to the main-thread queue; it runs on the SDK's threads and
// touches nothing else.
class MAXHelper::Listener : public engine::sdk::AdListener {
 public:
  explicit Listener(MAXHelper& owner) : owner_(owner) {}

  void OnSdkInitialized(const engine::sdk::AdSdkConfiguration&) override {
    // Queued like the rest, so the ad units are set up during an Update and not inside the SDK's
    // callback.
    owner_.Enqueue([this] { owner_.SetupAdUnits(); });
  }
  void OnAdLoaded(AdFormat format, const std::string& id, const AdInfo& info) override {
    // The id and info are captured by value, because the references need not outlive this callback
    // while the action waits for a later Update.
    owner_.Enqueue([this, format, id, info] { owner_.OnLoaded(TypeOf(format), id, info); });
  }
  void OnAdLoadFailed(AdFormat format, const std::string& id, const AdErrorInfo& error) override {
    owner_.Enqueue([this, format, id, error] { owner_.OnLoadFailed(TypeOf(format), id, error); });
  }
  void OnAdDisplayed(AdFormat format, const std::string& id, const AdInfo& info) override {
    owner_.Enqueue([this, format, id, info] { owner_.OnDisplayed(TypeOf(format), id, info); });
  }
  void OnAdDisplayFailed(AdFormat format, const std::string& id, const AdErrorInfo& error,
                         const AdInfo& info) override {
    owner_.Enqueue([this, format, id, error, info] { owner_.OnDisplayFailed(TypeOf(format), id, error, info); });
  }
  void OnAdClicked(AdFormat format, const std::string& id, const AdInfo& info) override {
    // The rewarded format does not listen to clicks.
    if (format == AdFormat::Rewarded) return;
    owner_.Enqueue([format, id, info] {
      Log::Debug(Txt::FormatWith(format == AdFormat::Interstitial ? "插屏广告点击，广告ID：{0}，广告信息：{1}"
                                                                  : "RvInter 点击，广告ID：{0}，广告信息：{1}",
                                 id, info.ToString()));
    });
  }
  void OnAdReceivedReward(AdFormat format, const std::string& id, const AdReward& reward, const AdInfo& info) override {
    // An interstitial grants no reward, so it must not reach OnReward, which would set the shared
    // reward flag.
    if (format == AdFormat::Interstitial) return;
    owner_.Enqueue([this, format, id, reward, info] { owner_.OnReward(TypeOf(format), id, reward, info); });
  }
  void OnAdHidden(AdFormat format, const std::string& id, const AdInfo& info) override {
    owner_.Enqueue([this, format, id, info] { owner_.OnHidden(TypeOf(format), id, info); });
  }
  // The unit id argument is ignored because TrackAdRevenue takes the id from `info`.
  void OnAdRevenuePaid(AdFormat format, const std::string&, const AdInfo& info) override {
    owner_.Enqueue([this, format, info] { owner_.TrackAdRevenue(TypeOf(format), info); });
  }

 private:
  MAXHelper& owner_;
};

const engine::TypeInfo& MAXHelper::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<MAXHelper>("Kestrin.Runtime.MAXHelper");
  return type;
}

MAXHelper::MAXHelper()
    : formats_{Format{MaxAdType::INTER, AdFormat::Interstitial}, Format{MaxAdType::REWARD, AdFormat::Rewarded},
               Format{MaxAdType::REWARD_INTER, AdFormat::RewardedInterstitial}},
      sdk_(std::make_shared<engine::sdk::AdSdkStandIn>()),
      listener_(std::make_unique<Listener>(*this)) {}

// The SDK object is shared and may outlive this helper, while the listener holds a reference to it
// and dies with it.
MAXHelper::~MAXHelper() { sdk_->SetListener(nullptr); }

// Belongs before Init: the listener, the key and the start call go to the SDK held at that moment
// and are not carried over to a later one.
void MAXHelper::SetSdk(std::shared_ptr<engine::sdk::AdSdk> sdk) { sdk_ = std::move(sdk); }

// Called from SDK threads as well, so the queue is touched only under the lock.
void MAXHelper::Enqueue(std::function<void()> action) {
  std::lock_guard lock(queueLock_);
  queue_.push_back(std::move(action));
}

size_t MAXHelper::QueuedCount() const {
  std::lock_guard lock(queueLock_);
  return queue_.size();
}

// Runs at most one action per call, in arrival order; three events that arrive together take three
// updates.
void MAXHelper::Update() {
  std::function<void()> action;
  {
    // The lock covers only the removal. The action runs after it is released, so it can queue more
    // work and does not hold up an SDK thread.
    std::lock_guard lock(queueLock_);
    if (queue_.empty()) return;
    action = std::move(queue_.front());
    queue_.pop_front();
  }
  // Taken off the queue first: an action that raises is gone all the same.
  action();
}

// Both components are checked before anything changes, so a failed check leaves the SDK unstarted
// and without a listener.
void MAXHelper::Init() {
  if (!KestrinComponentsGroup::Find<LuaComponent>()) {
    Log::Fatal("Lua Component 无效。");
    return;
  }
  auto* config = KestrinComponentsGroup::Find<ConfigComponent>();
  if (!config) {
    Log::Fatal("Config Component 无效。");
    return;
  }
  // Set before InitializeSdk, so that the initialized event finds a listener; without that event
  // no ad unit would be set up.
  sdk_->SetListener(listener_.get());
  started_ = true;
  sdk_->SetVerboseLogging(config->GetBool("AdLogEnable", false));
  sdk_->SetSdkKey(config->GetString("ApplovinSDKKey", false));
  sdk_->InitializeSdk();
}

void MAXHelper::SetupAdUnits() {
  // These settings come before the configuration check, so they are applied even when no
  // ConfigComponent exists.
  auto* fb = KestrinComponentsGroup::Find<FBHelper>();
  if (fb) {
    fb->Sdk().SetAdvertiserTrackingEnabled(true);
    fb->Sdk().SetDataProcessingOptions({"LDU"}, 1, 1000);
  }
  auto* config = KestrinComponentsGroup::Find<ConfigComponent>();
  if (!config) return;
  sdk_->SetCreativeDebuggerEnabled(config->GetBool("MAXCreativeDebuggerEnabled", false));
  if (config->GetBool("MAXMediationDebuggerEnabled", false)) sdk_->ShowMediationDebugger();

  // The platform name ends the configuration keys, and on Android three stores replace it with
  // their own. A build for the Amazon store reads "InterAdIDAmazon", other Android builds
  // "InterAdIDAndroid".
  std::string suffix = Path::PlatformName();
  if (suffix == "Android") {
    if (LauncherComponent::IsAmazonStore())
      suffix = "Amazon";
    else if (LauncherComponent::IsSamsungStore())
      suffix = "Samsung";
    else if (LauncherComponent::IsAptoideStore())
      suffix = "Aptoide";
  }
  // Indexed by the type's value, so the order must match MaxAdType.
  static constexpr const char* kKeys[] = {"InterAdID{0}", "RVAdID{0}", "RvInterAdID{0}"};
  for (auto& format : formats_) {
    format.adUnitId = config->GetString(Txt::FormatWith(kKeys[static_cast<size_t>(format.type)], suffix), false);
    // A format without an id is neither subscribed nor requested, and later calls for it stop at
    // HasUnit.
    if (format.adUnitId.empty()) continue;
    // The id is stored and the format subscribed before the request: Request refuses an empty id,
    // and the load's outcome has to find a subscriber.
    sdk_->Subscribe(format.sdkFormat, true);
    Request(format.type, false);
  }
}

// Replaces all five callbacks at once. A field that is absent or not a function becomes an empty
// function, and an invalid table clears them all, so a script must pass the full set each time.
void MAXHelper::SetCommonLuaCallback(const engine::lua::Table& callbackTable) {
  auto field = [&callbackTable](const char* name) {
    if (!callbackTable.IsValid()) return engine::lua::Function();
    engine::lua::Value value = callbackTable.Get(std::string(name));
    return value.IsFunction() ? engine::lua::Function(value) : engine::lua::Function();
  };
  uninitializedCallback_ = field("uninitializedCallback");
  loadingCallback_ = field("loadingCallback");
  loadSuccessCallback_ = field("loadSuccessCallback");
  revenueCallback_ = field("revenueCallback");
  displayedCallback_ = field("displayedCallback");
}

void MAXHelper::SetVerboseLogging(bool state) { sdk_->SetVerboseLogging(state); }

// Also false before SetupAdUnits has run, since the ids are empty until then.
bool MAXHelper::HasUnit(MaxAdType type) const {
  if (!Of(type).adUnitId.empty()) return true;
  Log::Info(TextsOf(type).notConfigured);
  return false;
}

bool MAXHelper::IsReady(MaxAdType type) {
  const Format& format = Of(type);
  return sdk_->IsReady(format.sdkFormat, format.adUnitId);
}

// Starts a load unless the format has no unit, is ready or is already loading. With
// `isFailedToRetry` false it loads at once; with true it only schedules a load after a growing
// delay.
void MAXHelper::Request(MaxAdType type, bool isFailedToRetry) {
  Format& format = Of(type);
  if (!HasUnit(type)) return;
  if (IsReady(type)) {
    Log::Info(TextsOf(type).alreadyLoaded);
    return;
  }
  if (format.loading) {
    Log::Info(TextsOf(type).loading);
    return;
  }
  if (!isFailedToRetry) {
    // An immediate load replaces a waiting retry, which would otherwise start a second load later.
    CancelRetry(format);
    Load(format);
    return;
  }
  // At most one retry waits per format, and a repeated call does not lengthen the delay.
  if (format.pendingRetry.IsValid()) return;
  // Doubles the last delay within the two limits. From 0 the first retry waits kMinRetryDelayMs,
  // and the delay then doubles until kMaxRetryDelayMs; a successful load sets it back to 0.
  format.retryDelay = std::clamp(format.retryDelay * 2, kMinRetryDelayMs, kMaxRetryDelayMs);
  format.pendingRetry = StartRoutine(RetryAfter(type, format.retryDelay));
}

engine::Routine MAXHelper::RetryAfter(MaxAdType type, int waitTime) {
  // The delay is held in milliseconds and the wait takes seconds; dividing by 1000.0 keeps the
  // fraction.
  co_await engine::WaitForSecondsRealtime(waitTime / 1000.0);
  Format& format = Of(type);
  // Cleared before the load: if the handle stayed set, the next failure would take it for a
  // waiting retry and schedule nothing.
  format.pendingRetry = {};
  Load(format);
}

void MAXHelper::CancelRetry(Format& format) {
  if (format.pendingRetry.IsValid()) StopRoutine(format.pendingRetry);
  format.pendingRetry = {};
}

void MAXHelper::Load(Format& format) {
  // Set before the SDK call, and cleared by OnLoaded or OnLoadFailed; until then Request starts no
  // second load.
  format.loading = true;
  sdk_->Load(format.sdkFormat, format.adUnitId);
  Track("ad_video_LoadRequest", {{"adunit_format", MaxAdTypeName(format.type)}});
}

// Shows an ad that is ready; otherwise it leaves a load running and tells the script through
// loadingCallback. `showData` is a table whose "callback" and "adSpace" fields are read later, as
// the events of this show arrive.
void MAXHelper::Show(MaxAdType type, const engine::lua::Table& showData) {
  Format& format = Of(type);
  if (!HasUnit(type)) {
    if (uninitializedCallback_.IsValid()) uninitializedCallback_.Call();
    return;
  }
  // When the ad is not loaded this starts a load at once, dropping any retry delay; when it is
  // loaded it only logs.
  Request(type, false);
  if (IsReady(type)) {
    // The flag and show data are set before the SDK is called, so the events of this show do not
    // see those of the previous one.
    rewardFlag_ = false;
    showData_ = showData;
    // This reference is given back in OnDisplayed or OnDisplayFailed, so one of them has to follow
    // each show or the overlay stays up.
    if (auto* ui = UI()) ui->AddWaitingRef(TextsOf(type).overlayOn);
    sdk_->Show(format.sdkFormat, format.adUnitId);
    // The record stands for an ad not yet shown, so it goes with the show and PlayAd no longer
    // counts it. Interstitials have no record.
    if (type != MaxAdType::INTER) format.record.reset();
    return;
  }
  if (loadingCallback_.IsValid()) loadingCallback_.Call();
  Log::Info(TextsOf(type).notReady);
}

void MAXHelper::PlayAd(const engine::lua::Table& showData) {
  const auto& rv = Of(MaxAdType::REWARD).record;
  const auto& rvInter = Of(MaxAdType::REWARD_INTER).record;
  // The rewarded interstitial wins only when it is loaded and pays strictly more, or when no
  // rewarded ad is loaded. Values 0.02 against 0.01 pick it; equal values, or no records at all,
  // pick the rewarded format.
  bool interPaysMore = rvInter && (!rv || rvInter->GetRevenue() > rv->GetRevenue());
  Show(interPaysMore ? MaxAdType::REWARD_INTER : MaxAdType::REWARD, showData);
}

void MAXHelper::InvokeShowCallback(MaxAdType type) {
  // Missing show data gives an empty value, which fails the function test below and ends in the
  // logged error.
  engine::lua::Value callback = showData_.IsValid() ? showData_.Get(std::string("callback")) : engine::lua::Value();
  if (!callback.IsFunction()) {
    engine::EngineLog::Error("广告播放成功,但未访问到完成回调");
    return;
  }
  // The script gets whether the reward was earned and the format name, so it is also called when
  // the ad was closed early.
  engine::lua::Function(callback).Call(rewardFlag_, std::string(MaxAdTypeName(type)));
}

void MAXHelper::OnLoaded(MaxAdType type, const std::string& adUnitId, const AdInfo& info) {
  Format& format = Of(type);
  Log::Debug(Txt::FormatWith("{0}加载成功，广告ID：{1}，广告信息：{2}", Subject(type), adUnitId, info.ToString()));
  format.loading = false;
  format.retryDelay = 0;
  if (type != MaxAdType::INTER) {
    // Stored before the callback, which reports the record's revenue, so the script gets the value
    // PlayAd will compare.
    format.record.emplace(info, type);
    if (loadSuccessCallback_.IsValid())
      loadSuccessCallback_.Call(std::string(MaxAdTypeName(type)), format.record->GetRevenue());
  }
  Track("ad_video_Loaded", {{"adunit_format", MaxAdTypeName(type)}, {"network_name", info.networkName}});
}

void MAXHelper::OnLoadFailed(MaxAdType type, const std::string& adUnitId, const AdErrorInfo& error) {
  Log::Debug(Txt::FormatWith("{0}加载失败，广告ID：{1}，错误信息：{2}", Subject(type), adUnitId, error.ToString()));
  // Must precede the Request below, which would otherwise stop at its loading check and never
  // schedule the retry.
  Of(type).loading = false;
  Track("ad_video_LoadFailed", {{"adunit_format", MaxAdTypeName(type)}});
  Request(type, true);
}

void MAXHelper::OnDisplayed(MaxAdType type, const std::string& adUnitId, const AdInfo& info) {
  Log::Debug(Txt::FormatWith(
      type == MaxAdType::INTER ? "{0}展示成功，广告ID：{1}，广告信息：{2}" : "{0}播放成功，广告ID：{1}，广告信息：{2}",
      Subject(type), adUnitId, info.ToString()));
  if (auto* ui = UI()) ui->SubWaitingRef(TextsOf(type).overlayOffDisplayed);
  Track("ad_video_Impression",
        {{"AD_Location", AdLocation()}, {"adunit_format", MaxAdTypeName(type)}, {"network_name", info.networkName}});
}

void MAXHelper::OnDisplayFailed(MaxAdType type, const std::string& adUnitId, const AdErrorInfo& error,
                                const AdInfo& info) {
  Log::Debug(Txt::FormatWith(type == MaxAdType::INTER ? "{0}展示失败，广告ID：{1}，错误信息：{2}，广告信息：{3}"
                                                      : "{0}播放失败，广告ID：{1}，错误信息：{2}，广告信息：{3}",
                             Subject(type), adUnitId, error.ToString(), info.ToString()));
  // Gives back the reference Show added, since no OnDisplayed comes to do it.
  if (auto* ui = UI()) ui->SubWaitingRef(TextsOf(type).overlayOffFailed);
  Track("ad_video_show_butnone", {{"AD_Location", AdLocation()},
                                  {"Ad_Impression_Error", static_cast<int32_t>(error.code)},
                                  {"adunit_format", MaxAdTypeName(type)},
                                  {"network_name", info.networkName}});
}

void MAXHelper::OnReward(MaxAdType type, const std::string& adUnitId, const AdReward& reward, const AdInfo& info) {
  Log::Debug(Txt::FormatWith("{0}可获得奖励，广告ID：{1}，奖励信息：{2}，广告信息：{3}", Subject(type), adUnitId,
                             reward.ToString(), info.ToString()));
  // Only noted here; the script hears of it in OnHidden, once the ad is closed.
  rewardFlag_ = true;
  Track("ad_video_received_reward",
        {{"AD_Location", AdLocation()}, {"adunit_format", MaxAdTypeName(type)}, {"network_name", info.networkName}});
}

void MAXHelper::OnHidden(MaxAdType type, const std::string& adUnitId, const AdInfo& info) {
  if (type == MaxAdType::INTER) {
    Log::Debug(Txt::FormatWith("插屏广告隐藏，广告ID：{0}，广告信息：{1}", adUnitId, info.ToString()));
    // Interstitials end here: no close event, no script callback and no reward flag, just the next
    // load.
    return RequestInterAd(false);
  }
  Log::Debug(Txt::FormatWith("{0}关闭，广告ID：{1}，广告信息：{2}", Subject(type), adUnitId, info.ToString()));
  if (type == MaxAdType::REWARD && displayedCallback_.IsValid()) displayedCallback_.Call();
  Track("ad_video_close", {{"AD_Location", AdLocation()},
                           {"adunit_format", MaxAdTypeName(type)},
                           {"network_name", info.networkName},
                           {"reward_check", static_cast<int32_t>(rewardFlag_ ? 1 : 0)}});
  // The flag is read by the close event and by this callback, so it is reset only afterwards.
  InvokeShowCallback(type);
  rewardFlag_ = false;
  Request(type, false);
}

// Takes the properties by value because analytics is given a pointer and may change them; the
// caller's dictionary stays as it was.
void MAXHelper::Track(const std::string& eventName, TgaProperties properties) {
  if (auto* tga = Analytics()) tga->Track(eventName, &properties, false);
}

int32_t MAXHelper::AdLocation() const {
  // Gives 0 when there is no show data, or when "adSpace" is absent or not an integer.
  if (!showData_.IsValid()) return 0;
  engine::lua::Value adSpace = showData_.Get(std::string("adSpace"));
  if (!adSpace.IsInteger()) return 0;
  return static_cast<int32_t>(*adSpace.AsInteger());
}

void MAXHelper::TrackAdRevenue(MaxAdType type, const AdInfo& info) {
  // Sent as text under both revenue names, so the receivers get plain decimals with no exponent.
  std::string revenue = RevenueText(info.revenue);
  TgaProperties properties = {
      {"adunit_id", info.adUnitIdentifier},
      {"adunit_format", MaxAdTypeName(type)},
      {"publisher_revenue", revenue},
      {"af_revenue", revenue},
      {"network_name", info.networkName},
      {"network_placement", info.networkPlacement ? TgaValue(*info.networkPlacement) : TgaValue()},
      {"network_placement_id", info.placement},
      {"country", sdk_->GetSdkConfiguration().countryCode},
  };
  // The analytics check drops the null entries before attribution and the script see them.
  if (auto* tga = Analytics()) tga->Track("max_ilrd", &properties, false);
  // Runs after analytics on the same dictionary, which is why this method calls analytics
  // directly: Track would work on a copy.
  if (auto* af = Attribution()) af->Track("max_ilrd", &properties);
  if (!revenueCallback_.IsValid()) return;
  auto* lua = KestrinComponentsGroup::Find<LuaComponent>();
  // The table can only be created in a live Lua environment, so without one the script callback is
  // skipped.
  if (lua && lua->Env()) revenueCallback_.Call(RevenueTable(*lua->Env(), properties));
}

// Stops the waiting retries and the SDK's events, so neither starts new ad work once the component
// is destroyed. Only formats that were given a unit id were subscribed, so only those are
// unsubscribed.
void MAXHelper::OnDestroy() {
  for (auto& format : formats_) {
    if (!format.adUnitId.empty()) sdk_->Subscribe(format.sdkFormat, false);
    CancelRetry(format);
    format.retryDelay = 0;
  }
  sdk_->SetListener(nullptr);
}

void MAXHelper::BindLua(engine::lua::State& lua) {
  using engine::lua::Table;
  // The base must already be bound in `lua`. The per-format methods are what scripts call in place
  // of passing a MaxAdType, and the `luaData` and `customRollbackData` arguments are the show data
  // table that Show keeps.
  engine::lua::Class<MAXHelper>(lua, "Kestrin.Runtime.MAXHelper")
      .Base<KestrinComponent>()
      .Method("Init", &MAXHelper::Init)
      .Method("SetCommonLuaCallback", &MAXHelper::SetCommonLuaCallback)
      .Params({"callbackTable"})
      .Method("SetVerboseLogging", &MAXHelper::SetVerboseLogging)
      .Params({"state"})
      .Method("IsInterAdReady", &MAXHelper::IsInterAdReady)
      .Method("IsRvAdReady", &MAXHelper::IsRvAdReady)
      .Method("IsRvInterAdReady", &MAXHelper::IsRvInterAdReady)
      .Method("RequestInterAd", &MAXHelper::RequestInterAd)
      .Params({"isFailedToRetry"})
      .Method("RequestRvAd", &MAXHelper::RequestRvAd)
      .Params({"isFailedToRetry"})
      .Method("RequestRvInterAd", &MAXHelper::RequestRvInterAd)
      .Params({"isFailedToRetry"})
      .Method("ShowInterAd", &MAXHelper::ShowInterAd)
      .Params({"luaData"})
      .Method("ShowRvAd", &MAXHelper::ShowRvAd)
      .Params({"customRollbackData"})
      .Method("ShowRvInterAd", &MAXHelper::ShowRvInterAd)
      .Params({"customRollbackData"})
      .Method("PlayAd", &MAXHelper::PlayAd)
      .Params({"customRollbackData"});
}

}  // namespace kestrin::runtime
