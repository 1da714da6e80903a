/*
 * Forwards enter, update and leave to the script "ProcedurePlaying", with the base class's work
 * done first on enter and update and last on leave.
 */
#include "runtime/root/procedures/procedure_playing.h"

#include "runtime/core/analytics/framework_events.h"
#include "runtime/root/procedures/procedure_component.h"

namespace kestrin::runtime {

const engine::TypeInfo& ProcedurePlaying::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<ProcedurePlaying>("Kestrin.Runtime.ProcedurePlaying");
  return type;
}

void ProcedurePlaying::OnEnter(ProcedureMachine& machine) {
  ProcedureState::OnEnter(machine);
  // Runs before LuaOnEnter, which needs the script bound, and again on every entry, unlike the
  // login procedure's single binding.
  BindLuaScript("ProcedurePlaying");
  LuaOnEnter(machine);
  TrackFrameworkEvent("Game_Start_Step_Playing_Enter");
}

void ProcedurePlaying::OnUpdate(ProcedureMachine& machine) {
  ProcedureState::OnUpdate(machine);
  LuaOnUpdate(machine);
}

void ProcedurePlaying::OnLeave(ProcedureMachine& machine, bool isShutdown) {
  LuaOnLeave(machine);
  ProcedureState::OnLeave(machine, isShutdown);
}

}  // namespace kestrin::runtime
