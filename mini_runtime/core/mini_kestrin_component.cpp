/*
 * Gives each component one shared type record and enters it in the registry when the engine wakes
 * it, before its own set-up.
 */
#include "mini_runtime/core/mini_kestrin_component.h"

#include "engine/lua/lua.h"
#include "mini_runtime/core/mini_kestrin_components_group.h"

namespace kestrin::mini {

const engine::TypeInfo& MiniKestrinComponent::StaticType() {
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<MiniKestrinComponent>("Kestrin.MiniRuntime.MiniKestrinComponent");
  return type;
}

void MiniKestrinComponent::Awake() {
  // Registering first lets OnCreate already find this component through the group; OnCreate runs
  // even when the registration was ignored as a duplicate.
  MiniKestrinComponentsGroup::RegisterComponent(this);
  OnCreate();
}

void MiniKestrinComponent::BindLua(engine::lua::State& lua) {
  engine::lua::Class<MiniKestrinComponent>(lua, "Kestrin.MiniRuntime.MiniKestrinComponent").Base<engine::Behaviour>();
}

}  // namespace kestrin::mini
