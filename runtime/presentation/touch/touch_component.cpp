#include "runtime/presentation/touch/touch_component.h"

#include "engine/lua/lua.h"

namespace kestrin::runtime {

const engine::TypeInfo& TouchComponent::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<TouchComponent>("Kestrin.Runtime.TouchComponent");
  return type;
}

void TouchComponent::BindLua(engine::lua::State& lua) {
  engine::lua::Class<TouchComponent>(lua, "Kestrin.Runtime.TouchComponent").Base<KestrinComponent>();
}

}  // namespace kestrin::runtime
