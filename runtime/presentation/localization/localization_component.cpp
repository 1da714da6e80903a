#include "runtime/presentation/localization/localization_component.h"

#include "engine/lua/lua.h"

namespace kestrin::runtime {

const engine::TypeInfo& LocalizationComponent::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<LocalizationComponent>("Kestrin.Runtime.LocalizationComponent");
  return type;
}

void LocalizationComponent::BindLua(engine::lua::State& lua) {
  engine::lua::Class<LocalizationComponent>(lua, "Kestrin.Runtime.LocalizationComponent").Base<KestrinComponent>();
}

}  // namespace kestrin::runtime
