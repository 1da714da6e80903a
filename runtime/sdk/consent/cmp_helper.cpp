/*
 * Runs the consent flow as a chain of SDK answers, each brought to the main thread by
 * OnMainThread. Init starts the first update; OnConsentInfoUpdated takes its answer and goes on to
 * the consent form. ShowGDPR is the entry for scripts and makes an update of its own when none has
 * succeeded. inUpdate_ and inShowConsent_ keep a second update or form from starting, and
 * gdprOver_ says that the information is ready. The caller's callback waits in one of two slots,
 * chosen by `force`, until OnFormClosed takes it out.
 */
#include "runtime/sdk/consent/cmp_helper.h"

#include "engine/core/log.h"
#include "engine/lua/lua.h"
#include "runtime/core/components/dispatcher.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/components/launcher_component.h"
#include "runtime/core/log/log.h"
#include "runtime/core/log/txt.h"
#include "runtime/lua/lua_component.h"
#include "runtime/presentation/ui/ui_component.h"
#include "runtime/resources/config/config_component.h"
#include "runtime/sdk/hub/sdk_component.h"

namespace kestrin::runtime {
namespace {

using engine::sdk::FormError;

SDKComponent* Hub() { return KestrinComponentsGroup::Find<SDKComponent>(); }

// Without a hub or its analytics bridge the event is dropped silently.
void Track(const std::string& eventName, TgaProperties properties) {
  auto* hub = Hub();
  if (auto* tga = hub ? hub->GetTGAHelper() : nullptr) tga->Track(eventName, &properties, false);
}

}  // namespace

const engine::TypeInfo& CMPHelper::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<CMPHelper>("Kestrin.Runtime.CMPHelper");
  return type;
}

CMPHelper::CMPHelper() : sdk_(std::make_shared<engine::sdk::ConsentSdkStandIn>()) {}

bool CMPHelper::Init() {
  if (!KestrinComponentsGroup::Find<ConfigComponent>()) {
    Log::Fatal("Config Component 无效。");
    return false;
  }
  if (!KestrinComponentsGroup::Find<LuaComponent>()) {
    Log::Fatal("Lua Component 无效。");
    return false;
  }
  // The procedure component sits above this layer; it is looked up by name.
  if (!KestrinComponentsGroup::Find(std::string("ProcedureComponent"))) {
    Log::Fatal("Procedure Component 无效。");
    return false;
  }
  if (!Hub()) {
    Log::Fatal("SDK Component 无效。");
    return false;
  }
  // Must come before the test below: IsOpenGDPR answers false while this is down, and the start-up
  // update would be skipped.
  initialised_ = true;
  if (IsOpenGDPR())
    UpdateConsentInfo(true, nullptr);
  else
    Log::Info("跳过GDPR处理。");
  // Also true when the consent switch is off and no update ran; only a missing component gives
  // false.
  return true;
}

bool CMPHelper::IsOpenGDPR() const {
  auto* hub = Hub();
  return initialised_ && hub && hub->IsOpenGDPR();
}

// Wraps `step` for the SDK. The error is captured by value because the step may run after the
// SDK's reference has ended. The steps hold a bare `this`, so the test of `self` just before the
// call is what stops them once the bridge is gone.
engine::sdk::ConsentCallback CMPHelper::OnMainThread(std::function<void(const std::optional<FormError>&)> step) {
  engine::Ref<CMPHelper> self(this);
  return [self, step = std::move(step)](const std::optional<FormError>& error) {
    Dispatcher::RunOnMainThread([self, step, error] {
      if (self) step(error);
    });
  };
}

void CMPHelper::UpdateConsentInfo(bool isStartUp, UpdateDone onDone) {
  engine::EngineLog::Plain("CMPHelper UpdateConsentInfomation");
  // A call during an update returns without ever calling its onDone. ShowGDPR therefore tests
  // inUpdate_ itself and refuses with a reason before it gets here.
  if (inUpdate_) return;
  inUpdate_ = true;
  engine::sdk::ConsentRequestParameters parameters;
  // Develop mode only: GDPRLaunchReset makes the update start from forgotten consent, and the SDK
  // is told to act as if in the EEA for the listed test devices.
  if (LauncherComponent::DevelopMode()) {
    auto* config = KestrinComponentsGroup::Find<ConfigComponent>();
    if (config->GetBool("GDPRLaunchReset", true)) sdk_->Reset();
    parameters.debugSettings.debugGeography = engine::sdk::DebugGeography::EEA;
    parameters.debugSettings.testDeviceHashedIds = ParseTestDeviceIds(config->GetString("GDPRTestDeviceIDs", true));
  }
  sdk_->Update(parameters, OnMainThread([this, isStartUp, onDone](const std::optional<FormError>& error) {
                 OnConsentInfoUpdated(isStartUp, onDone, error);
               }));
}

