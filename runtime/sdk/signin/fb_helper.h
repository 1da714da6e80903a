#pragma once
// The Facebook bridge: login with the gaming profile permission, the player's id and
// name, profile pictures (cached on disk) and names of any user, friends, link sharing and
// logout. While the SDK's own screens cover the game the game stands still, and it comes
// back at the speed it had. Main thread only: the SDK answers there.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/sdk/facebook_sdk.h"
#include "runtime/core/components/kestrin_component.h"

namespace kestrin::engine {
class Sprite;
}

namespace kestrin::runtime {

// A Facebook user as LoadPlayerInfo finds them.
struct FBPlayerInfo {
  std::shared_ptr<engine::Sprite> sprite;  // null: no picture
  std::string uid;                         // the id asked for
  std::string name;

  static void BindLua(engine::lua::State& lua);
};

class FBHelper : public KestrinComponent {
  KESTRIN_OBJECT(FBHelper, KestrinComponent)

 public:
  static constexpr const char* meApi = "me?fields=id,name,picture";
  static constexpr const char* mePicApi = "/me/picture";
  static constexpr const char* userPicApi = "/{0}/picture";
  static constexpr const char* friendsApi = "me/friends?fields=id,name,picture";
  static constexpr const char* otherAllApi = "{0}?fields=id,name,picture";
  static constexpr const char* otherNameApi = "{0}?fields=id,name";

  using SpriteCallback = std::function<void(std::shared_ptr<engine::Sprite>)>;
  using PlayerInfoCallback = std::function<void(std::shared_ptr<FBPlayerInfo>, const std::string&)>;

  // Initialises the SDK once; `callback(initialised)` (may be empty) hears the SDK's flag
  // when initialisation completes, or true at once when it is already initialised.
  void Init(std::function<void(bool)> callback);
  // Initialises when needed, logs in with "gaming_profile" and reads the player's id and
  // name; `callback(ok)` is called at most once. A failed login logs its error text and
  // cancelled flag, never the raw result (it can hold the access token).
  void Login(std::function<void(bool)> callback);
  // Logs out (only when the token is still valid) and forgets the id and name.
  void Logout();
  // True without an access token or when it has expired.
  bool IsFBTokenExpired() const;
  // A Graph GET of `api`; the result is passed on as it comes.
  void GetApi(const std::string& api, std::function<void(const engine::sdk::FacebookResult&)> callback);
  // The profile picture of `fbuid` (empty: the player). With `useCache`, a cached picture
  // is called back first; then the downloaded one (kept in the cache), or null when the
  // download gives none or the player is not logged in. An id that is empty (and no player)
  // or not usable (IsUsableFacebookId) logs "Facebook GetFBHeaderIconSprite uid 无效。" and
  // calls back null once, with no file touched and no request.
  void LoadHeadIcon(SpriteCallback callback, const std::string& fbuid, bool useCache);
  // The picture and name of `fbuid`, called back as (info, fbuid) at most once. An empty id
  // calls nothing back; an unusable one, or another user's while logged out, (null, fbuid)
  // at once. Logged out, the player's own info is the cached picture and FBName, at once.
  // Logged in, the name (and the picture, unless a cached one was used) come from a Graph
  // request; a failed answer logs "Facebook 用户名字获取失败。" and calls nothing back.
  void LoadPlayerInfo(PlayerInfoCallback callback, const std::string& fbuid, bool useCache);
  // Logged in: callback(true, the raw JSON) or callback(false, ""); else
  // "Facebook 未登录。" and callback(false, "").
  void GetFriendsList(std::function<void(bool, const std::string&)> callback);
  // Shares a link while logged in: callback(true) on success, (false) on cancel or error,
  // nothing for an empty answer. Logged out: "Facebook 未登录。" and no call back.
  void Share(const std::string& contentURL, const std::string& contentTitle, const std::string& contentDescription,
             const std::string& photoURL, std::function<void(bool)> callback);
  // The same without a callback, after both addresses are checked: one that is not an
  // absolute address ("scheme:" and more) raises std::invalid_argument and nothing is shared.
  void Share(const std::string& contentURL, const std::string& contentTitle, const std::string& contentDescription,
             const std::string& photoURL);

  bool IsInitialized() const { return sdk_->IsInitialized(); }
  bool IsLoggedIn() const { return sdk_->IsLoggedIn(); }
  // The player's id and name; null until a login succeeds and after logout.
  const std::optional<std::string>& FBUID() const { return fbuid_; }
  const std::optional<std::string>& FBName() const { return fbName_; }

  // A recording stand-in until another SDK is set. REQUIRES: `sdk` is not null.
  engine::sdk::FacebookSdk& Sdk() const { return *sdk_; }
  void SetSdk(std::shared_ptr<engine::sdk::FacebookSdk> sdk) { sdk_ = std::move(sdk); }

  static void BindLua(engine::lua::State& lua);

 private:
  void RequestLogin(std::function<void(bool)> callback);
  void OnGameShown(bool isGameShown);
  bool IsUsable() const { return IsLoggedIn() && !IsFBTokenExpired(); }

  std::optional<std::string> fbuid_, fbName_;
  // The game's time scale when the SDK's screens covered it; restored when they leave.
  std::optional<double> timeScaleBeforeHide_;
  std::shared_ptr<engine::sdk::FacebookSdk> sdk_ = std::make_shared<engine::sdk::FacebookSdkStandIn>();
};

}  // namespace kestrin::runtime
