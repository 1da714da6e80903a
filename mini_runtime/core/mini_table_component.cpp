/*
 * Supplies the type record and the Lua class of a component that adds no behaviour to its base.
 */
#include "mini_runtime/core/mini_table_component.h"

#include "engine/core/type_builder.h"
#include "engine/lua/lua.h"

namespace kestrin::mini {

const engine::TypeInfo& MiniTableComponent::StaticType() {
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<MiniTableComponent>("Kestrin.MiniRuntime.MiniTableComponent");
  return type;
}

void MiniTableComponent::BindLua(engine::lua::State& lua) {
  // No members are bound here; Base is the class's only link to inherited ones.
  engine::lua::Class<MiniTableComponent>(lua, "Kestrin.MiniRuntime.MiniTableComponent").Base<MiniKestrinComponent>();
}

}  // namespace kestrin::mini
