/*
 * Sends game events to the analytics SDK and keeps the account and clock in step with it. Init
 * reads the configuration, starts the SDK and then marks the bridge initialised, which InitFromLua
 * and the account methods test first. Track refreshes the dynamic properties through callbacks,
 * checks the event's own properties and hands them over as JSON; the special events skip the
 * refresh. Conversion and checks edit the caller's dictionary in place. Dynamic properties travel
 * the other way: the SDK pulls them through a provider that reads this object.
 */
#include "runtime/sdk/analytics/tga_helper.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "engine/core/game_object.h"
#include "runtime/core/analytics/tga_json.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/json/json_text.h"
#include "runtime/core/log/log.h"
#include "runtime/core/time/time_helper.h"
#include "runtime/lua/lua_component.h"
#include "runtime/resources/config/config_component.h"
#include "runtime/sdk/analytics/framework_event_sink.h"

namespace kestrin::runtime {
namespace {

// Texts longer than this many UTF-8 bytes, and lists of texts whose JSON text is, are
// refused by the service.
constexpr size_t kMaxTextBytes = 2048;
// The service keeps 13 integer digits and 3 decimals; the message names the wider range.
constexpr double kMaxNumber = 9999999999999.998;

// An integer text as the configuration holds it: blanks around, an optional sign.
int ParseMode(const std::string& text) {
  // Both searches give npos for an empty or blank text, which leaves the digits empty and ends in
  // the exception below. " +2 " is cut to "+2", then to "2".
  size_t begin = text.find_first_not_of(" \t\r\n");
  size_t end = text.find_last_not_of(" \t\r\n");
  std::string_view digits = begin == std::string::npos ? "" : std::string_view(text).substr(begin, end - begin + 1);
  // std::from_chars accepts a leading minus but not a plus.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  int mode = 0;
  auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), mode);
  // The stop position must be the end of the text: "1x" parses as 1 but stops at the x, and is
  // refused. A number too large for int sets the error.
  if (digits.empty() || error != std::errc() || stop != digits.data() + digits.size())
    throw FormatError(Txt::FormatWith("配置项'TGAMode'的值'{0}'不是整数。", text));
  return mode;
}

// True for an empty list. One element that is not a text makes it false, and ValidateProperties
// then does not measure the list.
bool IsTextList(const TgaValue::List& list) {
  for (const TgaValue& element : list)
    if (!std::holds_alternative<std::string>(element.value())) return false;
  return true;
}

// The number as a double when it is of a range-checked kind.
std::optional<double> CheckedNumber(const TgaValue::Value& value) {
  if (auto* v = std::get_if<int32_t>(&value)) return *v;
  // The conversion is exact up to 2^53, about 9.0E15. The limit lies near 1E13, so rounding of
  // larger values cannot change the outcome of the range check.
  if (auto* v = std::get_if<int64_t>(&value)) return static_cast<double>(*v);
  if (auto* v = std::get_if<float>(&value)) return *v;
  if (auto* v = std::get_if<double>(&value)) return *v;
  return std::nullopt;
}

bool StartsAndEndsWith(const std::string& text, char first, char last) {
  // The empty test must come first, as front and back need at least one character.
  return !text.empty() && text.front() == first && text.back() == last;
}
constexpr const char* kNotInitialised = "TGA 还未初始化，不可进行相关操作。";
constexpr const char* kBadEventName = "TGA 事件名称 eventName 无效。";
constexpr const char* kBadEventId = "TGA 事件ID eventID 无效。";

}  // namespace

const engine::TypeInfo& TGAHelper::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<TGAHelper>(
      "Kestrin.Runtime.TGAHelper",
      [](engine::TypeBuilder<TGAHelper>& t) { t.Field("EnableEditorTgaLog", &TGAHelper::EnableEditorTgaLog); });
  return type;
}

// The pointer is set from the start and SetSdk refuses null, so the methods use it without a test.
TGAHelper::TGAHelper() : sdk_(std::make_shared<engine::sdk::AnalyticsSdkStandIn>()) {}

TGAHelper::~TGAHelper() {
  // The SDK may outlive the bridge; it must not pull from a provider that is gone.
  if (sdk_->DynamicSuperPropertiesProvider() == &provider_) sdk_->SetDynamicSuperProperties(nullptr);
}

void TGAHelper::OnCreate() { InstallFrameworkEventSink(); }

void TGAHelper::SetSdk(std::shared_ptr<engine::sdk::AnalyticsSdk> sdk) {
  if (!sdk) throw std::invalid_argument("TGAHelper::SetSdk: the SDK is null");
  // The old SDK may live on with another owner, so it must let go of this bridge's provider; a
  // provider set by someone else is left alone. The new SDK gets the provider at the next
  // registration.
  if (sdk_->DynamicSuperPropertiesProvider() == &provider_) sdk_->SetDynamicSuperProperties(nullptr);
  sdk_ = std::move(sdk);
}

