/*
 * Logs attribution calls and passes prepared reports to a registered listener. InitSdk stores the
 * listener; StartSdk, when it has data, and the Raise methods lead to Report, which copies the
 * listener and the thread choice under mutex_, lets the lock go, then delivers the text on a
 * worker thread or by posting it to the main thread. Releasing first matters: the mutex is not
 * recursive, and a listener may call back. Events, uninstall tokens and debug lines go into lists
 * of their own.
 */
#include "engine/sdk/attribution_sdk.h"

#include <thread>

#include "engine/core/main_thread.h"

namespace kestrin::engine::sdk {
namespace {

const char* Bool(bool value) { return value ? "true" : "false"; }

std::string Join(const AttributionEventValues& values) {
  std::string text;
  // Pairs come in the map's key order: b=2 and a=1 give "a=1, b=2". Empty text marks the first
  // pair, and the "=" in each pair keeps it from being empty afterwards.
  for (const auto& [key, value] : values) text += (text.empty() ? "" : ", ") + key + "=" + value;
  return text;
}

}  // namespace

void AttributionSdkStandIn::InitSdk(const std::string& devKey, const std::string& appId,
                                    std::shared_ptr<AttributionConversionListener> listener) {
  std::lock_guard lock(mutex_);
  // This line tests listener, so it has to come before the move that empties it.
  calls_.push_back("InitSdk(" + devKey + ", " + appId + (listener ? ", listener)" : ", null)"));
  // A later InitSdk replaces the listener, and a null one makes Report drop what follows.
  listener_ = std::move(listener);
}

void AttributionSdkStandIn::SetIsDebug(bool isDebug) {
  std::lock_guard lock(mutex_);
  calls_.push_back(std::string("SetIsDebug(") + Bool(isDebug) + ")");
  isDebug_ = isDebug;
}

void AttributionSdkStandIn::SetCustomerUserId(const std::string& customerUserId) {
  Record("SetCustomerUserId(" + customerUserId + ")");
}

void AttributionSdkStandIn::SetAdditionalData(const AttributionEventValues& additionalData) {
  Record("SetAdditionalData(" + Join(additionalData) + ")");
}

void AttributionSdkStandIn::StartSdk() {
  std::optional<std::string> conversionData;
  {
    std::lock_guard lock(mutex_);
    calls_.push_back("StartSdk");
    // Copied, not moved out, so a second StartSdk reports the same data again. The report waits
    // for the lock to be released, since Report takes it.
    conversionData = conversionDataOnStart_;
  }
  if (conversionData) RaiseConversionDataSuccess(*conversionData);
}

void AttributionSdkStandIn::SendEvent(const std::string& eventName, const AttributionEventValues& eventValues) {
  std::lock_guard lock(mutex_);
  events_.push_back({eventName, eventValues});
}

std::string AttributionSdkStandIn::GetAppsFlyerId() {
  std::lock_guard lock(mutex_);
  return appsFlyerId_;
}

void AttributionSdkStandIn::UpdateServerUninstallToken(const std::string& token) {
  std::lock_guard lock(mutex_);
  uninstallTokens_.push_back(token);
}

void AttributionSdkStandIn::AFLog(const std::string& methodName, const std::string& text) {
  std::lock_guard lock(mutex_);
  // Lines written while debug is off are lost; turning it on later does not bring them back.
  if (isDebug_) debugLog_.push_back(methodName + text);
}

void AttributionSdkStandIn::SetConversionDataOnStart(std::optional<std::string> conversionData) {
  std::lock_guard lock(mutex_);
  conversionDataOnStart_ = std::move(conversionData);
}

void AttributionSdkStandIn::SetAppsFlyerId(std::string id) {
  std::lock_guard lock(mutex_);
  appsFlyerId_ = std::move(id);
}

void AttributionSdkStandIn::SetReportsOnWorkerThread(bool onWorker) {
  std::lock_guard lock(mutex_);
  reportsOnWorker_ = onWorker;
}

void AttributionSdkStandIn::RaiseConversionDataSuccess(const std::string& conversionData) {
  Report(&AttributionConversionListener::onConversionDataSuccess, conversionData);
}

void AttributionSdkStandIn::RaiseConversionDataFail(const std::string& error) {
  Report(&AttributionConversionListener::onConversionDataFail, error);
}

void AttributionSdkStandIn::RaiseAppOpenAttribution(const std::string& attributionData) {
  Report(&AttributionConversionListener::onAppOpenAttribution, attributionData);
}

void AttributionSdkStandIn::RaiseAppOpenAttributionFailure(const std::string& error) {
  Report(&AttributionConversionListener::onAppOpenAttributionFailure, error);
}

void AttributionSdkStandIn::Report(void (AttributionConversionListener::*report)(const std::string&),
                                   const std::string& text) {
  std::shared_ptr<AttributionConversionListener> listener;
  bool onWorker = false;
  {
    std::lock_guard lock(mutex_);
    // The listener is chosen when the report is made; this share keeps it alive until delivery
    // even if InitSdk replaces it meanwhile.
    listener = listener_;
    onWorker = reportsOnWorker_;
  }
  if (!listener) return;
  // Captures copies, because a posted report can run after this call and its arguments are gone.
  auto deliver = [listener, report, text] { ((*listener).*report)(text); };
  if (onWorker)
    std::thread(deliver).join();
  else
    PostToMainThread(deliver);
}

std::vector<std::string> AttributionSdkStandIn::Calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

std::vector<AttributionSdkStandIn::Event> AttributionSdkStandIn::Events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

std::vector<std::string> AttributionSdkStandIn::UninstallTokens() const {
  std::lock_guard lock(mutex_);
  return uninstallTokens_;
}

std::vector<std::string> AttributionSdkStandIn::DebugLog() const {
  std::lock_guard lock(mutex_);
  return debugLog_;
}

void AttributionSdkStandIn::Record(std::string call) {
  std::lock_guard lock(mutex_);
  calls_.push_back(std::move(call));
}

}  // namespace kestrin::engine::sdk
