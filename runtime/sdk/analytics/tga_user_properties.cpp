// The analytics bridge's user properties: the set and set-once stores, running totals
// and appended lists, and the attribution data kept as set-once properties.

#include <stdexcept>
#include <type_traits>

#include "runtime/core/analytics/tga_json.h"
#include "runtime/core/log/log.h"
#include "runtime/core/log/txt.h"
#include "runtime/sdk/analytics/tga_helper.h"
#include "runtime/sdk/analytics/tga_property_list.h"

namespace kestrin::runtime {
namespace {

// Logged, not thrown, when a caller passes an empty property name; the call then changes no store
// and sends nothing.
constexpr const char* kBadUserName = "TGA 用户属性名称 propertyName 无效。";

// `total` + `increment` when both are the same number kind; integers wrap as the
// service's own counters do rather than overflow.
template <class T>
std::optional<TgaValue> SumOf(const TgaValue::Value& total, T increment) {
  // The kinds must match exactly, so an int32 total with an int64 increment gives nullopt even
  // though both are integers.
  const T* old = std::get_if<T>(&total);
  if (!old) return std::nullopt;
  // Signed overflow is undefined in C++, so integers are added as unsigned and cast back. An int32
  // total of 2147483647 plus 1 becomes -2147483648.
  if constexpr (std::is_integral_v<T>) {
    using U = std::make_unsigned_t<T>;
    return TgaValue(static_cast<T>(static_cast<U>(*old) + static_cast<U>(increment)));
  } else {
    return TgaValue(static_cast<T>(*old + increment));
  }
}

// The kinds the service adds up; anything else is refused before it is stored.
bool IsAddable(const TgaValue::Value& value) {
  // bool and uint64_t are separate alternatives of the variant and are not listed here, so neither
  // can start or raise a total.
  return std::holds_alternative<int32_t>(value) || std::holds_alternative<int64_t>(value) ||
         std::holds_alternative<float>(value) || std::holds_alternative<double>(value);
}

}  // namespace

// ---- set ----

void TGAHelper::InstallUserPropertySet(const std::string& propertyName, TgaValue propertyValue) {
  if (propertyName.empty()) return Log::Error(kBadUserName);
  AddIfAbsent(m_UserPropertiesSet, propertyName, std::move(propertyValue));
}

// Changes only a name that is already stored; an absent name is left absent without a log line.
void TGAHelper::ModifyUserPropertySet(const std::string& propertyName, TgaValue propertyValue) {
  if (propertyName.empty()) return Log::Error(kBadUserName);
  ReplaceIfPresent(m_UserPropertiesSet, propertyName, std::move(propertyValue));
}

void TGAHelper::AddOrModifyUserPropertySet(const std::string& propertyName, TgaValue propertyValue) {
  if (propertyName.empty()) return Log::Error(kBadUserName);
  AddOrReplace(m_UserPropertiesSet, propertyName, std::move(propertyValue));
}

void TGAHelper::UninstallUserPropertySet(const std::string& propertyName) {
  if (propertyName.empty()) return Log::Error(kBadUserName);
  // The service is told to unset only what this store held. A name that was never installed, or
  // was already removed, ends here without an SDK call.
  if (!RemoveIfPresent(m_UserPropertiesSet, propertyName)) return;
  sdk_->UserUnset(propertyName);
}

void TGAHelper::UninstallUserPropertiesSet(const std::vector<std::string>* propertyNameList) {
  if (!propertyNameList) return Log::Error("TGA 用户属性名称列表 propertyNameList 无效。");
  for (const std::string& name : *propertyNameList) UninstallUserPropertySet(name);
}

void TGAHelper::UninstallAllUserPropertiesSet() {
  // The names are copied first because each uninstall erases from m_UserPropertiesSet, which would
  // invalidate an iterator walking that same store.
  std::vector<std::string> names;
  for (const auto& entry : m_UserPropertiesSet) names.push_back(entry.first);
  UninstallUserPropertiesSet(&names);
  m_UserPropertiesSet.clear();
}

void TGAHelper::GenerateAllUserPropertiesSet() {
  // Nothing is sent when the check refuses the store. Sending does not empty it, so the next call
  // sends the kept entries again along with newer ones.
  if (ValidateProperties(&m_UserPropertiesSet)) sdk_->UserSet(ToJson(m_UserPropertiesSet));
}

// ---- increments and appends ----

void TGAHelper::UserPropertyAdd(const std::string& propertyName, TgaValue propertyValue) {
  if (propertyName.empty()) return Log::Error(kBadUserName);
  if (propertyValue.IsNull()) return Log::Error("TGA 用户属性值 propertyValue 无效。");
  // This refers into propertyValue, so propertyValue may be moved from only after the last use of
  // `increment`; the first-time branch below therefore copies it.
  const TgaValue::Value& increment = propertyValue.value();
  if (!IsAddable(increment)) return Log::Error("TGA 用户属性值 propertyValue 类型必须为 numberic 类型。");
  auto it = FindProperty(m_UserPropertiesAdd, propertyName);
  if (it == m_UserPropertiesAdd.end()) {
    m_UserPropertiesAdd.emplace_back(propertyName, propertyValue);
  } else {
    // The visit picks the increment's kind and asks SumOf for a total of that same kind. A stored
    // int32 5 with an int32 3 gives 8; with a double 3.0 it gives nullopt.
    std::optional<TgaValue> total = std::visit(
        [&](const auto& v) -> std::optional<TgaValue> {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, int32_t> || std::is_same_v<V, int64_t> || std::is_same_v<V, float> ||
                        std::is_same_v<V, double>)
            return SumOf<V>(it->second.value(), v);
          else
            return std::nullopt;
        },
        increment);
    // Thrown before the total is replaced and before anything is sent, so a mismatch leaves both
    // the store and the service as they were.
    if (!total)
      throw std::invalid_argument(Txt::FormatWith("TGA 用户属性 {0} 的累计值与增量不是同一种数值类型。", propertyName));
    it->second = std::move(*total);
  }
  // The service receives the increment alone, not the total. Adding 5 and then 3 keeps 8 here and
  // sends 5 and then 3; sending the total would count the first 5 twice.
  TgaProperties one{{propertyName, std::move(propertyValue)}};
  sdk_->UserAdd(ToJson(one));
}

