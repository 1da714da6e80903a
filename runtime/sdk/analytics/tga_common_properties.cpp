// The analytics bridge's common properties: the static (super) properties it pushes and
// the dynamic ones the SDK pulls from it.

#include "runtime/core/analytics/tga_json.h"
#include "runtime/core/log/log.h"
#include "runtime/sdk/analytics/tga_helper.h"
#include "runtime/sdk/analytics/tga_property_list.h"

namespace kestrin::runtime {
namespace {

constexpr const char* kBadStaticName = "TGA 静态公共事件属性名称 propertyName 无效。";
constexpr const char* kBadDynamicName = "动态公共事件属性名称 propertyName 无效。";
constexpr const char* kBadDynamicChangeName = "TGA 动态公共事件属性名称 propertyName 无效。";

}  // namespace

// ---- static ----

void TGAHelper::PushStaticCommonEventProperties() {
  // The check also erases null entries from the stored dictionary, so none reach the SDK. If it
  // refuses, nothing is pushed and the SDK keeps what it was last given.
  if (ValidateProperties(&m_StaticCommonEventProperties))
    sdk_->SetSuperProperties(ToJson(m_StaticCommonEventProperties));
}

void TGAHelper::AddStaticCommonEventProperty(const std::string& propertyName, TgaValue propertyValue) {
  if (propertyName.empty()) return Log::Error(kBadStaticName);
  AddIfAbsent(m_StaticCommonEventProperties, propertyName, std::move(propertyValue));
  PushStaticCommonEventProperties();
}

void TGAHelper::ModifyStaticCommonEventProperty(const std::string& propertyName, TgaValue propertyValue) {
  if (propertyName.empty()) return Log::Error(kBadStaticName);
  // An unknown name changes nothing, so the push is skipped.
  if (ReplaceIfPresent(m_StaticCommonEventProperties, propertyName, std::move(propertyValue)))
    PushStaticCommonEventProperties();
}

void TGAHelper::RemoveStaticCommonEventProperty(const std::string& propertyName) {
  if (propertyName.empty()) return Log::Error(kBadStaticName);
  if (!RemoveIfPresent(m_StaticCommonEventProperties, propertyName)) return;
  if (!ValidateProperties(&m_StaticCommonEventProperties)) return;
  // The pushed dictionary merely lacks the removed name, so the SDK is told of the removal by a
  // call of its own before the rest is pushed again.
  sdk_->UnsetSuperProperty(propertyName);
  sdk_->SetSuperProperties(ToJson(m_StaticCommonEventProperties));
}

void TGAHelper::RemoveAllStaticCommonEventProperties() {
  m_StaticCommonEventProperties.clear();
  sdk_->ClearSuperProperties();
  sdk_->SetSuperProperties(ToJson(m_StaticCommonEventProperties));
}

void TGAHelper::SetConversionDatasAsStaticCommonEventProperty(const TgaProperties* conversionData) {
  if (!conversionData) return Log::Error("TGA 有AF传入的归因数据 conversionData 无效。");
  // A name without a text is skipped. Each one found is added separately, so two texts mean two
  // pushes.
  for (const char* name : {"media_source", "af_channel"})
    if (auto text = AttributionText(*conversionData, name)) AddStaticCommonEventProperty(name, std::move(*text));
}

// ---- dynamic ----

void TGAHelper::RegisterDynamicProvider() {
  // Hands over the provider's address, not the values: the SDK asks it for them later, and so sees
  // changes made after this call.
  if (ValidateProperties(&m_DynamicCommonEventProperties)) sdk_->SetDynamicSuperProperties(&provider_);
}

void TGAHelper::AddDynamicCommonEventProperty(const std::string& propertyName, TgaValue propertyValue) {
  if (propertyName.empty()) return Log::Error(kBadDynamicName);
  AddIfAbsent(m_DynamicCommonEventProperties, propertyName, std::move(propertyValue));
  RegisterDynamicProvider();
}

void TGAHelper::RemoveDynamicCommonEventProperty(const std::string& propertyName) {
  if (propertyName.empty()) return Log::Error(kBadDynamicName);
  if (!RemoveIfPresent(m_DynamicCommonEventProperties, propertyName)) return;
  RegisterDynamicProvider();
}

void TGAHelper::RemoveAllDynamicCommonEventProperties() {
  m_DynamicCommonEventProperties.clear();
  // The provider stays registered and now yields an empty set. An empty dictionary has nothing to
  // check.
  sdk_->SetDynamicSuperProperties(&provider_);
}

void TGAHelper::ModifyDynamicCommonEventProperty(const std::string& propertyName, TgaValue propertyValue) {
  if (propertyName.empty()) return Log::Error(kBadDynamicChangeName);
  if (ReplaceIfPresent(m_DynamicCommonEventProperties, propertyName, std::move(propertyValue)))
    RegisterDynamicProvider();
}

void TGAHelper::AddOrModifyDynamicCommonEventProperty(const std::string& propertyName, TgaValue propertyValue) {
  if (propertyName.empty()) return Log::Error(kBadDynamicChangeName);
  // Does not register the provider. If it is registered already, the next pull reads the new
  // value; otherwise RefreshDynamicProperties registers it on the next Track, once the dictionary
  // is not empty.
  AddOrReplace(m_DynamicCommonEventProperties, propertyName, std::move(propertyValue));
}

TgaProperties& TGAHelper::GetDynamicSuperProperties() {
  // Called for its side effect of erasing null entries; the result is not used. The caller gets
  // the live dictionary, not a copy.
  ValidateProperties(&m_DynamicCommonEventProperties);
  return m_DynamicCommonEventProperties;
}

void TGAHelper::RegisterBuiltInDynamicProperty(std::function<void()> callBack) {
  // Runs on each Track that is not sent from inside a callback, before the script's callback. An
  // empty function turns it off.
  m_BuiltInDynamicPropertyCallback = std::move(callBack);
}

void TGAHelper::RegisterDynamicProperty(std::function<void()> callBack) {
  m_DynamicPropertyCallback = std::move(callBack);
}

engine::sdk::AnalyticsProperties TGAHelper::Provider::GetDynamicSuperProperties() {
  // Converted anew at each pull, so the SDK holds a JSON copy and never a reference into the
  // bridge's dictionary.
  return ToJson(owner_.GetDynamicSuperProperties());
}

}  // namespace kestrin::runtime