void TGAHelper::Init() {
  auto* config = KestrinComponentsGroup::GetComponent<ConfigComponent>();
  if (!config) return;  // the registry has written the Fatal line
  // The SDK's own object lives under the bridge's, so that it goes with it.
  engine::GameObject::Create("ThinkingAnalytics")->SetParent(gameObject(), false);
  engine::sdk::AnalyticsToken token;
  token.appId = config->GetString("TGAAppID", false);
  token.serverUrl = config->GetString("TGAServerUrl", false);
  // A mode that is not an integer throws here, before the SDK is started and before the bridge
  // counts as initialised.
  token.mode = static_cast<engine::sdk::AnalyticsMode>(ParseMode(config->GetString("TGAMode", false)));
  token.timeZone = engine::sdk::AnalyticsTimeZone::Local;
  sdk_->StartThinkingAnalytics(token);
  sdk_->EnableAutoTrack(engine::sdk::kAllAutoTrack);
  sdk_->EnableTracking(!m_Disable);
  sdk_->EnableLog(EnableEditorTgaLog);
  m_IsInitialised = true;
  MakeCommonParam();
  Log::Info("初始化 TGA 完毕。");
}

void TGAHelper::InitFromLua() {
  if (!m_IsInitialised) return;
  auto* lua = KestrinComponentsGroup::GetComponent<LuaComponent>();
  if (!lua) {
    Log::Fatal("Lua Component 无效。");
    return;
  }
  // The script's hook is optional: when it is unset the call is skipped, and the closing log line
  // is written all the same.
  if (lua->LuaTGAInitFromCSEventDelegate.IsValid()) lua->LuaTGAInitFromCSEventDelegate.Call();
  Log::Info("初始化Lua层 TGA 完毕。");
}

std::string TGAHelper::GetDeviceID() const { return sdk_->GetDeviceId(); }

void TGAHelper::EnableTracking(bool enabled) { sdk_->EnableTracking(enabled); }

void TGAHelper::SwitchTracking(bool open) {
  if (open)
    sdk_->OptInTracking();
  else
    sdk_->OptOutTracking();
}

void TGAHelper::Flush() { sdk_->Flush(); }

void TGAHelper::Track(const std::string& eventName, TgaProperties* properties, bool bConvertStringToObject) {
  if (eventName.empty()) return Log::Error(kBadEventName);
  // Conversion comes before the check because the length limit applies to texts: a JSON object
  // text of 3000 bytes passes once it has become a dictionary.
  if (bConvertStringToObject && properties) ConvertJsonTexts(*properties);
  // Runs before the check, so the callbacks have their effect even when the event is then refused.
  RefreshDynamicProperties();
  if (!ValidateProperties(properties)) return;
  sdk_->Track(eventName, properties ? ToJson(*properties) : engine::sdk::AnalyticsProperties());
}

void TGAHelper::TrackSpecial(engine::sdk::AnalyticsSpecialEvent::Kind kind, const std::string& eventName,
                             TgaProperties* properties, const std::string& extraId) {
  // Shared end of the three special events; the extra id is the first-check id or the event id. A
  // null dictionary passes the check and is sent as an empty set.
  if (!ValidateProperties(properties)) return;
  sdk_->Track(engine::sdk::AnalyticsSpecialEvent{
      kind, eventName, properties ? ToJson(*properties) : engine::sdk::AnalyticsProperties(), extraId});
}

void TGAHelper::FirstTrack(const std::string& eventName, TgaProperties* properties, const std::string& firstCheckID) {
  if (eventName.empty()) return Log::Error(kBadEventName);
  TrackSpecial(engine::sdk::AnalyticsSpecialEvent::Kind::FirstTime, eventName, properties, firstCheckID);
}

void TGAHelper::UpdatableTrack(const std::string& eventName, TgaProperties* properties, const std::string& eventID) {
  if (eventName.empty()) return Log::Error(kBadEventName);
  // An empty event id is refused here, whereas FirstTrack passes an empty check id on.
  if (eventID.empty()) return Log::Error(kBadEventId);
  TrackSpecial(engine::sdk::AnalyticsSpecialEvent::Kind::Updatable, eventName, properties, eventID);
}

void TGAHelper::OverWritableTrack(const std::string& eventName, TgaProperties* properties, const std::string& eventID) {
  if (eventName.empty()) return Log::Error(kBadEventName);
  if (eventID.empty()) return Log::Error(kBadEventId);
  TrackSpecial(engine::sdk::AnalyticsSpecialEvent::Kind::Overwritable, eventName, properties, eventID);
}

void TGAHelper::SetTimePot(const std::string& eventName) { sdk_->TimeEvent(eventName); }

