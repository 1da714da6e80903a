#pragma once
// The attribution bridge. It keeps the install's conversion data and the deep-link data of
// app opens, and delivers them to the script's callbacks; data that arrive before the
// script has bound its callbacks wait under a flag and are replayed once at binding
// (af_replay.h). Main thread only.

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
  // Starts the attribution SDK. The SDK connection is not built yet: it does nothing.
  void Init();

  // Sends an attribution event. Entries with an empty key or a null value are dropped; the
  // others are sent as text ("True"/"False", decimal integers, doubles to 15 significant
  // digits, nested values as compact JSON). `eventValues` may be null for none. An empty
  // name logs "AF 事件名称 eventName 无效。" and sends nothing.
  void Track(const std::string& eventName, const TgaProperties* eventValues);

  // Hands the push token to the SDK for uninstall measurement.
  void RegisterAndroidUninstall(const std::string& token) { sdk_->UpdateServerUninstallToken(token); }

  // A recording stand-in until another SDK is set. REQUIRES: `sdk` is not null.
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
  std::optional<AFDatas> m_ConversionDatas;
  std::optional<AFDatas> m_DeepLinkDatas;
  std::shared_ptr<engine::sdk::AttributionSdk> sdk_ = std::make_shared<engine::sdk::AttributionSdkStandIn>();
};

}  // namespace kestrin::runtime
