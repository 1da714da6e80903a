#pragma once
// The base of every procedure: a deferred request for the next procedure, a record of
// each switch on the procedure component, and the binding of the procedure to a Lua
// script of its own name. Procedures are built from their type names, so each concrete
// procedure is default-constructible and registered with the runtime's types.

#include <string>

#include "engine/lua/value.h"
#include "runtime/core/fsm/state_machine.h"

namespace kestrin::runtime {

class ProcedureComponent;
using ProcedureMachine = StateMachine<ProcedureComponent>;

class ProcedureState : public State<ProcedureComponent> {
  KESTRIN_OBJECT(ProcedureState, State<ProcedureComponent>)

 public:
  // Requests the next procedure; the switch happens at the start of this procedure's next
  // update, and a later request replaces an earlier one. A null type raises
  // KestrinException "State type 无效。".
  void PrepareToNextProcedure(const engine::TypeInfo* stateType);
  // By short type name ("ProcedurePlaying"); a name that is no framework type raises
  // "State type 无效。" at once.
  void PrepareToNextProcedure(const std::string& stateName);

  // Records the switch on the owner component (the current procedure's full name and
  // time), then switches at once as State::ChangeState.
  void ChangeState(ProcedureMachine* machine, const engine::TypeInfo* stateType) override;
  // By short type name; an unknown name raises "State type 无效。".
  void ChangeState(ProcedureMachine* machine, const std::string& stateName);

  // The procedure's Lua instance table ("lua" itself, "cs" this procedure); invalid
  // before BindLuaScript.
  const engine::lua::Table& lua() const { return lua_; }
  // The pending request; null when there is none.
  const engine::TypeInfo* NextProcedure() const { return m_NextProcedure; }

  // Kestrin.Runtime.ProcedureState: PrepareToNextProcedure(name),
  // ChangeState(machine, name), lua.
  static void BindLua(engine::lua::State& lua);

 protected:
  ProcedureState() = default;

  void OnInit(ProcedureMachine& machine) override;
  // Writes the entry line, remembers where the machine came from, drops any pending
  // request and tells the owner component's listeners.
  void OnEnter(ProcedureMachine& machine) override;
  // Carries out a pending request. It is taken before the switch, so a request that fails
  // fails once.
  void OnUpdate(ProcedureMachine& machine) override;
  void OnLeave(ProcedureMachine& machine, bool isShutdown) override;

  // Once per procedure: builds the Lua instance table, hands it with the script name to
  // the scripts' procedure class factory ("__CREATE_PROCEDURE_LUA_CLASS_FROM_CS") and reads
  // its "OnEnter", "OnUpdate" and "OnLeave". Without the Lua component, its environment or
  // the factory: Fatal "Lua Component 无效。" or "LuaCreateProcedureLuaClassFromCSEventDelegate
  // 无效。", and the procedure runs without Lua functions. Lua errors raise.
  void BindLuaScript(const std::string& luaScriptName);
  // Call the bound Lua function of that name with the machine; nothing when it is absent.
  void LuaOnEnter(ProcedureMachine& machine) const { CallLua(m_LuaOnEnter, machine); }
  void LuaOnUpdate(ProcedureMachine& machine) const { CallLua(m_LuaOnUpdate, machine); }
  void LuaOnLeave(ProcedureMachine& machine) const { CallLua(m_LuaOnLeave, machine); }

  ProcedureMachine* m_OwnerMachine = nullptr;
  std::string m_LuaScriptName;
  bool m_LuaBound = false;
  engine::lua::Function m_LuaOnEnter, m_LuaOnUpdate, m_LuaOnLeave;
  const engine::TypeInfo* m_LastProcedure = nullptr;
  const engine::TypeInfo* m_CurrentProcedure = nullptr;
  const engine::TypeInfo* m_NextProcedure = nullptr;

 private:
  static void CallLua(const engine::lua::Function& function, ProcedureMachine& machine);

  engine::lua::Table lua_;
};

}  // namespace kestrin::runtime
