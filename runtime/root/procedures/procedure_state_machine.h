#pragma once
// The state machine over the procedures. Shared with Lua, which receives it in the
// procedures' Lua functions and may keep it.

#include <memory>

#include "engine/lua/fwd.h"
#include "runtime/core/fsm/state_machine.h"

namespace kestrin::runtime {

class ProcedureComponent;

class ProcedureStateMachine : public StateMachine<ProcedureComponent>,
                              public std::enable_shared_from_this<ProcedureStateMachine> {
 public:
  using StateMachine::StateMachine;

  void Update() override { StateMachine::Update(); }
  void Shutdown() override { StateMachine::Shutdown(); }

  // Kestrin.Runtime.ProcedureStateMachine: the machine's read-only properties (Name,
  // StateCount, IsRunning, IsDestroyed, CurrentState, CurrentStateName, CurrentStateTime,
  // LastState, LastStateName, LastStateTime).
  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::runtime
