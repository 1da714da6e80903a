#include "runtime/presentation/sound/sound_component.h"

#include "engine/lua/lua.h"

namespace kestrin::runtime {

const engine::TypeInfo& SoundComponent::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<SoundComponent>("Kestrin.Runtime.SoundComponent");
  return type;
}

void SoundComponent::BindLua(engine::lua::State& lua) {
  engine::lua::Class<SoundComponent>(lua, "Kestrin.Runtime.SoundComponent").Base<KestrinComponent>();
}

}  // namespace kestrin::runtime
