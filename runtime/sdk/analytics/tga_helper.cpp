#include "runtime/sdk/analytics/tga_helper.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "engine/lua/lua.h"
#include "runtime/core/analytics/tga_json.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/json/json_text.h"
#include "runtime/core/log/log.h"
#include "runtime/lua/lua_component.h"
#include "runtime/resources/config/config_component.h"
#include "runtime/sdk/analytics/framework_event_sink.h"
#include "runtime/sdk/analytics/tga_lua.h"
#include "runtime/sdk/analytics/tga_value_text.h"

namespace kestrin::runtime {
namespace {

// Texts longer than this many UTF-8 bytes, and lists of texts whose JSON text is, are
// refused by the service.
constexpr size_t kMaxTextBytes = 2048;
// The service keeps 13 integer digits and 3 decimals; the message names the wider range.
constexpr double kMaxNumber = 9999999999999.998;

// An integer text as the configuration holds it: blanks around, an optional sign.
int ParseMode(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t\r\n");
  size_t end = text.find_last_not_of(" \t\r\n");
  std::string_view digits = begin == std::string::npos ? "" : std::string_view(text).substr(begin, end - begin + 1);
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  int mode = 0;
  auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), mode);
  if (digits.empty() || error != std::errc() || stop != digits.data() + digits.size())
    throw FormatError(Txt::FormatWith("配置项'TGAMode'的值'{0}'不是整数。", text));
  return mode;
}

bool IsTextList(const TgaValue::List& list) {
  for (const TgaValue& element : list)
    if (!std::holds_alternative<std::string>(element.value())) return false;
  return true;
}

// The number as a double when it is of a range-checked kind.
std::optional<double> CheckedNumber(const TgaValue::Value& value) {
  if (auto* v = std::get_if<int32_t>(&value)) return *v;
  if (auto* v = std::get_if<int64_t>(&value)) return static_cast<double>(*v);
  if (auto* v = std::get_if<float>(&value)) return *v;
  if (auto* v = std::get_if<double>(&value)) return *v;
  return std::nullopt;
}

bool StartsAndEndsWith(const std::string& text, char first, char last) {
  return !text.empty() && text.front() == first && text.back() == last;
}

TgaProperties::iterator FindProperty(TgaProperties& properties, const std::string& name) {
  return std::find_if(properties.begin(), properties.end(), [&name](const auto& entry) { return entry.first == name; });
}

// The text of `name` in the attribution data, when it is there and not null.
std::optional<std::string> AttributionText(const TgaProperties& conversionData, std::string_view name) {
  for (const auto& [key, value] : conversionData)
    if (key == name && !value.IsNull()) return TgaValueText(value);
  return std::nullopt;
}

// A script's attribution table; nil is none.
std::optional<TgaProperties> ConversionDatasFromLua(const engine::lua::Table& table) {
  if (!table.IsValid()) return std::nullopt;
  return TgaPropertiesFromLua(table);
}

constexpr const char* kNotInitialised = "TGA 还未初始化，不可进行相关操作。";
constexpr const char* kBadStaticName = "TGA 静态公共事件属性名称 propertyName 无效。";
constexpr const char* kBadConversionData = "TGA 有AF传入的归因数据 conversionData 无效。";

}  // namespace

const engine::TypeInfo& TGAHelper::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<TGAHelper>(
      "Kestrin.Runtime.TGAHelper",
      [](engine::TypeBuilder<TGAHelper>& t) { t.Field("EnableEditorTgaLog", &TGAHelper::EnableEditorTgaLog); });
  return type;
}

TGAHelper::TGAHelper() : sdk_(std::make_shared<engine::sdk::AnalyticsSdkStandIn>()) {}

TGAHelper::~TGAHelper() {
  // The SDK may outlive the bridge; it must not pull from a provider that is gone.
  if (sdk_->DynamicSuperPropertiesProvider() == &provider_) sdk_->SetDynamicSuperProperties(nullptr);
}

void TGAHelper::OnCreate() { InstallFrameworkEventSink(); }

void TGAHelper::SetSdk(std::shared_ptr<engine::sdk::AnalyticsSdk> sdk) {
  if (!sdk) throw std::invalid_argument("TGAHelper::SetSdk: the SDK is null");
  if (sdk_->DynamicSuperPropertiesProvider() == &provider_) sdk_->SetDynamicSuperProperties(nullptr);
  sdk_ = std::move(sdk);
}

