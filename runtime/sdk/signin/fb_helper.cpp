/*
 * Runs Facebook requests through the SDK and keeps the player's id and name between them. Login
 * passes through Init when the SDK is not initialised, then a permission request, then a Graph
 * request for the id and name. A login with an unexpired token is required for picture downloads,
 * friends and sharing, while GetApi goes straight to the SDK. Answers come back in lambdas; those
 * that use the helper hold a Ref and test it first. BindLua wraps Lua functions as the same kind
 * of callbacks.
 */
#include "runtime/sdk/signin/fb_helper.h"

#include <cctype>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/assets/bundle_assets.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/lua/lua.h"
#include "runtime/core/components/launcher_component.h"
#include "runtime/core/log/log.h"
#include "runtime/core/log/txt.h"
#include "runtime/sdk/signin/fb_picture_cache.h"

namespace kestrin::runtime {
namespace {

using engine::sdk::FacebookResult;

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// The caller builds the text before the mode is tested, so its cost is paid with debug mode off
// too.
void DebugLine(const std::string& line) {
  if (LauncherComponent::DebugMode()) Log::Info(line);
}

// A member of a JSON object as text; empty when absent or not text.
std::string TextMember(const std::string& json, const char* key) {
  // With exceptions turned off, malformed text parses to a discarded value, which is not an
  // object, and so ends as an empty string like a missing member.
  auto parsed = nlohmann::json::parse(json, nullptr, false);
  if (!parsed.is_object() || !parsed.contains(key) || !parsed[key].is_string()) return "";
  return parsed[key].get<std::string>();
}

// An absolute address: a scheme (a letter, then letters, digits, "+", "-" or "."), ":" and
// something after it.
bool IsAbsoluteAddress(const std::string& text) {
  // For "ab:c" the colon is at 2 and the size is 4, so something follows it and the loop checks
  // index 1. ":c" fails with the colon at 0, and "ab:" fails because 2 + 1 equals its size.
  size_t colon = text.find(':');
  if (colon == 0 || colon == std::string::npos || colon + 1 == text.size() ||
      !std::isalpha(static_cast<unsigned char>(text[0])))
    return false;
  for (size_t i = 1; i < colon; ++i) {
    // The character functions are undefined for negative values, which a plain char can hold for
    // non-ASCII bytes.
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

}  // namespace

const engine::TypeInfo& FBHelper::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<FBHelper>("Kestrin.Runtime.FBHelper");
  return type;
}

void FBHelper::Init(std::function<void(bool)> callback) {
  if (sdk_->IsInitialized()) {
    if (callback) callback(true);
    return;
  }
  engine::Ref<FBHelper> self(this);
  sdk_->Init(
      [self, callback = std::move(callback)] {
        // When the helper is gone by the time the SDK answers, the caller's callback is dropped as
        // well.
        if (!self) return;
        engine::EngineLog::Plain(Txt::FormatWith("FB Init Result => inited:{0}, loggedIn:{1}",
                                                 TrueFalse(self->IsInitialized()), TrueFalse(self->IsLoggedIn())));
        if (callback) callback(self->IsInitialized());
      },
      [self](bool isGameShown) {
        if (self) self->OnGameShown(isGameShown);
      });
}

// With the game at speed 2, a cover stores 2 and sets 0; a second cover finds a stored value and
// leaves it, where storing again would record 0. The return sets 2. A "shown" call with no cover
// before it changes nothing.
void FBHelper::OnGameShown(bool isGameShown) {
  engine::Time& time = engine::Engine::Current().time();
  if (!isGameShown) {
    // A second cover keeps the speed the game had before the first.
    if (!timeScaleBeforeHide_) timeScaleBeforeHide_ = time.timeScale();
    time.SetTimeScale(0);
  } else if (timeScaleBeforeHide_) {
    time.SetTimeScale(*timeScaleBeforeHide_);
    // Cleared so that the next cover records the speed of that moment, which the game may have
    // changed in between.
    timeScaleBeforeHide_.reset();
  }
}

void FBHelper::Login(std::function<void(bool)> callback) {
  if (sdk_->IsInitialized()) return RequestLogin(std::move(callback));
  engine::Ref<FBHelper> self(this);
  // The callback waits inside Init's callback, so the login request starts after the SDK has
  // reported its state. A failed initialisation answers false without any login request.
  Init([self, callback = std::move(callback)](bool initialised) {
    if (!self) return;
    if (initialised)
      self->RequestLogin(callback);
    else if (callback)
      callback(false);
  });
}

// Works in two steps, the permission request and then the Graph request for id and name, and
// answers true after the second one succeeds. The answer function is copied into both lambdas, so
// the callback sits behind a shared pointer: with a copy in each lambda, one could call it again
// after the other had used it.
void FBHelper::RequestLogin(std::function<void(bool)> callback) {
  // Called at most once, then dropped.
  auto once = std::make_shared<std::function<void(bool)>>(std::move(callback));
  auto answer = [once](bool ok) {
    // Taken out and cleared before it runs, so an answer arriving from inside the callback finds
    // nothing to call.
    auto caller = std::move(*once);
    *once = nullptr;
    if (!caller) return;
    DebugLine(std::string("执行FB登录回调:") + TrueFalse(ok));
    caller(ok);
  };
  DebugLine("开始请求FB登录");
  engine::Ref<FBHelper> self(this);
  sdk_->LogInWithReadPermissions({"gaming_profile"}, [self, answer](const FacebookResult& login) {
    if (!self) return;
    DebugLine("请求FB登录返回");
    // An SDK error fails the login even when the SDK reports a logged-in state.
    if (!self->IsLoggedIn() || !login.error.empty()) {
      DebugLine("FB登录结果:false, " + login.error);
      // The raw result can hold the access token: only the error and the cancelled flag.
      engine::EngineLog::Error(Txt::FormatWith("FB登录失败: error={0}, cancelled={1}", login.error, login.cancelled));
      return answer(false);
    }
    DebugLine("FB登录结果:true, RawResult：");
    DebugLine("获取请求FB帐号UID");
    self->sdk_->GraphGet(meApi, [self, answer](const FacebookResult& me) {
      if (!self) return;
      DebugLine("获取FB帐号UID返回, graphResult.RawResult： " + me.rawResult);
      if (me.error.empty() && !me.cancelled && !me.rawResult.empty()) {
        auto parsed = nlohmann::json::parse(me.rawResult, nullptr, false);
        if (parsed.is_object() && parsed.contains("id")) {
          self->fbuid_ = TextMember(me.rawResult, "id");
          // A missing name becomes an empty string and does not fail the login, whereas a missing
          // "id" member does.
          self->fbName_ = TextMember(me.rawResult, "name");
          DebugLine("获取FB帐号UID:" + *self->fbuid_);
          return answer(true);
        }
      }
      DebugLine("获取FB帐号UID:false, graphResult.Error： " + me.error);
      DebugLine(Txt::FormatWith("获取FB帐号UID:false, graphResult.Cancelled: {0}", me.cancelled));
      DebugLine("获取FB帐号UID:false, graphResult.RawResult: " + me.rawResult);
      answer(false);
    });
  });
}

// Before initialisation the logout is put off: Init runs first, and its callback logs out if the
// SDK then reports a login. Logout may therefore return with the session still open.
void FBHelper::Logout() {
  if (!sdk_->IsInitialized()) {
    engine::Ref<FBHelper> self(this);
    Init([self](bool initialised) {
      if (!self || !initialised || !self->IsLoggedIn()) return;
      self->sdk_->LogOut();
      self->fbuid_.reset();
      self->fbName_.reset();
    });
    return;
  }
  // An expired or absent token skips the SDK call, but the id and name are forgotten either way.
  if (!IsFBTokenExpired()) sdk_->LogOut();
  fbuid_.reset();
  fbName_.reset();
}

bool FBHelper::IsFBTokenExpired() const {
  auto expiry = sdk_->AccessTokenExpiry();
  // Both times are in milliseconds. A token expiring at 1000 still counts as valid when the clock
  // reads 1000 and as expired at 1001.
  return !expiry || *expiry < engine::Engine::Current().time().clock().WallClockMs();
}

// Makes no login check of its own, and errors and cancellations reach the callback in the result,
// so the caller has to test them.
void FBHelper::GetApi(const std::string& api, std::function<void(const FacebookResult&)> callback) {
  Log::Info("FBHelper.GetApi => 1");
  sdk_->GraphGet(api, [callback = std::move(callback)](const FacebookResult& result) {
    Log::Info("FBHelper.GetApi => 2");
    if (callback) callback(result);
  });
}

void FBHelper::LoadHeadIcon(SpriteCallback callback, const std::string& fbuid, bool useCache) {
  // A copy, because the download answers later and the stored player id may have changed by then.
  // The picture must be filed under the id that was asked for.
  const std::string id = fbuid.empty() ? fbuid_.value_or("") : fbuid;
  if (!IsUsableFacebookId(id)) {
    Log::Warning("Facebook GetFBHeaderIconSprite uid 无效。");
    if (callback) callback(nullptr);
    return;
  }
  // This does not end the call, so the callback has to accept two answers. With a cached picture
  // and no valid login it gets the sprite here and null just below.
  if (useCache)
    if (auto cached = LoadCachedFacebookPicture(id); cached && callback) callback(cached);
  if (!IsUsable()) {
    if (callback) callback(nullptr);
    return;
  }
  // The player's own id uses the fixed path; another id such as "42" gives "/42/picture". Before a
  // login the stored id is null and equals no id, so the second form is used.
  const std::string api = id == fbuid_ ? std::string(mePicApi) : Txt::FormatWith(userPicApi, id);
  // Captures the id and callback but not the helper, so the picture is stored and delivered even
  // if the helper is gone by then.
  sdk_->GraphGet(api, [callback = std::move(callback), id](const FacebookResult& result) {
    if (!result.picture) {
      if (callback) callback(nullptr);
      Log::Warning("Facebook 用户头像下载失败。");
      return;
    }
    auto sprite = StoreFacebookPicture(id, *result.picture);
    if (callback) callback(sprite);
  });
}

void FBHelper::LoadPlayerInfo(PlayerInfoCallback callback, const std::string& fbuid, bool useCache) {
  if (fbuid.empty()) return;
  auto answer = [callback = std::move(callback), fbuid](std::shared_ptr<FBPlayerInfo> info) {
    if (callback) callback(std::move(info), fbuid);
  };
  // Read once, so that the refusal below and the choice between local and requested data rest on
  // the same state.
  const bool usable = IsUsable();
  // With no stored player id the comparison is true for whatever id is given, so while logged out
  // such a request gets null.
  if (!IsUsableFacebookId(fbuid) || (!usable && fbuid != fbuid_)) return answer(nullptr);
  auto info = std::make_shared<FBPlayerInfo>();
  info->uid = fbuid;
  if (useCache) info->sprite = LoadCachedFacebookPicture(fbuid);
  // Fixed before the request because it decides two things that must agree: which fields are asked
  // for, and whether the answer is expected to hold a picture. With a cached picture, "42" asks
  // for "42?fields=id,name", and the lack of a picture in the answer is no cause for a warning.
  const bool pictureLoaded = info->sprite != nullptr;
  if (!usable) {
    info->name = fbName_.value_or("");
    return answer(info);
  }
  sdk_->GraphGet(Txt::FormatWith(pictureLoaded ? otherNameApi : otherAllApi, fbuid),
                 [answer, info, pictureLoaded](const FacebookResult& result) {
                   // Handled before the name is checked, so a downloaded picture is cached even
                   // when the name request is then treated as failed.
                   if (!pictureLoaded) {
                     if (result.picture)
                       info->sprite = StoreFacebookPicture(info->uid, *result.picture);
                     else
                       Log::Warning("Facebook 用户头像下载失败。");
                   }
                   if (!result.error.empty() || result.cancelled || result.rawResult.empty()) {
                     Log::Warning("Facebook 用户名字获取失败。");
                     return;
                   }
                   engine::EngineLog::Plain("FB LoadPlayerInfo => " + result.rawResult);
                   // An answer without a text name still delivers the info, with an empty name.
                   info->name = TextMember(result.rawResult, "name");
                   answer(info);
                 });
}

void FBHelper::GetFriendsList(std::function<void(bool, const std::string&)> callback) {
  if (!IsUsable()) {
    Log::Warning("Facebook 未登录。");
    if (callback) callback(false, "");
    return;
  }
  sdk_->GraphGet(friendsApi, [callback = std::move(callback)](const FacebookResult& result) {
    // An empty body counts as a failure even without an error. The callback then gets an empty
    // string, not the error text.
    bool ok = result.error.empty() && !result.rawResult.empty();
    if (!ok) Log::Warning("Facebook 拉取好友列表异常");
    if (callback) callback(ok, ok ? result.rawResult : "");
  });
}

void FBHelper::Share(const std::string& contentURL, const std::string& contentTitle,
                     const std::string& contentDescription, const std::string& photoURL,
                     std::function<void(bool)> callback) {
  if (!IsUsable()) {
    Log::Warning("Facebook 未登录。");
    return;
  }
  sdk_->ShareLink(contentURL, contentTitle, contentDescription, photoURL,
                  [callback = std::move(callback)](const FacebookResult& result) {
                    // Tested before the error, so a cancelled share that also carries an error
                    // text is logged as a cancel and not as a failure.
                    if (result.cancelled) {
                      Log::Info("Facebook 分享取消。");
                      if (callback) callback(false);
                    } else if (!result.error.empty()) {
                      Log::Warning("Facebook 分享失败。");
                      if (callback) callback(false);
                    } else if (!result.rawResult.empty()) {
                      Log::Info("Facebook 分享成功。");
                      if (callback) callback(true);
                    }
                  });
}

void FBHelper::Share(const std::string& contentURL, const std::string& contentTitle,
                     const std::string& contentDescription, const std::string& photoURL) {
  // Both addresses are checked before anything is sent, and before the login test, so a bad one
  // raises even while logged out. If both are bad, the exception names the content address.
  for (const auto* address : {&contentURL, &photoURL})
    if (!IsAbsoluteAddress(*address)) throw std::invalid_argument("not an absolute address: \"" + *address + "\"");
  // The fifth argument selects the overload that does the sharing; without it this method would
  // call itself. It becomes an empty function, which the answer handler tests before calling.
  Share(contentURL, contentTitle, contentDescription, photoURL, nullptr);
}

void FBPlayerInfo::BindLua(engine::lua::State& lua) {
  engine::lua::Class<FBPlayerInfo>(lua, "Kestrin.Runtime.FBPlayerInfo")
      .Property("sprite", [](FBPlayerInfo& self) { return self.sprite; })
      .Field("uid", &FBPlayerInfo::uid)
      .Field("name", &FBPlayerInfo::name);
}

void FBHelper::BindLua(engine::lua::State& lua) {
  using engine::lua::Function;
  FBPlayerInfo::BindLua(lua);
  // An invalid Lua function becomes an empty std::function, so the callback tests in the C++
  // methods work for scripts too. A lambda wrapped around it regardless would pass those tests.
  auto boolCallback = [](const Function& f) {
    return f.IsValid() ? std::function<void(bool)>([f](bool ok) { f.Call(ok); }) : std::function<void(bool)>();
  };
  engine::lua::Class<FBHelper>(lua, "Kestrin.Runtime.FBHelper")
      .Base<KestrinComponent>()
      .Method("Init", [boolCallback](FBHelper& self, Function callback) { self.Init(boolCallback(callback)); })
      .Params({"callback"})
      .Method("Login", [boolCallback](FBHelper& self, Function callback) { self.Login(boolCallback(callback)); })
      .Params({"callback"})
      .Method("Logout", &FBHelper::Logout)
      .Method("IsFBTokenExpired", &FBHelper::IsFBTokenExpired)
      .Method("GetApi",
              [](FBHelper& self, std::string api, Function callback) {
                // Lua receives three plain values, the error, the cancelled flag and the raw text;
                // a picture in the result is not passed on.
                self.GetApi(api, [callback](const FacebookResult& result) {
                  if (callback.IsValid()) callback.Call(result.error, result.cancelled, result.rawResult);
                });
              })
      .Params({"api", "callback"})
      .Method("LoadHeadIcon",
              [](FBHelper& self, Function callback, std::optional<std::string> fbuid, bool useCache) {
                SpriteCallback onSprite;
                if (callback.IsValid())
                  onSprite = [callback](std::shared_ptr<engine::Sprite> sprite) { callback.Call(sprite); };
                // An absent id becomes an empty one, which here stands for the player.
                // LoadPlayerInfo, given the same, returns without calling back.
                self.LoadHeadIcon(onSprite, fbuid.value_or(""), useCache);
              })
      .Params({"callback", "fbuid", "useCache"})
      .Method("LoadPlayerInfo",
              [](FBHelper& self, Function callback, std::optional<std::string> fbuid, bool useCache) {
                PlayerInfoCallback onInfo;
                if (callback.IsValid())
                  onInfo = [callback](std::shared_ptr<FBPlayerInfo> info, const std::string& uid) {
                    callback.Call(info, uid);
                  };
                self.LoadPlayerInfo(onInfo, fbuid.value_or(""), useCache);
              })
      .Params({"callback", "fbuid", "useCache"})
      .Method("GetFriendsList",
              [](FBHelper& self, Function callback) {
                self.GetFriendsList([callback](bool ok, const std::string& json) {
                  // Validity is tested when the answer arrives, so the request and its log lines
                  // happen without a Lua callback too.
                  if (callback.IsValid()) callback.Call(ok, json);
                });
              })
      .Params({"callback"})
      .Method("Share",
              [boolCallback](FBHelper& self, std::optional<std::string> contentURL, std::string contentTitle,
                             std::string contentDescription, std::optional<std::string> photoURL, Function callback) {
                // Without a callback the addresses are checked first.
                if (!callback.IsValid())
                  return self.Share(contentURL.value_or(""), contentTitle, contentDescription, photoURL.value_or(""));
                self.Share(contentURL.value_or(""), contentTitle, contentDescription, photoURL.value_or(""),
                           boolCallback(callback));
              })
      .Params({"contentURL", "contentTitle", "contentDescription", "photoURL", "callback"})
      .Property("IsInitialized", &FBHelper::IsInitialized)
      .Property("IsLoggedIn", &FBHelper::IsLoggedIn)
      .Property("FBUID", &FBHelper::FBUID)
      .Property("FBName", &FBHelper::FBName);
}

}  // namespace kestrin::runtime
