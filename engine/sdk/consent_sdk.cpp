/*
 * Answers consent calls from preset results and logs them. Each asking call records its name,
 * copies the error to report under the mutex, then has the callback run on a short-lived thread
 * and waits for it. The mutex is free while a callback runs, so the callback may call the object
 * again. Updates and forms leave the status alone; it changes only through SetStatus.
 */
#include "engine/sdk/consent_sdk.h"

#include <thread>

namespace kestrin::engine::sdk {

const char* ConsentStatusName(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::Unknown:
      return "Unknown";
    case ConsentStatus::NotRequired:
      return "NotRequired";
    case ConsentStatus::Required:
      return "Required";
    case ConsentStatus::Obtained:
      return "Obtained";
  }
  // Reached by a value outside the enumerators, such as a cast 7, which so reads as "Unknown".
  return "Unknown";
}

void ConsentSdkStandIn::Update(const ConsentRequestParameters& parameters, ConsentCallback callback) {
  Record("Update");
  std::optional<FormError> error;
  {
    std::lock_guard lock(mutex_);
    lastParameters_ = parameters;
    error = updateError_;
  }
  Answer(callback, error);
}

// Only the call is logged: the status, the preset errors and the last parameters keep their
// values.
void ConsentSdkStandIn::Reset() { Record("Reset"); }

ConsentStatus ConsentSdkStandIn::GetConsentStatus() {
  std::lock_guard lock(mutex_);
  return status_;
}

void ConsentSdkStandIn::LoadAndShowConsentFormIfRequired(ConsentCallback callback) {
  Record("LoadAndShowConsentFormIfRequired");
  std::optional<FormError> error;
  {
    std::lock_guard lock(mutex_);
    error = formError_;
  }
  Answer(callback, error);
}

void ConsentSdkStandIn::ShowPrivacyOptionsForm(ConsentCallback callback) {
  Record("ShowPrivacyOptionsForm");
  std::optional<FormError> error;
  {
    std::lock_guard lock(mutex_);
    error = formError_;
  }
  Answer(callback, error);
}

void ConsentSdkStandIn::SetUpdateError(std::optional<FormError> error) {
  std::lock_guard lock(mutex_);
  updateError_ = std::move(error);
}

void ConsentSdkStandIn::SetFormError(std::optional<FormError> error) {
  std::lock_guard lock(mutex_);
  formError_ = std::move(error);
}

void ConsentSdkStandIn::SetStatus(ConsentStatus status) {
  std::lock_guard lock(mutex_);
  status_ = status;
}

std::vector<std::string> ConsentSdkStandIn::Calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

std::optional<ConsentRequestParameters> ConsentSdkStandIn::LastParameters() const {
  std::lock_guard lock(mutex_);
  return lastParameters_;
}

// Takes mutex_ itself, so a caller must not hold it: std::mutex is not recursive.
void ConsentSdkStandIn::Record(std::string call) {
  std::lock_guard lock(mutex_);
  calls_.push_back(std::move(call));
}

void ConsentSdkStandIn::Answer(const ConsentCallback& callback, std::optional<FormError> error) {
  if (!callback) return;
  // The captures by reference hold only because join() waits for the thread. For the same reason
  // the caller must hold no lock that the callback needs, or both wait forever.
  std::thread([&callback, &error] { callback(error); }).join();
}

}  // namespace kestrin::engine::sdk
