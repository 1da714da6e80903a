/*
 * Answers the tracking-permission calls with nothing and registers them for Lua, where only the
 * IDFA property holds state.
 */
#include "runtime/sdk/consent/att_helper.h"

#include "engine/lua/lua.h"

namespace kestrin::runtime {

const engine::TypeInfo& ATTHelper::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<ATTHelper>("Kestrin.Runtime.ATTHelper");
  return type;
}

bool ATTHelper::Init() { return false; }

void ATTHelper::DeterminePrivacyPermissions(const std::function<void()>&) {}

void ATTHelper::BindLua(engine::lua::State& lua) {
  // The Lua method drops its function without calling the C++ one, so a script must not wait for
  // `action`.
  engine::lua::Class<ATTHelper>(lua, "Kestrin.Runtime.ATTHelper")
      .Base<KestrinComponent>()
      .Method("Init", &ATTHelper::Init)
      .Method("DeterminePrivacyPermissions", [](ATTHelper&, engine::lua::Function) {})
      .Params({"action"})
      .Property("IDFA", &ATTHelper::IDFA, &ATTHelper::SetIDFA);
}

}  // namespace kestrin::runtime
