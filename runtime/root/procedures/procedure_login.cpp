/*
 * Starts the Lua side once and then forwards enter, update and leave to the login script. The flag
 * m_LuaLaunched separates the first entry from later ones, which go straight to LuaOnEnter.
 */
#include "runtime/root/procedures/procedure_login.h"

#include "runtime/core/analytics/framework_events.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/log/log.h"
#include "runtime/lua/lua_component.h"
#include "runtime/root/procedures/procedure_component.h"

namespace kestrin::runtime {

const engine::TypeInfo& ProcedureLogin::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<ProcedureLogin>("Kestrin.Runtime.ProcedureLogin");
  return type;
}

void ProcedureLogin::OnEnter(ProcedureMachine& machine) {
  ProcedureState::OnEnter(machine);
  TrackFrameworkEvent("Game_Start_Step_Login_Enter");
  if (!m_LuaLaunched) {
    // Set before the attempt, so an exception leaves it true and a later entry skips both the
    // launch and the binding.
    m_LuaLaunched = true;
    if (auto* lua = KestrinComponentsGroup::Find<LuaComponent>()) {
      try {
        lua->InitLuaLaunchings();
      } catch (...) {
        // Records the failure before rethrowing, so that EntryScriptFailed is already true for
        // whoever catches the exception.
        if (auto* procedures = KestrinComponentsGroup::Find<ProcedureComponent>()) procedures->NoteEntryScriptFailed();
        throw;
      }
    } else
      Log::Fatal("Lua Component 无效。");
    BindLuaScript("ProcedureLogin");
  }
  LuaOnEnter(machine);
}

void ProcedureLogin::OnUpdate(ProcedureMachine& machine) {
  ProcedureState::OnUpdate(machine);
  LuaOnUpdate(machine);
}

void ProcedureLogin::OnLeave(ProcedureMachine& machine, bool isShutdown) {
  ProcedureState::OnLeave(machine, isShutdown);
  LuaOnLeave(machine);
  TrackFrameworkEvent("Game_Start_Step_Login_Leave");
}

}  // namespace kestrin::runtime
