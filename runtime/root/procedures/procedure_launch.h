#pragma once
// The entry procedure: reads the configuration again, starts localisation, the network
// and the outside bridges, then hands over to the splash procedure at its first update.

#include "runtime/root/procedures/procedure_state.h"

namespace kestrin::runtime {

class ProcedureLaunch : public ProcedureState {
  KESTRIN_OBJECT(ProcedureLaunch, ProcedureState)

 public:
  ProcedureLaunch() = default;

 protected:
  // A missing service is logged and the launch goes on without it.
  void OnEnter(ProcedureMachine& machine) override;
};

}  // namespace kestrin::runtime
