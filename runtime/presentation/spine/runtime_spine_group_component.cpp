#include "runtime/presentation/spine/runtime_spine_group_component.h"

#include "engine/lua/lua.h"

namespace kestrin::runtime {

const engine::TypeInfo& RuntimeSpineGroupComponent::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<RuntimeSpineGroupComponent>("Kestrin.Runtime.RuntimeSpineGroupComponent");
  return type;
}

void RuntimeSpineGroupComponent::BindLua(engine::lua::State& lua) {
  engine::lua::Class<RuntimeSpineGroupComponent>(lua, "Kestrin.Runtime.RuntimeSpineGroupComponent").Base<KestrinComponent>();
}

}  // namespace kestrin::runtime
