/*
 * Carries attribution reports from the SDK to analytics and the script, and script events back to
 * the SDK. Init hands the listener over; a report is then posted to the main thread, parsed into a
 * JSON object, stored and delivered. The DoOnGet methods read the stored data rather than the
 * report, so storing has to come first. When the script's callback is not bound they raise a flag
 * instead, and the delivery can be repeated later from the same stored data. Failure reports go no
 * further than the SDK's debug log.
 */
#include "runtime/sdk/attribution/af_helper.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>

#include "engine/lua/lua.h"
#include "runtime/core/analytics/framework_events.h"
#include "runtime/core/analytics/tga_json.h"
#include "runtime/core/components/dispatcher.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/json/json_text.h"
#include "runtime/core/log/log.h"
#include "runtime/core/log/txt.h"
#include "runtime/lua/lua_component.h"
#include "runtime/resources/config/config_component.h"
#include "runtime/sdk/analytics/tga_lua.h"
#include "runtime/sdk/analytics/tga_value_text.h"
#include "runtime/sdk/hub/sdk_component.h"

namespace kestrin::runtime {
namespace {

// The deep-link entries besides the "custom_" ones that the script receives.
constexpr std::array<std::string_view, 5> kDeepLinkKeys = {"campaign", "shortlink", "media_source", "af_status",
                                                           "is_first_launch"};

// The standard text of a value: strings as they are, "True" or "False", numbers in the
// invariant form, nested values as JSON text.
std::string AFValueText(const nlohmann::ordered_json& value) {
  // Strings are returned before dump is reached, since dump would put quotes around them.
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
  // Must come before the signed test: is_number_integer is also true for unsigned values, and
  // reading 18446744073709551615 as int64_t would give -1.
  if (value.is_number_unsigned()) return std::to_string(value.get<uint64_t>());
  if (value.is_number_integer()) return std::to_string(value.get<int64_t>());
  if (value.is_number_float()) return Txt::ToText(value.get<double>());
  if (value.is_null()) return "";
  // Compact output. With the replace handler, bytes that are not valid UTF-8 become the
  // replacement character; the default handler would throw.
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string Lowered(std::string text) {
  // The cast to unsigned char is required: std::tolower is undefined for the negative values a
  // plain char can hold. In the default "C" locale only A to Z change.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// "AFLogEnable": "true" or "false" in any case, blanks around allowed.
bool ParseLogSwitch(const std::string& text) {
  // For " True " the word starts at 1 and ends at 4, so four characters are taken and lowered to
  // "true". Text that is empty or all blanks gives an empty word and raises FormatError.
  size_t begin = text.find_first_not_of(" \t\r\n");
  std::string word =
      begin == std::string::npos ? "" : Lowered(text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1));
  if (word != "true" && word != "false")
    throw FormatError(Txt::FormatWith("配置项'AFLogEnable'的值'{0}'不是布尔值。", text));
  return word == "true";
}

// Compares the text form, so the boolean true and the strings "true" and "TRUE" all count. The
// number 1 reads as "1" and does not; a missing key means false.
bool IsFirstLaunch(const AFDatas& datas) {
  auto it = datas.find("is_first_launch");
  return it != datas.end() && Lowered(AFValueText(*it)) == "true";
}

}  // namespace

// The SDK may report on any thread, and after the bridge is gone: each report is continued
// on the main thread, and only while the bridge still exists.
class AFHelper::Listener : public engine::sdk::AttributionConversionListener {
 public:
  explicit Listener(AFHelper& owner) : owner_(&owner) {}
  void onConversionDataSuccess(const std::string& conversionData) override {
    Continue(&AFHelper::onConversionDataSuccess, conversionData);
  }
  void onConversionDataFail(const std::string& error) override { Continue(&AFHelper::onConversionDataFail, error); }
  void onAppOpenAttribution(const std::string& attributionData) override {
    Continue(&AFHelper::onAppOpenAttribution, attributionData);
  }
  void onAppOpenAttributionFailure(const std::string& error) override {
    Continue(&AFHelper::onAppOpenAttributionFailure, error);
  }

 private:
  // The task holds its own copies of the reference and the text, because the caller's string may
  // be gone when the main thread runs it. Whether the bridge still exists is tested inside the
  // task, not when it is posted.
  void Continue(void (AFHelper::*step)(const std::string&), const std::string& text) {
    Dispatcher::RunOnMainThread([owner = owner_, step, text] {
      if (AFHelper* af = owner.Get()) (af->*step)(text);
    });
  }

