#pragma once
// The Facebook SDK as the platform offers it: initialisation, login with read permissions,
// Graph GET requests, link sharing and the current access token. Every result reaches its
// callback on the main thread in a later frame. FacebookSdkStandIn answers as it is told
// and records every call.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/image_decoder.h"
#include "engine/sdk/stand_in_calls.h"

namespace kestrin::engine::sdk {

// The result of a login, Graph request or share.
struct FacebookResult {
  std::string error;  // empty: none
  bool cancelled = false;
  std::string rawResult;
  // A Graph answer's picture, decoded; none when the answer carries none.
  std::optional<DecodedImage> picture = std::nullopt;
};

class FacebookSdk {
 public:
  using ResultCallback = std::function<void(const FacebookResult&)>;

  virtual ~FacebookSdk() = default;
  virtual bool IsInitialized() const = 0;
  virtual bool IsLoggedIn() const = 0;
  // `onInitComplete` once initialisation has finished (either way); `onHideUnity(isGameShown)`
  // whenever the SDK's own screens cover the game or leave it.
  virtual void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity) = 0;
  virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions, ResultCallback callback) = 0;
  virtual void LogOut() = 0;
  virtual void GraphGet(const std::string& path, ResultCallback callback) = 0;
  virtual void ShareLink(const std::string& contentUrl, const std::string& contentTitle,
                         const std::string& contentDescription, const std::string& photoUrl,
                         ResultCallback callback) = 0;
  // The current access token's expiry, milliseconds since 1970 (UTC); nullopt without one.
  virtual std::optional<int64_t> AccessTokenExpiry() const = 0;
  // Advertising privacy.
  virtual void SetAdvertiserTrackingEnabled(bool enabled) = 0;
  virtual void SetDataProcessingOptions(const std::vector<std::string>& options, int country, int state) = 0;
};

// By default initialisation succeeds, login succeeds with a token that never expires,
// every Graph path answers an error ("no answer set") and shares succeed. Answers are posted
// with engine::PostToMainThread. Held by std::shared_ptr; answers still on their way when it
// goes are dropped. Safe on any thread.
class FacebookSdkStandIn : public FacebookSdk, public std::enable_shared_from_this<FacebookSdkStandIn> {
 public:
  bool IsInitialized() const override;
  bool IsLoggedIn() const override;
  void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity) override;
  void LogInWithReadPermissions(const std::vector<std::string>& permissions, ResultCallback callback) override;
  void LogOut() override;
  void GraphGet(const std::string& path, ResultCallback callback) override;
  void ShareLink(const std::string& contentUrl, const std::string& contentTitle, const std::string& contentDescription,
                 const std::string& photoUrl, ResultCallback callback) override;
  std::optional<int64_t> AccessTokenExpiry() const override;
  void SetAdvertiserTrackingEnabled(bool enabled) override;
  void SetDataProcessingOptions(const std::vector<std::string>& options, int country, int state) override;

  // ---- what it answers ----
  void SetInitSucceeds(bool succeeds);
  // The login's result; a result with an error leaves the player logged out.
  void SetLoginResult(FacebookResult result);
  void SetGraphResult(const std::string& path, FacebookResult result);
  void SetShareResult(FacebookResult result);
  void SetAccessTokenExpiry(std::optional<int64_t> expiry);
  // The SDK's screens cover the game (false) or leave it (true).
  void RaiseGameShown(bool isGameShown);

  // Every call in order, one line each, as "GraphGet(me?fields=id,name,picture)".
  std::vector<std::string> Calls() const { return calls_.Calls(); }

 private:
  void Post(std::function<void()> work) { PostWhileAlive(weak_from_this(), std::move(work)); }

  mutable std::mutex mutex_;
  StandInCalls calls_;
  bool initialized_ = false, loggedIn_ = false, initSucceeds_ = true;
  std::function<void(bool)> onHideUnity_;
  FacebookResult loginResult_{"", false, R"({"access_token":"stand-in-token"})"};
  FacebookResult shareResult_{"", false, R"({"postId":"1"})"};
  std::map<std::string, FacebookResult> graphResults_;
  std::optional<int64_t> tokenExpiry_ = INT64_MAX;
};

}  // namespace kestrin::engine::sdk