void TGAHelper::Init() {
  auto* config = KestrinComponentsGroup::GetComponent<ConfigComponent>();
  if (!config) return;  // the registry has written the Fatal line
  engine::sdk::AnalyticsToken token;
  token.appId = config->GetString("TGAAppID", false);
  token.serverUrl = config->GetString("TGAServerUrl", false);
  token.mode = static_cast<engine::sdk::AnalyticsMode>(ParseMode(config->GetString("TGAMode", false)));
  token.timeZone = engine::sdk::AnalyticsTimeZone::Local;
  sdk_->StartThinkingAnalytics(token);
  sdk_->EnableAutoTrack(engine::sdk::kAllAutoTrack);
  sdk_->EnableTracking(!m_Disable);
  sdk_->EnableLog(EnableEditorTgaLog);
  m_IsInitialised = true;
  Log::Info("初始化 TGA 完毕。");
}

void TGAHelper::InitFromLua() {
  if (!m_IsInitialised) return;
  auto* lua = KestrinComponentsGroup::GetComponent<LuaComponent>();
  if (!lua) {
    Log::Fatal("Lua Component 无效。");
    return;
  }
  if (lua->LuaTGAInitFromCSEventDelegate.IsValid()) lua->LuaTGAInitFromCSEventDelegate.Call();
  Log::Info("初始化Lua层 TGA 完毕。");
}

std::string TGAHelper::GetDeviceID() const { return sdk_->GetDeviceId(); }

void TGAHelper::Track(const std::string& eventName, TgaProperties* properties, bool bConvertStringToObject) {
  if (eventName.empty()) {
    Log::Error("TGA 事件名称 eventName 无效。");
    return;
  }
  if (bConvertStringToObject && properties) ConvertJsonTexts(*properties);
  RefreshDynamicProperties();
  if (!ValidateProperties(properties)) return;
  sdk_->Track(eventName, properties ? ToJson(*properties) : engine::sdk::AnalyticsProperties());
}

bool TGAHelper::CheckInitialised() const {
  if (!m_IsInitialised) Log::Error(kNotInitialised);
  return m_IsInitialised;
}

std::optional<std::string> TGAHelper::DistinctID() const {
  if (!CheckInitialised()) return std::nullopt;
  return sdk_->GetDistinctId();
}

void TGAHelper::SetDistinctID(const std::string& distinctID) {
  if (CheckInitialised()) sdk_->Identify(distinctID);
}

void TGAHelper::PushStaticCommonEventProperties() {
  if (ValidateProperties(&m_StaticCommonEventProperties))
    sdk_->SetSuperProperties(ToJson(m_StaticCommonEventProperties));
}

void TGAHelper::AddStaticCommonEventProperty(const std::string& propertyName, TgaValue propertyValue) {
  if (propertyName.empty()) return Log::Error(kBadStaticName);
  if (FindProperty(m_StaticCommonEventProperties, propertyName) == m_StaticCommonEventProperties.end())
    m_StaticCommonEventProperties.emplace_back(propertyName, std::move(propertyValue));
  PushStaticCommonEventProperties();
}

void TGAHelper::ModifyStaticCommonEventProperty(const std::string& propertyName, TgaValue propertyValue) {
  if (propertyName.empty()) return Log::Error(kBadStaticName);
  auto it = FindProperty(m_StaticCommonEventProperties, propertyName);
  if (it == m_StaticCommonEventProperties.end()) return;
  it->second = std::move(propertyValue);
  PushStaticCommonEventProperties();
}

void TGAHelper::RemoveStaticCommonEventProperty(const std::string& propertyName) {
  if (propertyName.empty()) return Log::Error(kBadStaticName);
  auto it = FindProperty(m_StaticCommonEventProperties, propertyName);
  if (it == m_StaticCommonEventProperties.end()) return;
  m_StaticCommonEventProperties.erase(it);
  if (!ValidateProperties(&m_StaticCommonEventProperties)) return;
  sdk_->UnsetSuperProperty(propertyName);
  sdk_->SetSuperProperties(ToJson(m_StaticCommonEventProperties));
}

void TGAHelper::RemoveAllStaticCommonEventProperties() {
  m_StaticCommonEventProperties.clear();
  sdk_->ClearSuperProperties();
  sdk_->SetSuperProperties(ToJson(m_StaticCommonEventProperties));
}

void TGAHelper::InstallUserPropertySetOnce(const std::string& propertyName, TgaValue propertyValue) {
  if (propertyName.empty()) return Log::Error("TGA 用户属性名称 propertyName 无效。");
  if (FindProperty(m_UserPropertiesSetOnce, propertyName) == m_UserPropertiesSetOnce.end())
    m_UserPropertiesSetOnce.emplace_back(propertyName, std::move(propertyValue));
}

