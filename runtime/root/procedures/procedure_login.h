#pragma once
// The login procedure, the first one driven by the scripts: on its first entry it runs the
// Lua entry script and binds the framework's Lua callbacks, then binds itself to the Lua
// script "ProcedureLogin". The scripts move on with PrepareToNextProcedure.

#include "runtime/root/procedures/procedure_state.h"

namespace kestrin::runtime {

class ProcedureLogin : public ProcedureState {
  KESTRIN_OBJECT(ProcedureLogin, ProcedureState)

 public:
  ProcedureLogin() = default;

 protected:
  // The entry script's failure raises out of the entry, and the next entry does not try
  // again.
  void OnEnter(ProcedureMachine& machine) override;
  void OnUpdate(ProcedureMachine& machine) override;
  void OnLeave(ProcedureMachine& machine, bool isShutdown) override;

 private:
  bool m_LuaLaunched = false;
};

}  // namespace kestrin::runtime