void CMPHelper::OnConsentInfoUpdated(bool isStartUp, const UpdateDone& onDone, const std::optional<FormError>& error) {
  Log::Info("CMPHelper ConsentInformation Update callback.");
  // Lowered first, because ShowGDPROnProcedurePlaying at the end goes through ShowGDPR, which
  // refuses while an update is marked as running.
  inUpdate_ = false;
  if (error) {
    Track("kestrin_gdpr_update", {{"kestrin_update_error", error->message}});
    // Only the start-up result is kept for the script. An update made by ShowGDPR passes false and
    // leaves the stored result as it was.
    if (isStartUp) {
      IsCMPUpdateResultNeedCallbackToLuaOnLuaBinding = true;
      updateResultIsSuccess_ = false;
      updateResultError_ = error;
    }
    if (onDone) onDone(error);
    Log::Info("CMPHelper ConsentInformation Update callback - updateError." + error->message);
  } else {
    gdprOver_ = true;
    if (isStartUp) {
      IsCMPUpdateResultNeedCallbackToLuaOnLuaBinding = true;
      updateResultIsSuccess_ = true;
      updateResultError_.reset();
    }
    if (onDone) onDone(std::nullopt);
    Log::Info("CMPHelper ConsentInformation Update callback - updatesuccess");
  }
  // After the start-up success this opens the consent form. After an update made by ShowGDPR,
  // onDone has already called ShowForm, and while inShowConsent_ is up this does nothing. While
  // gdprOver_ is down, as after a failed first update, it does nothing either.
  ShowGDPROnProcedurePlaying();
  Log::Info("CMPHelper Update Finish.");
}

void CMPHelper::ShowGDPR(Callback onCompleteCallback, bool force) {
  // Holds the parameter by reference, so it may be used only above the line that moves the
  // callback into its slot.
  auto refuse = [&onCompleteCallback](const char* reason) {
    if (onCompleteCallback) onCompleteCallback(false, std::string(reason));
  };
  if (!IsOpenGDPR()) {
    Log::Info("跳过GDPR处理。");
    return refuse("GDPR未开启，跳过。");
  }
  Log::Debug(Txt::FormatWith("CMPHelper ShowGDPR 开始，force = {0}。", force));
  if (inShowConsent_) {
    Log::Debug("CMPHelper ShowGDPR 出错，原因：窗口正在展示中。");
    return refuse("GDPR窗口正在显示中。");
  }
  if (inUpdate_) {
    Log::Debug("CMPHelper ShowGDPR 出错，原因：正在请求GDPR信息。");
    return refuse("正在请求GDPR信息中。");
  }
  (force ? privacyFormCallback_ : consentFormCallback_) = std::move(onCompleteCallback);
  // The callback is already in its slot here, so both paths, the direct form and the one after an
  // update, end in OnFormClosed, which finds it there.
  if (gdprOver_) {
    Log::Debug("CMPHelper ShowGDPR 正常展示窗口。");
    return ShowForm(force);
  }
  UpdateConsentInfo(false, [this, force](const std::optional<FormError>& error) {
    if (!error) {
      Log::Debug("CMPHelper ShowGDPR 正常展示窗口。");
      return ShowForm(force);
    }
    Log::Debug("CMPHelper ShowGDPR 更新协议信息出错，原因：" + error->message + "。");
    if (auto& callback = force ? privacyFormCallback_ : consentFormCallback_) {
      // The copy keeps the function alive if the call clears or replaces the slot, for instance
      // through ClearShowConsentInformationCallback.
      Callback copy = callback;
      copy(false, error->message);
    }
  });
}

void CMPHelper::ShowGDPROnProcedurePlaying() {
  if (gdprOver_ && !inShowConsent_) ShowGDPR([](bool, const std::optional<std::string>&) {}, false);
}

void CMPHelper::ResetDebugUMPInfomation() {
  // An update under way would raise gdprOver_ again when it succeeds and undo the reset, so the
  // call is ignored meanwhile.
  if (!LauncherComponent::DevelopMode() || inUpdate_) return;
  sdk_->Reset();
  // The next ShowGDPR now fetches the information again before it shows a form.
  gdprOver_ = false;
}

void CMPHelper::ShowForm(bool force) {
  // Raised before the SDK is called: if the answer came at once and lowered it first, raising it
  // afterwards would leave it up and block every later form.
  inShowConsent_ = true;
  auto closed = OnMainThread([this, force](const std::optional<FormError>& error) { OnFormClosed(force, error); });
  if (!force) return sdk_->LoadAndShowConsentFormIfRequired(closed);
  engine::EngineLog::Plain("CMPHelper ShowPrivacyOptionsForm callback.");
  sdk_->ShowPrivacyOptionsForm(closed);
}

