#include "runtime/sdk/ads/max_helper.h"

#include "engine/lua/lua.h"

namespace kestrin::runtime {

const engine::TypeInfo& MAXHelper::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<MAXHelper>("Kestrin.Runtime.MAXHelper");
  return type;
}

void MAXHelper::Init() {}

void MAXHelper::BindLua(engine::lua::State& lua) {
  engine::lua::Class<MAXHelper>(lua, "Kestrin.Runtime.MAXHelper")
      .Base<KestrinComponent>()
      .Method("Init", &MAXHelper::Init);
}

}  // namespace kestrin::runtime
