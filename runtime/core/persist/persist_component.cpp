#include "runtime/core/persist/persist_component.h"

#include "engine/core/engine.h"
#include "engine/io/preference_store.h"
#include "engine/lua/lua.h"

namespace kestrin::runtime {

const engine::TypeInfo& PersistComponent::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<PersistComponent>("Kestrin.Runtime.PersistComponent");
  return type;
}

int PersistComponent::GetInt(PersistWayType wayType, const std::string& classifyName, const std::string& itemName,
                             int defaultValue) const {
  if (wayType != PersistWayType::PlayerPrefs) return defaultValue;
  return engine::Engine::Current().preferences().GetInt(classifyName + "_" + itemName, defaultValue);
}

void PersistComponent::BindLua(engine::lua::State& lua) {
  engine::lua::BindEnum<PersistWayType>(
      lua, "Kestrin.Runtime.PersistWayType",
      {{"FileFragment", PersistWayType::FileFragment}, {"PlayerPrefs", PersistWayType::PlayerPrefs}});
  engine::lua::Class<PersistComponent>(lua, "Kestrin.Runtime.PersistComponent")
      .Base<KestrinComponent>()
      .Method("GetInt", &PersistComponent::GetInt);
}

}  // namespace kestrin::runtime
