#include "runtime/resources/network/network_component.h"

#include "engine/lua/lua.h"

namespace kestrin::runtime {

const engine::TypeInfo& NetworkComponent::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<NetworkComponent>("Kestrin.Runtime.NetworkComponent");
  return type;
}

void NetworkComponent::BindLua(engine::lua::State& lua) {
  engine::lua::Class<NetworkComponent>(lua, "Kestrin.Runtime.NetworkComponent").Base<KestrinComponent>();
}

}  // namespace kestrin::runtime
