/*
 * Registers an otherwise empty component with the engine's type system and with Lua, under one and
 * the same name in both places.
 */
#include "runtime/sdk/ads/topon_helper.h"

#include "engine/lua/lua.h"

namespace kestrin::runtime {

const engine::TypeInfo& TopOnHelper::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<TopOnHelper>("Kestrin.Runtime.TopOnHelper");
  return type;
}

void TopOnHelper::BindLua(engine::lua::State& lua) {
  engine::lua::Class<TopOnHelper>(lua, "Kestrin.Runtime.TopOnHelper").Base<KestrinComponent>();
}

}  // namespace kestrin::runtime
