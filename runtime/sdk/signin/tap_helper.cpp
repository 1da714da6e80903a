#include "runtime/sdk/signin/tap_helper.h"

#include "engine/lua/lua.h"

namespace kestrin::runtime {

const engine::TypeInfo& TapHelper::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<TapHelper>("Kestrin.Runtime.TapHelper");
  return type;
}

void TapHelper::Init() {}

void TapHelper::BindLua(engine::lua::State& lua) {
  engine::lua::Class<TapHelper>(lua, "Kestrin.Runtime.TapHelper")
      .Base<KestrinComponent>()
      .Method("Init", &TapHelper::Init);
}

}  // namespace kestrin::runtime
