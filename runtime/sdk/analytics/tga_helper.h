#pragma once
// The analytics bridge: the one road of every analytics event of the system. It starts
// the analytics SDK with the packaged configuration's keys, checks every property
// dictionary before it reaches the SDK, and is the SDK's provider of dynamic common
// properties. Main thread only.

#include <functional>
#include <memory>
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

  bool m_IsInitialised = false;
  bool m_Disable = false;
  TgaProperties m_DynamicCommonEventProperties;
  std::function<void()> m_BuiltInDynamicPropertyCallback;
  std::function<void()> m_DynamicPropertyCallback;
  bool m_IsUpdateDynamicPropertyEnabled = false;
  bool m_IsRefreshingDynamicProperties = false;
  std::shared_ptr<engine::sdk::AnalyticsSdk> sdk_;
  Provider provider_{*this};
};

}  // namespace kestrin::runtime
