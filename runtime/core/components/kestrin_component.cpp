/*
 * Fixes the start order of framework components: Awake registers first and calls OnCreate second,
 * so a lookup made during OnCreate already finds a component of that type.
 */
#include "runtime/core/components/kestrin_component.h"

#include "engine/lua/lua.h"
#include "runtime/core/components/kestrin_components_group.h"

namespace kestrin::runtime {

const engine::TypeInfo& KestrinComponent::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<KestrinComponent>("Kestrin.Runtime.KestrinComponent");
  return type;
}

void KestrinComponent::Awake() {
  KestrinComponentsGroup::RegisterComponent(this);
  OnCreate();
}

void KestrinComponent::BindLua(engine::lua::State& lua) {
  engine::lua::Class<KestrinComponent>(lua, "Kestrin.Runtime.KestrinComponent").Base<engine::Behaviour>();
}

}  // namespace kestrin::runtime
