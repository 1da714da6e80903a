#pragma once
// The consent bridge. It fetches the user's consent information at launch, shows the
// consent form when the platform requires one, lets the script reopen the privacy-options
// form, reports every outcome to analytics, keeps the start-up result for the script and
// switches the ad SDK's verbose log by the consent given. The platform answers on its own
// threads; the bridge continues every answer on the main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/sdk/consent_sdk.h"
#include "runtime/core/components/kestrin_component.h"

namespace kestrin::runtime {

class CMPHelper : public KestrinComponent {
  KESTRIN_OBJECT(CMPHelper, KestrinComponent)

 public:
  // (ok, message): message is null after success.
  using Callback = std::function<void(bool, const std::optional<std::string>&)>;

  CMPHelper();

  // Fetches the config, Lua and procedure components and the SDK hub (the first missing
  // logs Fatal and answers false), then starts the start-up update when the hub's
  // IsOpenGDPR is on (else logs "跳过GDPR处理。"). True when it started.
  bool Init();
  // Shows the consent form (force false) or the privacy-options form (force true),
  // updating the consent information first when no update has succeeded yet.
  // `onCompleteCallback` (may be empty) hears (true, null) on dismissal, or false with
  // the reason: "GDPR未开启，跳过。" (switch off, or Init has not succeeded), "GDPR窗口正在显示中。",
  // "正在请求GDPR信息中。" (these three at once) or the platform's error message.
  void ShowGDPR(Callback onCompleteCallback, bool force);
  bool CanShowGDPR() const { return gdprOver_ && !inShowConsent_; }
  // Shows the consent form when the information is ready and no form is up.
  void ShowGDPROnProcedurePlaying();
  void ClearShowConsentInformationCallback() { consentFormCallback_ = nullptr; }
  void ClearShowPrivacyInformationCallback() { privacyFormCallback_ = nullptr; }
  // Develop mode only, and not during an update: forgets the stored consent information.
  void ResetDebugUMPInfomation();

  bool InUpdate() const { return inUpdate_; }
  bool GDPROver() const { return gdprOver_; }
  bool InShowConsent() const { return inShowConsent_; }
  // The start-up update's result, for the script: set once when it finishes.
  bool IsCMPUpdateResultNeedCallbackToLuaOnLuaBinding = false;
  bool CMPUpdateResultIsSuccess() const { return updateResultIsSuccess_; }
  const std::optional<engine::sdk::FormError>& CMPUpdateResultFormErrorInfo() const { return updateResultError_; }

  // "GDPRTestDeviceIDs" as a list: blanks (space, tab, CR, LF) removed, split at every
  // ",", empty pieces kept; an empty text gives no ids.
  static std::vector<std::string> ParseTestDeviceIds(std::string text);

  // A recording stand-in until another SDK is set. REQUIRES: `sdk` is not null.
  engine::sdk::ConsentSdk& Sdk() const { return *sdk_; }
  void SetSdk(std::shared_ptr<engine::sdk::ConsentSdk> sdk) { sdk_ = std::move(sdk); }

  static void BindLua(engine::lua::State& lua);

 private:
  using UpdateDone = std::function<void(const std::optional<engine::sdk::FormError>&)>;

  bool IsOpenGDPR() const;
  void UpdateConsentInfo(bool isStartUp, UpdateDone onDone);
  void OnConsentInfoUpdated(bool isStartUp, const UpdateDone& onDone,
                            const std::optional<engine::sdk::FormError>& error);
  void ShowForm(bool force);
  void OnFormClosed(bool force, const std::optional<engine::sdk::FormError>& error);
  void ApplyConsentStatus();
  void ShowDevToast(const std::string& message);
  // Hands a platform answer to the main thread.
  engine::sdk::ConsentCallback OnMainThread(std::function<void(const std::optional<engine::sdk::FormError>&)> step);

  bool initialised_ = false;
  bool inUpdate_ = false;
  bool gdprOver_ = false;
  bool inShowConsent_ = false;
  Callback consentFormCallback_, privacyFormCallback_;
  bool updateResultIsSuccess_ = false;
  std::optional<engine::sdk::FormError> updateResultError_;
  std::shared_ptr<engine::sdk::ConsentSdk> sdk_;
};

}  // namespace kestrin::runtime
