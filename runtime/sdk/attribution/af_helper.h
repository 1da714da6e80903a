#pragma once
// The attribution bridge. It starts the attribution SDK under the analytics distinct id,
// is the SDK's conversion listener, keeps the install's conversion data and the deep-link
// data of app opens, and delivers them to analytics and to the script's callbacks; data
// that arrive before the script has bound its callbacks wait under a flag and are
// replayed once at binding (af_replay.h). Reports the SDK makes on any thread are
// continued on the main thread; everything else runs there.

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/sdk/attribution_sdk.h"
#include "runtime/core/analytics/tga_value.h"
#include "runtime/core/components/kestrin_component.h"

namespace kestrin::runtime {

// Attribution data as the SDK's converter gives them: a JSON object of string keys to
// strings, booleans, numbers, nested values or null.
using AFDatas = nlohmann::ordered_json;

class AFHelper : public KestrinComponent {
  KESTRIN_OBJECT(AFHelper, KestrinComponent)

 public:
  AFHelper();

  // Starts the SDK once (later calls do nothing): "AFDevKey" and "AFiOSAppID" of the
  // configuration with this bridge as listener, debug mode from "AFLogEnable" ("true" or
  // "false", any case), the hub's InitATT, the analytics distinct id as customer user id
  // and as "ta_distinct_id" (both left out while analytics has no id), then StartSdk and
  // "初始化 AF 完毕。". The configuration is read before any SDK call: a missing key raises
  // the configuration's KestrinException and any other "AFLogEnable" raises FormatError,
  // with nothing started. Without the configuration component it logs
  // "Config Component 无效。".
  void Init();
  bool IsInitialised() const { return m_IsInitialised; }

  // ---- the SDK's listener: what it reports, on the main thread ----

  // Sends "AF_ConversionDataSuccess"; for a text that is not empty, the SDK's debug log,
  // "AF_ConversionDataParam" with the whole text, then the text becomes ConversionDatas.
  // On a first launch ("is_first_launch" reads true) the same data become DeepLinkDatas
  // and are delivered as a deferred deep link first; then the analytics bridge takes its
  // attribution properties and the data are delivered to the script. A text that is not
  // a JSON object (or nests too deep) logs "AF 归因数据无效：" with the reason after the two
  // events, and the kept data stay. Without an SDK component: "SDK Component 无效。", and
  // neither analytics nor the script get the conversion data.
  void onConversionDataSuccess(const std::string& conversionData);
  // Only the SDK's debug log.
  void onConversionDataFail(const std::string& error);
  // For a text that is not empty: the SDK's debug log, then the text becomes DeepLinkDatas
  // and is delivered as a link that was not deferred. A text that is not a JSON object
  // logs as above and the kept data stay.
  void onAppOpenAttribution(const std::string& attributionData);
  // Only the SDK's debug log.
  void onAppOpenAttributionFailure(const std::string& error);

  // Sends an attribution event. Entries with an empty key or a null value are dropped; the
  // others are sent as text ("True"/"False", decimal integers, doubles to 15 significant
  // digits, nested values as compact JSON). `eventValues` may be null for none. An empty
  // name logs "AF 事件名称 eventName 无效。" and sends nothing.
  void Track(const std::string& eventName, const TgaProperties* eventValues);

  // Hands the push token to the SDK for uninstall measurement.
  void RegisterAndroidUninstall(const std::string& token) { sdk_->UpdateServerUninstallToken(token); }
  // Nothing on this platform.
  void RegisteriOSUninstall(const std::string& /*token*/) {}
  void SetAccountID(const std::string& /*accountID*/) {}
  // The SDK's own id of this device.
  std::string GetAppsFlyerID() const { return sdk_->GetAppsFlyerId(); }

  // A recording stand-in until another SDK is set. REQUIRES: `sdk` is not null; set before Init.
  engine::sdk::AttributionSdk& Sdk() const { return *sdk_; }
  void SetSdk(std::shared_ptr<engine::sdk::AttributionSdk> sdk) { sdk_ = std::move(sdk); }

  // Calls the script's "__ON_SDK_AF_CONVERSION_DATAS" callback with a new table of every
  // stored entry whose key is not empty and whose value is not null, values as text. With
  // the callback not bound yet it sets IsConversionDatasNeedCallbackToLuaOnLuaBinding
  // instead. With no conversion data stored it does nothing. A missing Lua component
  // logs "Lua Component 无效。". Errors of the callbacks reach the caller.
  void DoOnGetConversionDatas();
  // Calls the script's "__ON_SDK_AF_DEEPLINK_DATAS" callback with a table of the stored
  // "custom_" entries and "campaign", "shortlink", "media_source", "af_status" and
  // "is_first_launch" (values as text), "deferred" ("1" or "0") and, when a "custom_"
  // entry was put and the link is not deferred or "af_status" is "Non-organic",
  // "HasRewardMerge" = "1". With the callback not bound yet, or no deep-link data stored,
  // it remembers `isDeferred` in IsDeferredDeepLinkDatas and sets
  // IsDeepLinkDatasNeedCallbackToLuaOnLuaBinding instead.
  void DoOnGetDeepLinkDatas(bool isDeferred);

  // The last data received; nullopt before any.
  const std::optional<AFDatas>& ConversionDatas() const { return m_ConversionDatas; }
  const std::optional<AFDatas>& DeepLinkDatas() const { return m_DeepLinkDatas; }
  // Stores what the SDK delivered; anything but an object or nullopt, or an object nested
  // deeper than kMaxJsonDepth (json_text.h), raises std::invalid_argument and the old
  // data stay.
  void SetConversionDatas(std::optional<AFDatas> datas);
  void SetDeepLinkDatas(std::optional<AFDatas> datas);

  // Data waiting for the script's callbacks, and whether the waiting deep link was deferred.
  bool IsConversionDatasNeedCallbackToLuaOnLuaBinding = false;
  bool IsDeepLinkDatasNeedCallbackToLuaOnLuaBinding = false;
  bool IsDeferredDeepLinkDatas = false;

  static void BindLua(engine::lua::State& lua);

 private:
  class Listener;

  // The SDK's JSON text as kept data; nullopt, after the error line, when it is not a
  // JSON object nested within bounds.
  static std::optional<AFDatas> ParseDatas(const std::string& text);

  bool m_IsInitialised = false;
  std::optional<AFDatas> m_ConversionDatas;
  std::optional<AFDatas> m_DeepLinkDatas;
  std::shared_ptr<engine::sdk::AttributionSdk> sdk_ = std::make_shared<engine::sdk::AttributionSdkStandIn>();
  std::shared_ptr<Listener> listener_;
};

}  // namespace kestrin::runtime
