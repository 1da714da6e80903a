#include "runtime/sdk/offerwall/tapjoy_helper.h"

#include "engine/lua/lua.h"

namespace kestrin::runtime {

const engine::TypeInfo& TapJoyHelper::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<TapJoyHelper>("Kestrin.Runtime.TapJoyHelper");
  return type;
}

void TapJoyHelper::Init() {}

void TapJoyHelper::BindLua(engine::lua::State& lua) {
  engine::lua::Class<TapJoyHelper>(lua, "Kestrin.Runtime.TapJoyHelper")
      .Base<KestrinComponent>()
      .Method("Init", &TapJoyHelper::Init);
}

}  // namespace kestrin::runtime
