/*
 * Answers Apple sign-in requests with fixed "unsupported" results and exposes them to Lua. Both
 * requests call back before they return, so a caller must be ready for its callback to run inside
 * the call. The Lua wrappers turn script functions into C++ callbacks and pass them to the same
 * two methods.
 */
#include "runtime/sdk/signin/apple_helper.h"

#include "engine/lua/lua.h"
#include "runtime/core/log/log.h"

namespace kestrin::runtime {

const engine::TypeInfo& AppleHelper::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<AppleHelper>("Kestrin.Runtime.AppleHelper");
  return type;
}

void AppleHelper::Login(const std::function<void(std::shared_ptr<AppleLoginResult>)>& loginCallback) {
  if (!loginCallback) return;
  auto result = std::make_shared<AppleLoginResult>();
  // The other members keep their defaults, so errorCode stays 0 here: a caller has to test the
  // result flag or the message to see the failure.
  result->errorMessage = "[AppleHelper.Login] Unsupport Platform!";
  loginCallback(result);
}

void AppleHelper::GetAppleAccountState(const std::string&, const std::function<void(int)>& stateCallback) {
  // Logged before the callback is tested, so a call without a callback still leaves a trace, while
  // Login without one returns silently.
  Log::Error("[AppleHelper.GetAppleAccountState] 不支持当前平台");
  if (stateCallback) stateCallback(kUnsupportedPlatform);
}

void AppleLoginResult::BindLua(engine::lua::State& lua) {
  engine::lua::Class<AppleLoginResult>(lua, "Kestrin.Runtime.AppleLoginResult")
      .Field("result", &AppleLoginResult::result)
      .Field("userId", &AppleLoginResult::userId)
      .Field("userName", &AppleLoginResult::userName)
      .Field("userEmail", &AppleLoginResult::userEmail)
      .Field("errorMessage", &AppleLoginResult::errorMessage)
      .Field("errorCode", &AppleLoginResult::errorCode);
}

void AppleHelper::BindLua(engine::lua::State& lua) {
  using engine::lua::Function;
  // The result type is registered along with the helper because Login's callback hands an object
  // of it to Lua.
  AppleLoginResult::BindLua(lua);
  engine::lua::Class<AppleHelper>(lua, "Kestrin.Runtime.AppleHelper")
      .Base<KestrinComponent>()
      .Method("Init", &AppleHelper::Init)
      .Method("InitManager", &AppleHelper::InitManager)
      .Method("Login",
              [](AppleHelper& self, Function loginCallback) {
                if (loginCallback.IsValid())
                  self.Login([loginCallback](std::shared_ptr<AppleLoginResult> result) { loginCallback.Call(result); });
              })
      .Params({"loginCallback"})
      .Method("GetAppleAccountState",
              [](AppleHelper& self, std::optional<std::string> userID, Function stateCallback) {
                // Stays empty for an invalid Lua function; the C++ method then logs its error and
                // skips the call.
                std::function<void(int)> callback;
                if (stateCallback.IsValid()) callback = [stateCallback](int state) { stateCallback.Call(state); };
                self.GetAppleAccountState(userID.value_or(""), callback);
              })
      .Params({"userID", "stateCallback"})
      .Property("AppleID", &AppleHelper::AppleID)
      .Property("AppleUserName", &AppleHelper::AppleUserName)
      .Property("AppleEmail", &AppleHelper::AppleEmail);
}

}  // namespace kestrin::runtime
