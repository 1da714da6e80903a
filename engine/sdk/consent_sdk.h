#pragma once
// The consent platform as the platform offers it: it fetches the user's consent
// information, shows the consent form when one is required and the privacy-options form
// on request. Each callback is called once, on a worker thread: the caller brings it back
// to its own thread. ConsentSdkStandIn answers as it is told and records every call.

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kestrin::engine::sdk {

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
const char* ConsentStatusName(ConsentStatus status);

enum class DebugGeography { Disabled, EEA, NotEEA };

struct ConsentDebugSettings {
  DebugGeography debugGeography = DebugGeography::Disabled;
  std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
  ConsentDebugSettings debugSettings;
};

struct FormError {
  int errorCode = 0;
  std::string message;
};

// Null: no error.
using ConsentCallback = std::function<void(const std::optional<FormError>& error)>;

class ConsentSdk {
 public:
  virtual ~ConsentSdk() = default;
  virtual void Update(const ConsentRequestParameters& parameters, ConsentCallback callback) = 0;
  virtual void Reset() = 0;
  virtual ConsentStatus GetConsentStatus() = 0;
  // Shows the consent form when one is required; the callback comes when it is dismissed,
  // or when no form is needed.
  virtual void LoadAndShowConsentFormIfRequired(ConsentCallback callback) = 0;
  virtual void ShowPrivacyOptionsForm(ConsentCallback callback) = 0;
};

// By default updates succeed, no form is required and the status is NotRequired. Each
// callback runs on a worker thread that has finished before the asking call returns.
class ConsentSdkStandIn : public ConsentSdk {
 public:
  void Update(const ConsentRequestParameters& parameters, ConsentCallback callback) override;
  void Reset() override;
  ConsentStatus GetConsentStatus() override;
  void LoadAndShowConsentFormIfRequired(ConsentCallback callback) override;
  void ShowPrivacyOptionsForm(ConsentCallback callback) override;

  // ---- what it answers ----
  void SetUpdateError(std::optional<FormError> error);
  void SetFormError(std::optional<FormError> error);
  // The status after the next dismissal.
  void SetStatus(ConsentStatus status);

  // Every call in order, one line each, as "Update".
  std::vector<std::string> Calls() const;
  std::optional<ConsentRequestParameters> LastParameters() const;

 private:
  void Record(std::string call);
  static void Answer(const ConsentCallback& callback, std::optional<FormError> error);

  mutable std::mutex mutex_;
  std::vector<std::string> calls_;
  std::optional<ConsentRequestParameters> lastParameters_;
  std::optional<FormError> updateError_, formError_;
  ConsentStatus status_ = ConsentStatus::NotRequired;
};

}  // namespace kestrin::engine::sdk
