/*
 * Plays back preset results and logs the SDK calls. Init, login, Graph requests, shares and raised
 * events go through Post, so their callbacks run from the posted job and not inside the call. The
 * shared state is guarded by mutex_, which is released before a callback runs, so the callback may
 * use the object again. Init and login read their preset when the job runs; Graph and share
 * results are fixed when the call is made.
 */
#include "engine/sdk/facebook_sdk.h"

namespace kestrin::engine::sdk {

bool FacebookSdkStandIn::IsInitialized() const {
  std::lock_guard lock(mutex_);
  return initialized_;
}

bool FacebookSdkStandIn::IsLoggedIn() const {
  std::lock_guard lock(mutex_);
  return loggedIn_;
}

void FacebookSdkStandIn::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity) {
  calls_.Record("Init");
  {
    std::lock_guard lock(mutex_);
    // Stored before the answer is posted, so RaiseGameShown can reach it while initialisation is
    // still under way. A second Init replaces it.
    onHideUnity_ = std::move(onHideUnity);
  }
  Post([this, onInitComplete = std::move(onInitComplete)] {
    {
      std::lock_guard lock(mutex_);
      initialized_ = initSucceeds_;
    }
    // Runs after a failed initialisation too; the flag is already set, so the callback can learn
    // the outcome from IsInitialized.
    if (onInitComplete) onInitComplete();
  });
}

void FacebookSdkStandIn::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                                  ResultCallback callback) {
  std::string list;
  // Joined with commas: {"email", "user_friends"} is logged as
  // LogInWithReadPermissions(email,user_friends).
  for (const auto& permission : permissions) list += (list.empty() ? "" : ",") + permission;
  calls_.Record("LogInWithReadPermissions(" + list + ")");
  Post([this, callback = std::move(callback)] {
    FacebookResult result;
    {
      std::lock_guard lock(mutex_);
      result = loginResult_;
      // Set before the callback, which so sees the new state. A failed or cancelled login also
      // ends an earlier one.
      loggedIn_ = result.error.empty() && !result.cancelled;
    }
    if (callback) callback(result);
  });
}

void FacebookSdkStandIn::LogOut() {
  calls_.Record("LogOut");
  std::lock_guard lock(mutex_);
  // Takes effect at once and has no callback. The preset expiry is kept and is told again after
  // the next login.
  loggedIn_ = false;
}

void FacebookSdkStandIn::GraphGet(const std::string& path, ResultCallback callback) {
  calls_.Record("GraphGet(" + path + ")");
  FacebookResult result{"no answer set", false, ""};
  {
    std::lock_guard lock(mutex_);
    // The path must match as a whole, query included: a result set for "me" does not answer
    // "me?fields=id". Without a match the error above stands.
    if (auto it = graphResults_.find(path); it != graphResults_.end()) result = it->second;
  }
  Post([result, callback = std::move(callback)] {
    if (callback) callback(result);
  });
}

void FacebookSdkStandIn::ShareLink(const std::string& contentUrl, const std::string& contentTitle,
                                   const std::string& contentDescription, const std::string& photoUrl,
                                   ResultCallback callback) {
  calls_.Record("ShareLink(" + contentUrl + ", " + contentTitle + ", " + contentDescription + ", " + photoUrl + ")");
  FacebookResult result;
  {
    std::lock_guard lock(mutex_);
    result = shareResult_;
  }
  Post([result, callback = std::move(callback)] {
    if (callback) callback(result);
  });
}

std::optional<int64_t> FacebookSdkStandIn::AccessTokenExpiry() const {
  std::lock_guard lock(mutex_);
  // The login state comes first: a preset expiry is not told while the player is logged out.
  if (!loggedIn_) return std::nullopt;
  return tokenExpiry_;
}

void FacebookSdkStandIn::SetAdvertiserTrackingEnabled(bool enabled) {
  calls_.Record(std::string("SetAdvertiserTrackingEnabled(") + (enabled ? "true" : "false") + ")");
}

void FacebookSdkStandIn::SetDataProcessingOptions(const std::vector<std::string>& options, int country, int state) {
  std::string list;
  for (const auto& option : options) list += (list.empty() ? "" : ",") + option;
  calls_.Record("SetDataProcessingOptions([" + list + "], " + std::to_string(country) + ", " + std::to_string(state) +
                ")");
}

void FacebookSdkStandIn::SetInitSucceeds(bool succeeds) {
  std::lock_guard lock(mutex_);
  initSucceeds_ = succeeds;
}

void FacebookSdkStandIn::SetLoginResult(FacebookResult result) {
  std::lock_guard lock(mutex_);
  loginResult_ = std::move(result);
}

void FacebookSdkStandIn::SetGraphResult(const std::string& path, FacebookResult result) {
  std::lock_guard lock(mutex_);
  graphResults_[path] = std::move(result);
}

void FacebookSdkStandIn::SetShareResult(FacebookResult result) {
  std::lock_guard lock(mutex_);
  shareResult_ = std::move(result);
}

void FacebookSdkStandIn::SetAccessTokenExpiry(std::optional<int64_t> expiry) {
  std::lock_guard lock(mutex_);
  tokenExpiry_ = expiry;
}

void FacebookSdkStandIn::RaiseGameShown(bool isGameShown) {
  Post([this, isGameShown] {
    std::function<void(bool)> onHideUnity;
    {
      std::lock_guard lock(mutex_);
      // Read when the job runs, so the handler of the latest Init is used, and copied so that it
      // is called without the lock.
      onHideUnity = onHideUnity_;
    }
    if (onHideUnity) onHideUnity(isGameShown);
  });
}

}  // namespace kestrin::engine::sdk
