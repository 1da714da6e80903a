#include "runtime/presentation/scene/scene_component.h"

#include "engine/lua/lua.h"

namespace kestrin::runtime {

const engine::TypeInfo& SceneComponent::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<SceneComponent>("Kestrin.Runtime.SceneComponent");
  return type;
}

void SceneComponent::BindLua(engine::lua::State& lua) {
  engine::lua::Class<SceneComponent>(lua, "Kestrin.Runtime.SceneComponent").Base<KestrinComponent>();
}

}  // namespace kestrin::runtime