// Appended lists live in the same store as the set properties, so GenerateAllUserPropertiesSet
// sends the whole list as well. Appending [3] to a stored [1, 2] keeps [1, 2, 3] and sends only
// [3].
void TGAHelper::UserPropertyAppend(const std::string& propertyName, TgaValue::List propertyValue) {
  if (propertyName.empty()) return Log::Error(kBadUserName);
  auto it = FindProperty(m_UserPropertiesSet, propertyName);
  if (it == m_UserPropertiesSet.end()) {
    m_UserPropertiesSet.emplace_back(propertyName, propertyValue);
  } else {
    // Lists are held through a shared pointer, so the alternative to ask for is the pointer type;
    // a stored text or number gives null and the append is refused before any change.
    const auto* stored = std::get_if<std::shared_ptr<TgaValue::List>>(&it->second.value());
    if (!stored)
      throw std::invalid_argument(Txt::FormatWith("TGA 用户属性 {0} 的值不是列表，不能追加。", propertyName));
    // A fresh list: the stored one may be shared with a value handed out earlier.
    TgaValue::List appended = **stored;
    appended.insert(appended.end(), propertyValue.begin(), propertyValue.end());
    it->second = TgaValue(std::move(appended));
  }
  // The last use of propertyValue, hence the move; both branches above copy from it.
  TgaProperties one{{propertyName, TgaValue(std::move(propertyValue))}};
  sdk_->UserAppend(ToJson(one));
}

void TGAHelper::DeleteUser() { sdk_->UserDelete(); }

// Empties stores in memory only. No SDK call is made, so this does not unset anything on the
// service.
void TGAHelper::ClearAllProperties() {
  m_StaticCommonEventProperties.clear();
  m_UserPropertiesSet.clear();
  m_UserPropertiesSetOnce.clear();
}

// ---- set once ----

void TGAHelper::InstallUserPropertySetOnce(const std::string& propertyName, TgaValue propertyValue) {
  if (propertyName.empty()) return Log::Error(kBadUserName);
  // The first value wins: a second install under the same name is dropped silently.
  AddIfAbsent(m_UserPropertiesSetOnce, propertyName, std::move(propertyValue));
}

void TGAHelper::GenerateAllUserPropertiesSetOnce() {
  if (ValidateProperties(&m_UserPropertiesSetOnce)) sdk_->UserSetOnce(ToJson(m_UserPropertiesSetOnce));
}

void TGAHelper::SetConversionDatasAsUserPropertiesSetOnce(const TgaProperties* conversionData) {
  if (!conversionData) return Log::Error("TGA 有AF传入的归因数据 conversionData 无效。");
  // Only these names are taken from the attribution data, each as text, so a numeric campaign_id
  // of 42 is stored as "42". Absent or null entries are skipped, and a name installed earlier
  // keeps its value.
  for (const char* name :
       {"af_status", "media_source", "campaign", "campaign_id", "adset", "adset_id", "af_ad", "ad_id", "af_siteid"})
    if (auto text = AttributionText(*conversionData, name)) InstallUserPropertySetOnce(name, std::move(*text));
  // Sends the whole set-once store, including properties installed by other callers, and does so
  // even when the data held none of the names above.
  GenerateAllUserPropertiesSetOnce();
}

}  // namespace kestrin::runtime
