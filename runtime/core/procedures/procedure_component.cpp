/*
 * Registers a component type with the engine and with Lua, where its base class is all that is
 * bound; Start does nothing, and StartEntryProcedure only raises a flag.
 */
#include "runtime/core/procedures/procedure_component.h"

#include "engine/lua/lua.h"

namespace kestrin::runtime {

const engine::TypeInfo& ProcedureComponent::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<ProcedureComponent>("Kestrin.Runtime.ProcedureComponent");
  return type;
}

void ProcedureComponent::Start() {}

void ProcedureComponent::StartEntryProcedure() { entryStarted_ = true; }

void ProcedureComponent::BindLua(engine::lua::State& lua) {
  engine::lua::Class<ProcedureComponent>(lua, "Kestrin.Runtime.ProcedureComponent").Base<KestrinComponent>();
}

}  // namespace kestrin::runtime
