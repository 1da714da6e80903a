#pragma once
// The playing procedure: the game itself, driven by the Lua script "ProcedurePlaying".

#include "runtime/root/procedures/procedure_state.h"

namespace kestrin::runtime {

class ProcedurePlaying : public ProcedureState {
  KESTRIN_OBJECT(ProcedurePlaying, ProcedureState)

 public:
  ProcedurePlaying() = default;

 protected:
  void OnEnter(ProcedureMachine& machine) override;
  void OnUpdate(ProcedureMachine& machine) override;
  void OnLeave(ProcedureMachine& machine, bool isShutdown) override;
};

}  // namespace kestrin::runtime
