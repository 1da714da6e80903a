/*
 * Gives fixed answers for the account and play-time calls and exposes them to Lua. CheckAntiState
 * calls back before it returns, and the account-change callback is merely held by the helper.
 */
#include "runtime/sdk/signin/tap_helper.h"

#include "engine/lua/lua.h"

namespace kestrin::runtime {

const engine::TypeInfo& TapHelper::StaticType() {
  // Built on the first call and shared by later ones; its name is the one the Lua class is
  // registered under.
  static const engine::TypeInfo type = engine::TypeInfo::Make<TapHelper>("Kestrin.Runtime.TapHelper");
  return type;
}

void TapHelper::CheckAntiState(const std::function<void(bool)>& callback) {
  if (callback) callback(true);
}

void TapHelper::BindLua(engine::lua::State& lua) {
  using engine::lua::Function;
  engine::lua::Class<TapHelper>(lua, "Kestrin.Runtime.TapHelper")
      .Base<KestrinComponent>()
      .Method("Init", &TapHelper::Init)
      .Method("StartAntiTime", &TapHelper::StartAntiTime)
      .Method("StopAntiTime", &TapHelper::StopAntiTime)
      .Method("LogOutAntiAuth", &TapHelper::LogOutAntiAuth)
      .Method("LogOut", &TapHelper::LogOut)
      .Method("CheckAntiState",
              [](TapHelper& self, Function callback) {
                // An invalid Lua function ends the call here, so the C++ method receives a
                // callable one from scripts.
                if (callback.IsValid()) self.CheckAntiState([callback](bool ok) { callback.Call(ok); });
              })
      .Params({"callback"})
      .Method("GetRemainPlayTime", &TapHelper::GetRemainPlayTime)
      .Method("SetChangeAccountCallBack",
              [](TapHelper& self, Function callBack) {
                // Passing an invalid Lua function clears the callback stored earlier, since an
                // empty one replaces it.
                self.SetChangeAccountCallBack(callBack.IsValid()
                                                  ? std::function<void()>([callBack] { callBack.Call(); })
                                                  : std::function<void()>());
              })
      .Params({"callBack"})
      .Property("OpenId", &TapHelper::OpenId)
      .Property("Name", &TapHelper::Name);
}

}  // namespace kestrin::runtime