  const engine::Ref<AFHelper> owner_;
};

const engine::TypeInfo& AFHelper::StaticType() {
  // Built on the first call and kept for the rest of the run, so callers may hold the returned
  // reference.
  static const engine::TypeInfo type = engine::TypeInfo::Make<AFHelper>("Kestrin.Runtime.AFHelper");
  return type;
}

AFHelper::AFHelper() : listener_(std::make_shared<Listener>(*this)) {}

void AFHelper::Init() {
  if (m_IsInitialised) return;
  auto* config = KestrinComponentsGroup::GetComponent<ConfigComponent>();
  if (!config) {
    Log::Fatal("Config Component 无效。");
    return;
  }
  // All three settings are read into locals first, because GetString and ParseLogSwitch can throw
  // and the SDK must not be left half set up.
  std::string devKey = config->GetString("AFDevKey", false);
  std::string appId = config->GetString("AFiOSAppID", false);
  bool isDebug = ParseLogSwitch(config->GetString("AFLogEnable", false));

  sdk_->InitSdk(devKey, appId, listener_);
  sdk_->SetIsDebug(isDebug);
  auto* hub = KestrinComponentsGroup::Find<SDKComponent>();
  if (hub) hub->InitATT();
  // Both the hub and its analytics bridge are optional here. Without either one the SDK still
  // starts, only with no customer user id.
  TGAHelper* tga = hub ? hub->GetTGAHelper() : nullptr;
  // The condition tests whether an id is present, not whether its text is empty. The ids are set
  // before StartSdk so that they are in place when the SDK begins its work.
  if (std::optional<std::string> distinctId = tga ? tga->DistinctID() : std::nullopt) {
    sdk_->SetCustomerUserId(*distinctId);
    sdk_->SetAdditionalData({{"ta_distinct_id", *distinctId}});
  }
  sdk_->StartSdk();
  // Set last: if a call above throws, the bridge does not count as initialised and Init can be
  // tried again.
  m_IsInitialised = true;
  Log::Info("初始化 AF 完毕。");
}

std::optional<AFDatas> AFHelper::ParseDatas(const std::string& text) {
  try {
    AFDatas datas = ParseJsonText(text);
    // Valid JSON is not enough: "[1]" parses but is an array, so it is logged and refused.
    if (datas.is_object()) return datas;
    Log::Error("AF 归因数据无效：{0}", std::string("不是 JSON 对象"));
  } catch (const nlohmann::json::exception& e) {
    Log::Error("AF 归因数据无效：{0}", std::string(e.what()));
  }
  return std::nullopt;
}

void AFHelper::onConversionDataSuccess(const std::string& conversionData) {
  // Sent before the empty check, so analytics counts the report even when it carries no data.
  TrackFrameworkEvent("AF_ConversionDataSuccess");
  if (conversionData.empty()) return;
  sdk_->AFLog("AF => onConversionDataSuccess => ", Txt::FormatWith("didReceiveConversionData => {0}", conversionData));
  TrackFrameworkEvent("AF_ConversionDataParam", {{"conversionData", conversionData}});
  std::optional<AFDatas> datas = ParseDatas(conversionData);
  if (!datas) return;
  // Passes a copy, because `datas` is still read below for the first-launch test and the deep
  // link.
  SetConversionDatas(datas);
  if (IsFirstLaunch(*datas)) {
    // `datas` is moved away here, so the code after this block works from m_ConversionDatas.
    SetDeepLinkDatas(std::move(datas));
    DoOnGetDeepLinkDatas(true);
  }
  auto* hub = KestrinComponentsGroup::GetComponent<SDKComponent>();
  if (!hub) {
    Log::Fatal("SDK Component 无效。");
    return;
  }
  if (TGAHelper* tga = hub->GetTGAHelper()) {
    // `converted` owns the dictionary that `properties` refers to and must outlive both calls
    // below. The std::get relies on SetConversionDatas having accepted only objects; another kind
    // would throw std::bad_variant_access.
    TgaValue converted = ConvertJsonData(*m_ConversionDatas);
    const auto& properties = *std::get<std::shared_ptr<TgaProperties>>(converted.value());
    tga->SetConversionDatasAsUserPropertiesSetOnce(&properties);
    tga->SetConversionDatasAsStaticCommonEventProperty(&properties);
  }
  DoOnGetConversionDatas();
}

void AFHelper::onConversionDataFail(const std::string& error) {
  if (!error.empty())
    sdk_->AFLog("AF => onConversionDataFail => ", Txt::FormatWith("didReceiveConversionDataWithError => {0}", error));
}

void AFHelper::onAppOpenAttribution(const std::string& attributionData) {
  if (attributionData.empty()) return;
  sdk_->AFLog("AF => onAppOpenAttribution => ", attributionData);
  std::optional<AFDatas> datas = ParseDatas(attributionData);
  if (!datas) return;
  // Stored before delivery because DoOnGetDeepLinkDatas takes its entries from m_DeepLinkDatas.
  SetDeepLinkDatas(std::move(datas));
  DoOnGetDeepLinkDatas(false);
}

void AFHelper::onAppOpenAttributionFailure(const std::string& error) {
  if (!error.empty()) sdk_->AFLog("AF => onAppOpenAttributionFailure => ", error);
}

void AFHelper::SetConversionDatas(std::optional<AFDatas> datas) {
  // nullopt passes the checks and clears the kept data, while a JSON null is a value that is not
  // an object and is refused.
  if (datas && !datas->is_object()) throw std::invalid_argument("AFHelper: conversion data must be a JSON object");
  if (datas && !IsWithinJsonDepth(*datas)) throw std::invalid_argument("AFHelper: conversion data nested too deep");
  m_ConversionDatas = std::move(datas);
}

void AFHelper::SetDeepLinkDatas(std::optional<AFDatas> datas) {
  if (datas && !datas->is_object()) throw std::invalid_argument("AFHelper: deep-link data must be a JSON object");
  if (datas && !IsWithinJsonDepth(*datas)) throw std::invalid_argument("AFHelper: deep-link data nested too deep");
  // Reached only after both checks, so a refused value cannot replace the kept data.
  m_DeepLinkDatas = std::move(datas);
}

void AFHelper::DoOnGetConversionDatas() {
  auto* lua = KestrinComponentsGroup::GetComponent<LuaComponent>();
  if (!lua) {
    Log::Fatal("Lua Component 无效。");
    return;
  }
  // Checked before the callback, so the waiting flag is never raised here when there is nothing to
  // deliver.
  if (!m_ConversionDatas) return;
  engine::lua::Function callback = lua->LuaAFConversionDatasFromCSEventDelegate;
  if (!callback.IsValid() || !lua->Env()) {
    IsConversionDatasNeedCallbackToLuaOnLuaBinding = true;
    return;
  }
  // Built anew for each delivery, so a script that edits its table does not touch the stored data.
  // From {"a": 1, "b": null} the script gets only a = "1".
  engine::lua::Table table = lua->Env()->NewTable();
  for (const auto& [key, value] : m_ConversionDatas->items())
    if (!key.empty() && !value.is_null()) table.RawSet(key, AFValueText(value));
  callback.Call(table);
}

void AFHelper::DoOnGetDeepLinkDatas(bool isDeferred) {
  auto* lua = KestrinComponentsGroup::GetComponent<LuaComponent>();
  if (!lua) {
    Log::Fatal("Lua Component 无效。");
    return;
  }
  engine::lua::Function callback = lua->LuaAFDeepLinkDatasFromCSEventDelegate;
  // Unlike the conversion data, missing deep-link data also raise the flag. `isDeferred` is kept
  // beside it because the stored data do not say which kind of link they came from.
  if (!callback.IsValid() || !lua->Env() || !m_DeepLinkDatas) {
    IsDeferredDeepLinkDatas = isDeferred;
    IsDeepLinkDatasNeedCallbackToLuaOnLuaBinding = true;
    return;
  }
  const AFDatas& datas = *m_DeepLinkDatas;
  auto status = datas.find("af_status");
  // A missing or null af_status reads as "", which does not match "Non-organic" below.
  std::string afStatus = status == datas.end() ? "" : AFValueText(*status);

  engine::lua::Table table = lua->Env()->NewTable();
  int customCount = 0;
  for (const auto& [key, value] : datas.items()) {
    if (key.empty() || value.is_null()) continue;
    // Counted after the empty and null entries were skipped, so customCount covers only "custom_"
    // entries that reach the script; {"custom_a": null} leaves it at 0. Keys that are neither
    // "custom_" nor listed are dropped.
    if (key.starts_with("custom_")) {
      ++customCount;
      table.RawSet(key, AFValueText(value));
    } else if (std::find(kDeepLinkKeys.begin(), kDeepLinkKeys.end(), key) != kDeepLinkKeys.end()) {
      table.RawSet(key, AFValueText(value));
    }
  }
  table.RawSet(std::string("deferred"), std::string(isDeferred ? "1" : "0"));
  // With one "custom_" entry, a direct link gets the mark whatever its status. A deferred link
  // gets it for "Non-organic" but not for "Organic", and the comparison is case-sensitive.
  if (customCount > 0 && (!isDeferred || afStatus == "Non-organic"))
    table.RawSet(std::string("HasRewardMerge"), std::string("1"));
  callback.Call(table);
}

void AFHelper::Track(const std::string& eventName, const TgaProperties* eventValues) {
  if (eventName.empty()) {
    Log::Error("AF 事件名称 eventName 无效。");
    return;
  }
  // Collected by key, so if the property list names a key twice, the later value replaces the
  // earlier one.
  engine::sdk::AttributionEventValues values;
  if (eventValues)
    for (const auto& [key, value] : *eventValues)
      if (!key.empty() && !value.IsNull()) values[key] = TgaValueText(value);
  sdk_->SendEvent(eventName, values);
}

void AFHelper::BindLua(engine::lua::State& lua) {
  // Params names the arguments of the Method just before it, so the two must stay together. The
  // two data properties turn nullopt into JSON null, which the script reads as nil.
  engine::lua::Class<AFHelper>(lua, "Kestrin.Runtime.AFHelper")
      .Base<KestrinComponent>()
      .Method("Init", &AFHelper::Init)
      .Method("onConversionDataSuccess", &AFHelper::onConversionDataSuccess)
      .Params({"conversionData"})
      .Method("onConversionDataFail", &AFHelper::onConversionDataFail)
      .Params({"error"})
      .Method("onAppOpenAttribution", &AFHelper::onAppOpenAttribution)
      .Params({"attributionData"})
      .Method("onAppOpenAttributionFailure", &AFHelper::onAppOpenAttributionFailure)
      .Params({"error"})
      .Method("RegisterAndroidUninstall", &AFHelper::RegisterAndroidUninstall)
      .Params({"token"})
      .Method("RegisteriOSUninstall", &AFHelper::RegisteriOSUninstall)
      .Params({"token"})
      .Method("SetAccountID", &AFHelper::SetAccountID)
      .Params({"accountID"})
      .Method("GetAppsFlyerID", &AFHelper::GetAppsFlyerID)
      .Method("Track",
              [](AFHelper& self, std::optional<std::string> eventName, engine::lua::Table eventValues) {
                TgaProperties values;
                // A script may leave the table out, and the event then goes out without values. A
                // key that is not a string makes TgaPropertiesFromLua throw before anything is
                // sent.
                if (eventValues.IsValid()) values = TgaPropertiesFromLua(eventValues);
                // A nil name becomes "", which Track logs and refuses.
                self.Track(eventName.value_or(""), &values);
              })
      .Params({"eventName", "eventValues"})
      .Method("DoOnGetConversionDatas", &AFHelper::DoOnGetConversionDatas)
      .Method("DoOnGetDeepLinkDatas", &AFHelper::DoOnGetDeepLinkDatas)
      .Params({"isDeferred"})
      .Property("ConversionDatas", [](AFHelper& self) { return LuaJson{self.ConversionDatas().value_or(nullptr)}; })
      .Property("DeepLinkDatas", [](AFHelper& self) { return LuaJson{self.DeepLinkDatas().value_or(nullptr)}; })
      .Field("IsConversionDatasNeedCallbackToLuaOnLuaBinding",
             &AFHelper::IsConversionDatasNeedCallbackToLuaOnLuaBinding)
      .Field("IsDeepLinkDatasNeedCallbackToLuaOnLuaBinding", &AFHelper::IsDeepLinkDatasNeedCallbackToLuaOnLuaBinding)
      .Field("IsDeferredDeepLinkDatas", &AFHelper::IsDeferredDeepLinkDatas);
}

}  // namespace kestrin::runtime
