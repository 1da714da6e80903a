#include "runtime/core/events/event_component.h"

#include "engine/lua/lua.h"

namespace kestrin::runtime {

const engine::TypeInfo& EventComponent::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<EventComponent>("Kestrin.Runtime.EventComponent");
  return type;
}

void EventComponent::BindLua(engine::lua::State& lua) {
  engine::lua::Class<EventComponent>(lua, "Kestrin.Runtime.EventComponent").Base<KestrinComponent>();
}

}  // namespace kestrin::runtime
