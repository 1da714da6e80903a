#pragma once
// The analytics bridge: the one road of every analytics event of the system. It starts
// the analytics SDK with the packaged configuration's keys, checks every property
// dictionary before it reaches the SDK, and is the SDK's provider of dynamic common
// properties. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/sdk/analytics_sdk.h"
#include "runtime/core/analytics/tga_value.h"
#include "runtime/core/components/kestrin_component.h"

namespace kestrin::runtime {

class TGAHelper : public KestrinComponent {
  KESTRIN_OBJECT(TGAHelper, KestrinComponent)

 public:
  TGAHelper();
  ~TGAHelper() override;

  // ---- start-up ----

  // Starts the SDK with "TGAAppID", "TGAServerUrl" and "TGAMode" of the configuration,
  // all automatic events, tracking on unless Disable, and the SDK's log when
  // EnableEditorTgaLog. Without the configuration component it logs and starts nothing.
  // A missing key raises the configuration's KestrinException; a "TGAMode" that is not an
  // integer raises FormatError. Not guarded against a second call.
  void Init();
  bool IsInitialised() const { return m_IsInitialised; }
  // Tracking off at start; read only by Init.
  bool Disable() const { return m_Disable; }
  void SetDisable(bool disable) { m_Disable = disable; }
  // After Init: calls the script's "__ON_SDK_TGA_INIT" callback when it is bound and logs
  // "初始化Lua层 TGA 完毕。". Before Init it does nothing.
  void InitFromLua();
  // The SDK's id of this installation; empty when it has none.
  std::string GetDeviceID() const;

  // ---- events ----

  // Sends an event. `properties` may be null for none; it is changed in place: with
  // `bConvertStringToObject`, texts holding a JSON object or array become structured
  // values (empty ones are removed), and null-valued entries are removed once the check
  // passes. An empty name logs "TGA 事件名称 eventName 无效。"; a failing check drops the
  // event with a warning. A JSON-looking text that does not parse raises
  // nlohmann::json::parse_error; nothing else is thrown by the bridge itself.
  void Track(const std::string& eventName, TgaProperties* properties, bool bConvertStringToObject);

  // ---- identity ----

  // The SDK's distinct id. Before Init: the error "TGA 还未初始化，不可进行相关操作。" and
  // nullopt.
  std::optional<std::string> DistinctID() const;
  // The SDK's Identify. Before Init: the same error, and nothing is sent.
  void SetDistinctID(const std::string& distinctID);

  // ---- static common (super) properties ----
  // Each change that pushes sends the whole store to the SDK's super properties, and
  // only when the whole store passes the property check; a failing store changes here
  // and is not pushed. An empty name logs "TGA 静态公共事件属性名称 propertyName 无效。" and
  // changes nothing.

  // The store, never replaced.
  const TgaProperties& StaticCommonEventProperties() const { return m_StaticCommonEventProperties; }
  // Adds when absent (an existing value stays), then pushes.
  void AddStaticCommonEventProperty(const std::string& propertyName, TgaValue propertyValue);
  // Replaces when present, then pushes; an absent name changes nothing.
  void ModifyStaticCommonEventProperty(const std::string& propertyName, TgaValue propertyValue);
  // Removes when present; when the rest passes the check, unsets it in the SDK and pushes.
  void RemoveStaticCommonEventProperty(const std::string& propertyName);
  // Clears the store, the SDK's super properties, then pushes the empty store.
  void RemoveAllStaticCommonEventProperties();

  // ---- user properties set once ----

  // The store, never replaced.
  const TgaProperties& UserPropertiesSetOnce() const { return m_UserPropertiesSetOnce; }
  // Adds when absent; an existing value stays. Nothing reaches the SDK until
  // GenerateAllUserPropertiesSetOnce. An empty name logs "TGA 用户属性名称 propertyName 无效。".
  void InstallUserPropertySetOnce(const std::string& propertyName, TgaValue propertyValue);
  // Sends the whole store as one set-once request when it passes the property check.
  void GenerateAllUserPropertiesSetOnce();

  // ---- attribution data ----
  // `conversionData` is the attribution bridge's conversion data; null logs "TGA 有AF传入
  // 的归因数据 conversionData 无效。" and does nothing else. Values go as their text.

  // "media_source" then "af_channel", when present and not null: AddStaticCommonEventProperty.
  void SetConversionDatasAsStaticCommonEventProperty(const TgaProperties* conversionData);
  // "af_status", "media_source", "campaign", "campaign_id", "adset", "adset_id", "af_ad",
  // "ad_id", "af_siteid", when present and not null: InstallUserPropertySetOnce; then
  // GenerateAllUserPropertiesSetOnce, which also sends what was staged earlier.
  void SetConversionDatasAsUserPropertiesSetOnce(const TgaProperties* conversionData);

  // ---- dynamic common properties ----

  // The store the SDK pulls at every event. Never replaced.
  TgaProperties& DynamicCommonEventProperties() { return m_DynamicCommonEventProperties; }
  // The store, with its null-valued entries removed when it passes the check; returned
  // whether it passed or not.
  TgaProperties& GetDynamicSuperProperties();
  // Run before every Track (the second only while enabled); they are expected to update
  // the dynamic store. An event they send themselves is not refreshed again. Empty
  // functions unset them.
  void RegisterBuiltInDynamicProperty(std::function<void()> callBack);
  void RegisterDynamicProperty(std::function<void()> callBack);
  void EnableUpdateDynamicProperty(bool bEnable) { m_IsUpdateDynamicPropertyEnabled = bEnable; }

  // ---- the SDK ----

  // A recording stand-in until another SDK is set. REQUIRES: `sdk` is not null.
  engine::sdk::AnalyticsSdk& Sdk() const { return *sdk_; }
  void SetSdk(std::shared_ptr<engine::sdk::AnalyticsSdk> sdk);

  // Editor setting: the SDK's own log.
  bool EnableEditorTgaLog = false;

  static void BindLua(engine::lua::State& lua);

 protected:
  // Becomes the road of the framework's own events.
  void OnCreate() override;

 private:
  class Provider : public engine::sdk::AnalyticsDynamicSuperProperties {
   public:
    explicit Provider(TGAHelper& owner) : owner_(owner) {}
    engine::sdk::AnalyticsProperties GetDynamicSuperProperties() override;

   private:
    TGAHelper& owner_;
  };

  // The property check; true when the dictionary may be sent. A null dictionary passes.
  // The first failing entry ends it with a warning and removes nothing; after a pass the
  // null-valued entries are removed.
  static bool ValidateProperties(TgaProperties* properties);
  static void ConvertJsonTexts(TgaProperties& properties);
  void RefreshDynamicProperties();
  // False, after the not-initialised error, before Init.
  bool CheckInitialised() const;
  void PushStaticCommonEventProperties();

  bool m_IsInitialised = false;
  bool m_Disable = false;
  TgaProperties m_StaticCommonEventProperties;
  TgaProperties m_UserPropertiesSetOnce;
  TgaProperties m_DynamicCommonEventProperties;
  std::function<void()> m_BuiltInDynamicPropertyCallback;
  std::function<void()> m_DynamicPropertyCallback;
  bool m_IsUpdateDynamicPropertyEnabled = false;
  bool m_IsRefreshingDynamicProperties = false;
  std::shared_ptr<engine::sdk::AnalyticsSdk> sdk_;
  Provider provider_{*this};
};

}  // namespace kestrin::runtime