void TGAHelper::GenerateAllUserPropertiesSetOnce() {
  if (ValidateProperties(&m_UserPropertiesSetOnce)) sdk_->UserSetOnce(ToJson(m_UserPropertiesSetOnce));
}

void TGAHelper::SetConversionDatasAsStaticCommonEventProperty(const TgaProperties* conversionData) {
  if (!conversionData) return Log::Error(kBadConversionData);
  for (const char* name : {"media_source", "af_channel"})
    if (auto text = AttributionText(*conversionData, name)) AddStaticCommonEventProperty(name, std::move(*text));
}

void TGAHelper::SetConversionDatasAsUserPropertiesSetOnce(const TgaProperties* conversionData) {
  if (!conversionData) return Log::Error(kBadConversionData);
  for (const char* name :
       {"af_status", "media_source", "campaign", "campaign_id", "adset", "adset_id", "af_ad", "ad_id", "af_siteid"})
    if (auto text = AttributionText(*conversionData, name)) InstallUserPropertySetOnce(name, std::move(*text));
  GenerateAllUserPropertiesSetOnce();
}

TgaProperties& TGAHelper::GetDynamicSuperProperties() {
  ValidateProperties(&m_DynamicCommonEventProperties);
  return m_DynamicCommonEventProperties;
}

void TGAHelper::RegisterBuiltInDynamicProperty(std::function<void()> callBack) {
  m_BuiltInDynamicPropertyCallback = std::move(callBack);
}

void TGAHelper::RegisterDynamicProperty(std::function<void()> callBack) {
  m_DynamicPropertyCallback = std::move(callBack);
}

engine::sdk::AnalyticsProperties TGAHelper::Provider::GetDynamicSuperProperties() {
  return ToJson(owner_.GetDynamicSuperProperties());
}

bool TGAHelper::ValidateProperties(TgaProperties* properties) {
  if (!properties) return true;
  bool hasNull = false;
  for (const auto& [key, value] : *properties) {
    if (key.empty()) {
      Log::Warning("TGA 属性名称非法。");
      return false;
    }
    const TgaValue::Value& v = value.value();
    if (value.IsNull()) {
      hasNull = true;
      continue;
    }
    if (std::holds_alternative<TgaValue::Other>(v)) {
      Log::Warning("TGA 属性类型必须为其中之一： string, numberic, Boolean, DateTime, List, Dictionary");
      return false;
    }
    if (auto* text = std::get_if<std::string>(&v)) {
      if (text->size() > kMaxTextBytes) {
        Log::Warning("TGA 字符串属性值过长：{0}", *text);
        return false;
      }
    } else if (auto* list = std::get_if<std::shared_ptr<TgaValue::List>>(&v)) {
      if (IsTextList(**list)) {
        std::string json = ToJsonText(ToJson(value));
        if (json.size() > kMaxTextBytes) {
          Log::Warning("TGA 列表属性值过长：{0}", json);
          return false;
        }
      }
    } else if (std::optional<double> number = CheckedNumber(v)) {
      // Not-a-number compares false both ways and passes.
      if (*number > kMaxNumber || *number < -kMaxNumber) {
        Log::Warning("TGA数字属性值无效：{0}, 数据范围是-9E15至9E15，小数点最多保留3位", *number);
        return false;
      }
    }
  }
  if (hasNull) std::erase_if(*properties, [](const auto& entry) { return entry.second.IsNull(); });
  return true;
}

void TGAHelper::ConvertJsonTexts(TgaProperties& properties) {
  // Everything is parsed before anything changes: a text that does not parse leaves the
  // dictionary as it was.
  std::vector<std::pair<size_t, TgaValue>> converted;
  std::vector<size_t> emptied;
  for (size_t i = 0; i < properties.size(); ++i) {
    const auto& [key, value] = properties[i];
    const auto* text = std::get_if<std::string>(&value.value());
    if (key.empty() || !text || !(StartsAndEndsWith(*text, '{', '}') || StartsAndEndsWith(*text, '[', ']'))) continue;
    nlohmann::ordered_json json = ParseJsonText(*text);
    if (json.empty()) {
      emptied.push_back(i);
      continue;
    }
    TgaValue structured = ConvertJsonData(json);
    if (!structured.IsNull()) converted.emplace_back(i, std::move(structured));
  }
  for (auto& [index, structured] : converted) properties[index].second = std::move(structured);
  for (auto it = emptied.rbegin(); it != emptied.rend(); ++it)
    properties.erase(properties.begin() + static_cast<std::ptrdiff_t>(*it));
}

