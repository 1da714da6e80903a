#pragma once
// The analytics bridge: the one road of every analytics event of the system. It starts
// the analytics SDK with the packaged configuration's keys, checks every property
// dictionary before it reaches the SDK, and is the SDK's provider of dynamic common
// properties. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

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
  // The SDK's tracking switch.
  void EnableTracking(bool enabled);
  // True opts in to tracking, false opts out.
  void SwitchTracking(bool open);
  // Sends what the SDK has queued now.
  void Flush();

  // ---- events ----

  // Sends an event. `properties` may be null for none; it is changed in place: with
  // `bConvertStringToObject`, texts holding a JSON object or array become structured
  // values (empty ones are removed), and null-valued entries are removed once the check
  // passes. An empty name logs "TGA 事件名称 eventName 无效。"; a failing check drops the
  // event with a warning. A JSON-looking text that does not parse raises
  // nlohmann::json::parse_error; nothing else is thrown by the bridge itself.
  void Track(const std::string& eventName, TgaProperties* properties, bool bConvertStringToObject);
  // The special events: no JSON conversion and no dynamic refresh, only the property
  // check (null-valued entries leave `properties` when it passes). An empty name logs
  // "TGA 事件名称 eventName 无效。". A first-time event is counted once per device, or once
  // per `firstCheckID` when that is not empty.
  void FirstTrack(const std::string& eventName, TgaProperties* properties, const std::string& firstCheckID);
  // Change, or replace, the record stored under `eventID`; an empty id logs "TGA 事件ID
  // eventID 无效。" and sends nothing.
  void UpdatableTrack(const std::string& eventName, TgaProperties* properties, const std::string& eventID);
  void OverWritableTrack(const std::string& eventName, TgaProperties* properties, const std::string& eventID);
  // Starts timing `eventName`: its next event carries the time since.
  void SetTimePot(const std::string& eventName);

  // ---- identity ----

  // The SDK's distinct id. Before Init: the error "TGA 还未初始化，不可进行相关操作。" and
  // nullopt.
  std::optional<std::string> DistinctID() const;
  // The SDK's Identify. Before Init: the same error, and nothing is sent.
  void SetDistinctID(const std::string& distinctID);

  // ---- account and time ----
  // Before Init each logs "TGA 还未初始化，不可进行相关操作。" and does nothing else.

  // Logs the account in with the SDK, remembers it, sets AccountFirstLaunch, clears the
  // static, set and set-once stores (ClearAllProperties) and calibrates the SDK's clock
  // to the server time when one is known. An empty id logs "TGA 账号ID accountID 无效。".
  void Login(const std::string& accountID);
  // Logs out with the SDK and forgets the account id.
  void Logout();
  // The account id of the last Login; nullopt after Logout (and before Init, after the
  // error).
  std::optional<std::string> AccountID() const;
  void SetAccountID(std::optional<std::string> accountID);
  // Set by every Login; read by scripts.
  bool AccountFirstLaunch = false;
  // Corrects the SDK's clock to `timestamp` (Unix milliseconds) when it is positive.
  void CalibrateTime(int64_t timestamp);
  void CalibrateTimeWithNtp(const std::string& ntpServer);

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

  // ---- user properties set ----
  // An empty name logs "TGA 用户属性名称 propertyName 无效。" and changes nothing. Nothing
  // reaches the SDK but the unsets until GenerateAllUserPropertiesSet.

  // The store, never replaced.
  const TgaProperties& UserPropertiesSet() const { return m_UserPropertiesSet; }
  // Adds when absent; an existing value stays.
  void InstallUserPropertySet(const std::string& propertyName, TgaValue propertyValue);
  // Replaces when present; an absent name changes nothing.
  void ModifyUserPropertySet(const std::string& propertyName, TgaValue propertyValue);
  void AddOrModifyUserPropertySet(const std::string& propertyName, TgaValue propertyValue);
  // Removes when present and unsets it in the SDK.
  void UninstallUserPropertySet(const std::string& propertyName);
  // UninstallUserPropertySet for each name; null logs "TGA 用户属性名称列表
  // propertyNameList 无效。".
  void UninstallUserPropertiesSet(const std::vector<std::string>* propertyNameList);
  // Unsets every stored name, then clears the store.
  void UninstallAllUserPropertiesSet();
  // Sends the whole store as one user-set request when it passes the property check.
  void GenerateAllUserPropertiesSet();

  // ---- user increments and appends ----

  // The running totals of UserPropertyAdd, never replaced.
  const TgaProperties& UserPropertiesAdd() const { return m_UserPropertiesAdd; }
  // Adds `propertyValue` (an int32, int64, float or double) to the total kept under the
  // name and sends the increment alone. A null value logs "TGA 用户属性值 propertyValue
  // 无效。", another kind "TGA 用户属性值 propertyValue 类型必须为 numberic 类型。". A total
  // of another number kind than the increment throws std::invalid_argument with the
  // store unchanged and nothing sent.
  void UserPropertyAdd(const std::string& propertyName, TgaValue propertyValue);
  // Appends the elements to the list kept under the name in UserPropertiesSet (or stores
  // them as that list) and sends the given elements alone. A stored value that is not a
  // list throws std::invalid_argument with the store unchanged and nothing sent.
  void UserPropertyAppend(const std::string& propertyName, TgaValue::List propertyValue);
  // The SDK's UserDelete.
  void DeleteUser();
  // Clears the static, set and set-once stores here only; the SDK keeps what it has, and
  // the dynamic and add stores stay.
  void ClearAllProperties();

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
  // Changes that register: when the store passes the property check afterwards, the
  // bridge becomes the SDK's provider again. An empty name logs "动态公共事件属性名称
  // propertyName 无效。" (add, remove) or "TGA 动态公共事件属性名称 propertyName 无效。"
  // (modify, add-or-modify) and changes nothing.
  // Adds when absent; an existing value stays.
  void AddDynamicCommonEventProperty(const std::string& propertyName, TgaValue propertyValue);
  // Removes when present.
  void RemoveDynamicCommonEventProperty(const std::string& propertyName);
  // Clears the store and registers, whatever the check.
  void RemoveAllDynamicCommonEventProperties();
  // Replaces when present.
  void ModifyDynamicCommonEventProperty(const std::string& propertyName, TgaValue propertyValue);
  // Replaces or adds, without registering: the next Track does.
  void AddOrModifyDynamicCommonEventProperty(const std::string& propertyName, TgaValue propertyValue);

  // ---- helpers and the debug dump ----

  // True for a list value.
  static bool IsList(const TgaValue& obj);
  // With EnableEditorTgaLog on (at the end of Init): the names of the common properties
  // the dump leaves as they are. Otherwise nothing.
  void MakeCommonParam();
  // With EnableEditorTgaLog on: prints "Save event: " and the event record as JSON through
  // the SDK's log printer, "#event_name" and the unknown properties shown in green; with
  // no known names (MakeCommonParam found the switch off) the properties are left out.
  void PrintEventParam(const TgaProperties& dataDic);

  // ---- the SDK ----

  // A recording stand-in until another SDK is set. REQUIRES: `sdk` is not null.
  engine::sdk::AnalyticsSdk& Sdk() const { return *sdk_; }
  void SetSdk(std::shared_ptr<engine::sdk::AnalyticsSdk> sdk);

  // Editor setting: the SDK's own log and the debug dump.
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
  void RegisterDynamicProvider();
  void TrackSpecial(engine::sdk::AnalyticsSpecialEvent::Kind kind, const std::string& eventName,
                    TgaProperties* properties, const std::string& extraId);

  bool m_IsInitialised = false;
  bool m_Disable = false;
  TgaProperties m_StaticCommonEventProperties;
  TgaProperties m_UserPropertiesSetOnce;
  TgaProperties m_UserPropertiesSet;
  TgaProperties m_UserPropertiesAdd;
  std::optional<std::string> m_AccountID;
  // Null until MakeCommonParam runs with the dump on.
  std::optional<std::set<std::string, std::less<>>> m_CommonPropertyNames;
  TgaProperties m_DynamicCommonEventProperties;
  std::function<void()> m_BuiltInDynamicPropertyCallback;
  std::function<void()> m_DynamicPropertyCallback;
  bool m_IsUpdateDynamicPropertyEnabled = false;
  bool m_IsRefreshingDynamicProperties = false;
  std::shared_ptr<engine::sdk::AnalyticsSdk> sdk_;
  Provider provider_{*this};
};

}  // namespace kestrin::runtime