void CMPHelper::OnFormClosed(bool force, const std::optional<FormError>& error) {
  if (force)
    engine::EngineLog::Plain("CMPHelper ShowPrivacyOptionsForm callback.");
  else
    Log::Info("CMPHelper ShowConsentFormIfRequired callback.");
  // Lowered before the callback runs, so that a callback may ask for another form without being
  // refused.
  inShowConsent_ = false;
  TgaProperties open = {{"kestrin_force_open", force}};
  // An error with an empty message adds no property here, yet still counts as a failure below: no
  // result event, and the callback hears false.
  if (error && !error->message.empty()) open.emplace_back("kestrin_open_error", error->message);
  Track("kestrin_gdpr_open", std::move(open));
  if (error) {
    if (!force) {
      Log::Info("CMPHelper ShowConsentFormIfRequired callback Error = " + error->message + ".");
      ShowDevToast(error->message);
    } else {
      ShowDevToast(error->message);
      engine::EngineLog::Plain("CMPHelper ShowPrivacyOptionsForm callback error = " + error->message + ".");
    }
  } else {
    Track("kestrin_gdpr_result", {{"kestrin_consent", engine::sdk::ConsentStatusName(sdk_->GetConsentStatus())},
                                  {"kestrin_force_open", force}});
    ApplyConsentStatus();
  }
  // The slot is emptied before the call, so the callback runs once per form, and a ShowGDPR made
  // inside it can store a new callback that nothing here wipes. The explicit null is needed
  // because a moved-from std::function has no specified content.
  Callback callback = std::move(force ? privacyFormCallback_ : consentFormCallback_);
  (force ? privacyFormCallback_ : consentFormCallback_) = nullptr;
  if (!callback) return;
  if (error)
    callback(false, error->message);
  else
    callback(true, std::nullopt);
}

void CMPHelper::ApplyConsentStatus() {
  int32_t state;
  // Obtained gives 1 and Required gives 2. Any other status returns early, so it neither touches
  // the ad SDK's log setting nor sends CMP_Set_GDPR. Verbose logging is on for 1 and off for 2.
  switch (sdk_->GetConsentStatus()) {
    case engine::sdk::ConsentStatus::Obtained:
      state = 1;
      break;
    case engine::sdk::ConsentStatus::Required:
      state = 2;
      break;
    default:
      return;
  }
  auto* hub = Hub();
  if (auto* max = hub ? hub->GetMAXHelper() : nullptr) max->SetVerboseLogging(state == 1);
  Track("CMP_Set_GDPR", {{"GDPR_State", state}});
}

void CMPHelper::ShowDevToast(const std::string& message) {
  if (message.empty() || !LauncherComponent::DevelopMode()) return;
  if (auto* ui = KestrinComponentsGroup::Find<UIComponent>()) ui->ShowFloatWords(message, 3.0f);
}

// Example: "a1, b2,," becomes "a1,b2,,"; the loop cuts at 2, 5 and 6 and gives "a1", "b2" and "",
// and the tail adds one more "", so four ids come back.
std::vector<std::string> CMPHelper::ParseTestDeviceIds(std::string text) {
  std::erase_if(text, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
  std::vector<std::string> ids;
  // Without this return the tail below would turn an empty text into one empty id.
  if (text.empty()) return ids;
  size_t start = 0;
  for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
    ids.push_back(text.substr(start, comma - start));
  // After a trailing comma, start equals the length; substr accepts that and gives an empty piece.
  ids.push_back(text.substr(start));
  return ids;
}

void CMPHelper::BindLua(engine::lua::State& lua) {
  engine::lua::Class<CMPHelper>(lua, "Kestrin.Runtime.CMPHelper")
      .Base<KestrinComponent>()
      .Method("Init", &CMPHelper::Init)
      .Method("ShowGDPR",
              [](CMPHelper& self, engine::lua::Function onCompleteCallback, bool force) {
                // Stays empty when the script passes no function, so that the `if (callback)`
                // tests in ShowGDPR and OnFormClosed skip it.
                Callback callback;
                if (onCompleteCallback.IsValid())
                  callback = [onCompleteCallback](bool ok, const std::optional<std::string>& message) {
                    onCompleteCallback.Call(ok, message);
                  };
                self.ShowGDPR(std::move(callback), force);
              })
      .Params({"onCompleteCallback", "force"})
      .Method("CanShowGDPR", &CMPHelper::CanShowGDPR)
      .Method("ShowGDPROnProcedurePlaying", &CMPHelper::ShowGDPROnProcedurePlaying)
      .Method("ClearShowConsentInformationCallback", &CMPHelper::ClearShowConsentInformationCallback)
      .Method("ClearShowPrivacyInformationCallback", &CMPHelper::ClearShowPrivacyInformationCallback)
      .Method("ResetDebugUMPInfomation", &CMPHelper::ResetDebugUMPInfomation)
      .Property("InUpdate", &CMPHelper::InUpdate)
      .Property("GDPROver", &CMPHelper::GDPROver)
      .Property("InShowConsent", &CMPHelper::InShowConsent)
      .Property("CMPUpdateResultIsSuccess", &CMPHelper::CMPUpdateResultIsSuccess)
      .Property("CMPUpdateResultFormErrorInfo",
                [](CMPHelper& self) -> std::optional<std::string> {
                  // The script sees only the message. Null means either success or no start-up
                  // result yet, so it has to be read together with CMPUpdateResultIsSuccess.
                  const auto& error = self.CMPUpdateResultFormErrorInfo();
                  return error ? std::optional<std::string>(error->message) : std::nullopt;
                })
      .Field("IsCMPUpdateResultNeedCallbackToLuaOnLuaBinding",
             &CMPHelper::IsCMPUpdateResultNeedCallbackToLuaOnLuaBinding);
}

}  // namespace kestrin::runtime