void TGAHelper::RefreshDynamicProperties() {
  // An event sent from inside a callback does not refresh again: it would never end.
  if (!m_IsRefreshingDynamicProperties) {
    m_IsRefreshingDynamicProperties = true;
    struct Reset {
      bool& flag;
      ~Reset() { flag = false; }
    } reset{m_IsRefreshingDynamicProperties};
    // Each runs from a copy: a callback may register another, or none, while it runs.
    if (auto builtIn = m_BuiltInDynamicPropertyCallback) builtIn();
    if (m_IsUpdateDynamicPropertyEnabled)
      if (auto script = m_DynamicPropertyCallback) script();
  }
  if (!m_DynamicCommonEventProperties.empty()) sdk_->SetDynamicSuperProperties(&provider_);
}

void TGAHelper::BindLua(engine::lua::State& lua) {
  engine::lua::Class<TGAHelper>(lua, "Kestrin.Runtime.TGAHelper")
      .Base<KestrinComponent>()
      .Method("Track",
              [](TGAHelper& self, std::optional<std::string> eventName, engine::lua::Table properties,
                 bool bConvertStringToObject) {
                if (!properties.IsValid()) return self.Track(eventName.value_or(""), nullptr, bConvertStringToObject);
                TgaProperties converted;
                try {
                  converted = TgaPropertiesFromLua(properties);
                } catch (const std::invalid_argument& e) {
                  throw std::invalid_argument(std::string("bad argument #2 to 'Kestrin.Runtime.TGAHelper:Track' (") +
                                              e.what() + ")");
                }
                self.Track(eventName.value_or(""), &converted, bConvertStringToObject);
              })
      .Params({"eventName", "properties", "convertStringToObject"})
      .Method("InitFromLua", &TGAHelper::InitFromLua)
      .Method("GetDeviceID", &TGAHelper::GetDeviceID)
      .Property("DistinctID", &TGAHelper::DistinctID,
                [](TGAHelper& self, const std::string& distinctID) { self.SetDistinctID(distinctID); })
      .Property("StaticCommonEventProperties",
                [](TGAHelper& self) { return LuaJson{ToJson(self.StaticCommonEventProperties())}; })
      .Method("AddStaticCommonEventProperty",
              [](TGAHelper& self, std::optional<std::string> propertyName, engine::lua::Value propertyValue) {
                self.AddStaticCommonEventProperty(propertyName.value_or(""), TgaValueFromLua(propertyValue));
              })
      .Params({"propertyName", "propertyValue"})
      .Method("ModifyStaticCommonEventProperty",
              [](TGAHelper& self, std::optional<std::string> propertyName, engine::lua::Value propertyValue) {
                self.ModifyStaticCommonEventProperty(propertyName.value_or(""), TgaValueFromLua(propertyValue));
              })
      .Params({"propertyName", "propertyValue"})
      .Method("RemoveStaticCommonEventProperty",
              [](TGAHelper& self, std::optional<std::string> propertyName) {
                self.RemoveStaticCommonEventProperty(propertyName.value_or(""));
              })
      .Params({"propertyName"})
      .Method("RemoveAllStaticCommonEventProperties", &TGAHelper::RemoveAllStaticCommonEventProperties)
      .Property("UserPropertiesSetOnce", [](TGAHelper& self) { return LuaJson{ToJson(self.UserPropertiesSetOnce())}; })
      .Method("InstallUserPropertySetOnce",
              [](TGAHelper& self, std::optional<std::string> propertyName, engine::lua::Value propertyValue) {
                self.InstallUserPropertySetOnce(propertyName.value_or(""), TgaValueFromLua(propertyValue));
              })
      .Params({"propertyName", "propertyValue"})
      .Method("GenerateAllUserPropertiesSetOnce", &TGAHelper::GenerateAllUserPropertiesSetOnce)
      .Method("SetConversionDatasAsStaticCommonEventProperty",
              [](TGAHelper& self, engine::lua::Table conversionData) {
                std::optional<TgaProperties> datas = ConversionDatasFromLua(conversionData);
                self.SetConversionDatasAsStaticCommonEventProperty(datas ? &*datas : nullptr);
              })
      .Params({"conversionData"})
      .Method("SetConversionDatasAsUserPropertiesSetOnce",
              [](TGAHelper& self, engine::lua::Table conversionData) {
                std::optional<TgaProperties> datas = ConversionDatasFromLua(conversionData);
                self.SetConversionDatasAsUserPropertiesSetOnce(datas ? &*datas : nullptr);
              })
      .Params({"conversionData"});
}

}  // namespace kestrin::runtime