bool TGAHelper::CheckInitialised() const {
  // Logs the error itself, so callers just return.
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

void TGAHelper::Login(const std::string& accountID) {
  if (!CheckInitialised()) return;
  if (accountID.empty()) return Log::Error("TGA 账号ID accountID 无效。");
  sdk_->Login(accountID);
  // Kept here because AccountID answers from this copy, not from the SDK.
  m_AccountID = accountID;
  AccountFirstLaunch = true;
  ClearAllProperties();
  CalibrateTime(TimeHelper::ServerTime());  // 0, and so nothing, while no server time is known
}

void TGAHelper::Logout() {
  if (!CheckInitialised()) return;
  sdk_->Logout();
  m_AccountID.reset();
}

std::optional<std::string> TGAHelper::AccountID() const {
  if (!CheckInitialised()) return std::nullopt;
  // Empty after Logout as well as before Init, but only the latter logs an error.
  return m_AccountID;
}

void TGAHelper::SetAccountID(std::optional<std::string> accountID) {
  // Changes the bridge's copy only; the SDK's login is untouched.
  if (CheckInitialised()) m_AccountID = std::move(accountID);
}

void TGAHelper::CalibrateTime(int64_t timestamp) {
  if (timestamp > 0) sdk_->CalibrateTime(timestamp);
}

void TGAHelper::CalibrateTimeWithNtp(const std::string& ntpServer) { sdk_->CalibrateTimeWithNtp(ntpServer); }

bool TGAHelper::IsList(const TgaValue& obj) {
  return std::holds_alternative<std::shared_ptr<TgaValue::List>>(obj.value());
}

// Stops at the first refusal, leaving the dictionary as it was. Only the top level is inspected:
// nested dictionaries and the elements of mixed lists are not examined.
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
      // Nulls are only noted here, since erasing would invalidate the running loop.
      hasNull = true;
      continue;
    }
    if (std::holds_alternative<TgaValue::Other>(v)) {
      Log::Warning("TGA 属性类型必须为其中之一： string, numberic, Boolean, DateTime, List, Dictionary");
      return false;
    }
    if (auto* text = std::get_if<std::string>(&v)) {
      // Counts bytes, not characters: 682 Chinese characters of three bytes make 2046 and pass,
      // 683 make 2049 and do not.
      if (text->size() > kMaxTextBytes) {
        Log::Warning("TGA 字符串属性值过长：{0}", *text);
        return false;
      }
    } else if (auto* list = std::get_if<std::shared_ptr<TgaValue::List>>(&v)) {
      if (IsTextList(**list)) {
        // The list is measured as JSON, so quotes, commas and brackets count towards the limit.
        std::string json = ToJsonText(ToJson(value));
        if (json.size() > kMaxTextBytes) {
          Log::Warning("TGA 列表属性值过长：{0}", json);
          return false;
        }
      }
    } else if (std::optional<double> number = CheckedNumber(v)) {
      // Not-a-number compares false both ways and passes.
      if (*number > kMaxNumber || *number < -kMaxNumber) {
        // For example, 9999999999999 passes and 10000000000000 ends here.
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
    // Only the outer characters are compared, so a text with a blank before its brace stays a
    // text.
    if (key.empty() || !text || !(StartsAndEndsWith(*text, '{', '}') || StartsAndEndsWith(*text, '[', ']'))) continue;
    nlohmann::ordered_json json = ParseJsonText(*text);
    // "{}" and "[]" carry nothing, so their entries are removed altogether.
    if (json.empty()) {
      emptied.push_back(i);
      continue;
    }
    TgaValue structured = ConvertJsonData(json);
    if (!structured.IsNull()) converted.emplace_back(i, std::move(structured));
  }
  // Replacing comes before erasing, while the stored indexes still match the positions.
  for (auto& [index, structured] : converted) properties[index].second = std::move(structured);
  // Erases from the back so that earlier indexes stay right: with 1 and 3 noted, erasing 1 first
  // would move entry 3 to 2.
  for (auto it = emptied.rbegin(); it != emptied.rend(); ++it)
    properties.erase(properties.begin() + static_cast<std::ptrdiff_t>(*it));
}

void TGAHelper::RefreshDynamicProperties() {
  // An event sent from inside a callback does not refresh again: it would never end.
  if (!m_IsRefreshingDynamicProperties) {
    m_IsRefreshingDynamicProperties = true;
    // The destructor clears the flag even if a callback throws; otherwise no later event would
    // refresh.
    struct Reset {
      bool& flag;
      ~Reset() { flag = false; }
    } reset{m_IsRefreshingDynamicProperties};
    // Each runs from a copy: a callback may register another, or none, while it runs.
    if (auto builtIn = m_BuiltInDynamicPropertyCallback) builtIn();
    if (m_IsUpdateDynamicPropertyEnabled)
      if (auto script = m_DynamicPropertyCallback) script();
  }
  // Also reached by an event sent from inside a callback, which goes out with the dynamic
  // properties as they stand at that moment.
  if (!m_DynamicCommonEventProperties.empty()) sdk_->SetDynamicSuperProperties(&provider_);
}

}  // namespace kestrin::runtime
