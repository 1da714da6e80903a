/*
 * Answers Firebase and Google Sign-In calls from preset values and logs them as text. Dependency
 * checks, token requests and sign-in copy their preset under mutex_, then run the callback through
 * OnWorker, which returns when the callback has. Raised messaging events take the same way to the
 * registered listener. The listener has a mutex of its own, held during its events, while mutex_
 * guards the log and the presets and is free whenever outside code runs.
 */
#include "engine/sdk/firebase_sdk.h"

#include <thread>

namespace kestrin::engine::sdk {

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavilableMissing:
      return "UnavilableMissing";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdaterequired:
      return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  // A value outside the enumerators ends here and is named like the general failure.
  return "UnavailableOther";
}

void FirebaseSdkStandIn::SetLogLevelError() { Record("SetLogLevelError"); }

void FirebaseSdkStandIn::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  Record("CheckAndFixDependenciesAsync");
  DependencyStatus status;
  {
    std::lock_guard lock(mutex_);
    status = status_;
  }
  // The status is copied out first: holding mutex_ here would block a callback that makes another
  // recorded call, and this thread would wait for it without end.
  OnWorker([&done, status] { done(status); });
}

void FirebaseSdkStandIn::CreateDefaultApp() { Record("CreateDefaultApp"); }

void FirebaseSdkStandIn::SetMessagingListener(FirebaseMessagingListener* listener) {
  Record(listener ? "SetMessagingListener(set)" : "SetMessagingListener(null)");
  // Waits for an event in progress, so once this returns after a null, the former listener gets no
  // further events and may be destroyed. A listener must not call this from its own event on the
  // worker: that thread already holds the mutex.
  std::lock_guard lock(listenerMutex_);
  listener_ = listener;
}

void FirebaseSdkStandIn::GetTokenAsync(std::function<void(const std::optional<std::string>&)> done) {
  Record("GetTokenAsync");
  std::optional<std::string> token;
  {
    std::lock_guard lock(mutex_);
    token = token_;
  }
  OnWorker([&done, &token] { done(token); });
}

void FirebaseSdkStandIn::SubscribeAsync(const std::string& topic) { Record("SubscribeAsync(" + topic + ")"); }

void FirebaseSdkStandIn::UnsubscribeAsync(const std::string& topic) { Record("UnsubscribeAsync(" + topic + ")"); }

void FirebaseSdkStandIn::LogEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters) {
  std::string list;
  for (const auto& parameter : parameters) {
    list += (list.empty() ? "" : ", ") + parameter.name + "=";
    // The prefix tells a number from a text with the same digits. std::to_string gives six
    // decimals, so level = 3.0 and mode = "hard" become "level=number:3.000000, mode=text:hard".
    if (const auto* number = std::get_if<double>(&parameter.value))
      list += "number:" + std::to_string(*number);
    else
      list += "text:" + std::get<std::string>(parameter.value);
  }
  // Without parameters the separator is left out too: "LogEvent(start)", not "LogEvent(start, )".
  Record("LogEvent(" + name + (list.empty() ? "" : ", " + list) + ")");
}

void FirebaseSdkStandIn::SetAnalyticsUserId(const std::string& userId) { Record("SetAnalyticsUserId(" + userId + ")"); }

// A fixed answer that is not logged, so this query does not show up in Calls().
bool FirebaseSdkStandIn::IsCrashlyticsCollectionEnabled() { return true; }

void FirebaseSdkStandIn::SetCrashlyticsUserId(const std::string& userId) {
  Record("SetCrashlyticsUserId(" + userId + ")");
}

bool FirebaseSdkStandIn::HasGoogleSignInConfiguration() {
  std::lock_guard lock(mutex_);
  return hasSignInConfiguration_;
}

void FirebaseSdkStandIn::SetGoogleSignInConfiguration(bool requestIdToken, const std::string& webClientId) {
  Record(std::string("SetGoogleSignInConfiguration(") + (requestIdToken ? "true" : "false") + ", " + webClientId + ")");
  std::lock_guard lock(mutex_);
  // Stays set for the object's life; nothing here clears it, GoogleSignOut included. The two
  // arguments are kept only in the log.
  hasSignInConfiguration_ = true;
}

void FirebaseSdkStandIn::GoogleSignIn(std::function<void(const GoogleSignInResult&)> done) {
  Record("GoogleSignIn");
  GoogleSignInResult result;
  {
    std::lock_guard lock(mutex_);
    result = signInResult_;
  }
  OnWorker([&done, &result] { done(result); });
}

void FirebaseSdkStandIn::GoogleSignOut() { Record("GoogleSignOut"); }

void FirebaseSdkStandIn::SetDependencyStatus(DependencyStatus status) {
  std::lock_guard lock(mutex_);
  status_ = status;
}

void FirebaseSdkStandIn::SetToken(std::optional<std::string> token) {
  std::lock_guard lock(mutex_);
  token_ = std::move(token);
}

void FirebaseSdkStandIn::SetSignInResult(GoogleSignInResult result) {
  std::lock_guard lock(mutex_);
  signInResult_ = std::move(result);
}

void FirebaseSdkStandIn::RaiseToken(const std::string& token) {
  OnWorker([this, &token] {
    std::lock_guard lock(listenerMutex_);
    // Called with listenerMutex_ held, which keeps the listener registered for the whole event.
    // mutex_ is not held, so the listener may call recorded methods such as SubscribeAsync from
    // here.
    if (listener_) listener_->OnTokenReceived(token);
  });
}

void FirebaseSdkStandIn::RaiseMessage(const FirebaseMessage& message) {
  OnWorker([this, &message] {
    std::lock_guard lock(listenerMutex_);
    if (listener_) listener_->OnMessageReceived(message);
  });
}

std::vector<std::string> FirebaseSdkStandIn::Calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

void FirebaseSdkStandIn::Record(std::string call) {
  std::lock_guard lock(mutex_);
  calls_.push_back(std::move(call));
}

// Joining before the return is what lets callers capture their locals and parameters by reference.
// If the thread were detached, those references could dangle.
void FirebaseSdkStandIn::OnWorker(const std::function<void()>& work) { std::thread(work).join(); }

}  // namespace kestrin::engine::sdk
