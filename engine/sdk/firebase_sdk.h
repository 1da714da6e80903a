#pragma once
// Firebase as the platform offers it (app core, Cloud Messaging, Analytics, Crashlytics)
// with Google Sign-In. Checks, token requests, messaging events and sign-in complete on
// the SDK's threads. FirebaseSdkStandIn answers as it is told, on a worker thread, and
// records every call.

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace kestrin::engine::sdk {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavilableMissing,
  UnavailablePermission,
  UnavailableUpdaterequired,
  UnavailableUpdating,
  UnavailableOther
};
const char* DependencyStatusName(DependencyStatus status);

struct FirebaseMessage {
  std::optional<std::string> messageId, from, error;
  bool notificationOpened = false;
  std::vector<std::pair<std::string, std::string>> data;
};

// An analytics parameter: a number or a text.
struct FirebaseParameter {
  std::string name;
  std::variant<double, std::string> value;
};

struct GoogleUser {
  std::string userId, displayName, givenName, familyName;
};

struct GoogleSignInResult {
  bool cancelled = false;
  std::string error;  // empty: none
  std::optional<GoogleUser> user;
};

// Messaging events. Called on the SDK's threads.
class FirebaseMessagingListener {
 public:
  virtual ~FirebaseMessagingListener() = default;
  virtual void OnTokenReceived(const std::string& token) = 0;
  virtual void OnMessageReceived(const FirebaseMessage& message) = 0;
};

class FirebaseSdk {
 public:
  virtual ~FirebaseSdk() = default;
  virtual void SetLogLevelError() = 0;
  virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
  virtual void CreateDefaultApp() = 0;
  // Null removes the listener; it must outlive its registration.
  virtual void SetMessagingListener(FirebaseMessagingListener* listener) = 0;
  // nullopt: the request failed.
  virtual void GetTokenAsync(std::function<void(const std::optional<std::string>&)> done) = 0;
  virtual void SubscribeAsync(const std::string& topic) = 0;
  virtual void UnsubscribeAsync(const std::string& topic) = 0;
  virtual void LogEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters) = 0;
  virtual void SetAnalyticsUserId(const std::string& userId) = 0;
  virtual bool IsCrashlyticsCollectionEnabled() = 0;
  virtual void SetCrashlyticsUserId(const std::string& userId) = 0;
  virtual bool HasGoogleSignInConfiguration() = 0;
  virtual void SetGoogleSignInConfiguration(bool requestIdToken, const std::string& webClientId) = 0;
  virtual void GoogleSignIn(std::function<void(const GoogleSignInResult&)> done) = 0;
  virtual void GoogleSignOut() = 0;
};

// By default the dependencies are available, the token is "stand-in-token", crash-report
// collection is on and sign-in gives the user "g-1". Each answer runs on a worker thread
// that has finished before the asking call returns.
class FirebaseSdkStandIn : public FirebaseSdk {
 public:
  void SetLogLevelError() override;
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
  void CreateDefaultApp() override;
  void SetMessagingListener(FirebaseMessagingListener* listener) override;
  void GetTokenAsync(std::function<void(const std::optional<std::string>&)> done) override;
  void SubscribeAsync(const std::string& topic) override;
  void UnsubscribeAsync(const std::string& topic) override;
  void LogEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters) override;
  void SetAnalyticsUserId(const std::string& userId) override;
  bool IsCrashlyticsCollectionEnabled() override;
  void SetCrashlyticsUserId(const std::string& userId) override;
  bool HasGoogleSignInConfiguration() override;
  void SetGoogleSignInConfiguration(bool requestIdToken, const std::string& webClientId) override;
  void GoogleSignIn(std::function<void(const GoogleSignInResult&)> done) override;
  void GoogleSignOut() override;

  // ---- what it answers ----
  void SetDependencyStatus(DependencyStatus status);
  void SetToken(std::optional<std::string> token);
  void SetSignInResult(GoogleSignInResult result);
  // Messaging events as the SDK raises them, on a worker thread.
  void RaiseToken(const std::string& token);
  void RaiseMessage(const FirebaseMessage& message);

  // Every call in order, one line each, as "SubscribeAsync(news)"; tokens are not shown.
  std::vector<std::string> Calls() const;

 private:
  void Record(std::string call);
  static void OnWorker(const std::function<void()>& work);

  mutable std::mutex mutex_;
  std::mutex listenerMutex_;
  std::vector<std::string> calls_;
  FirebaseMessagingListener* listener_ = nullptr;
  DependencyStatus status_ = DependencyStatus::Available;
  std::optional<std::string> token_ = "stand-in-token";
  bool hasSignInConfiguration_ = false;
  GoogleSignInResult signInResult_{false, "", GoogleUser{"g-1", "Gail Doe", "Gail", "Doe"}};
};

}  // namespace kestrin::engine::sdk
