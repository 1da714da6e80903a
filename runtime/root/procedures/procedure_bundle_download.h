#pragma once
// The bundle-download procedure, driven by the Lua script "ProcedureBundleDownload": the
// scripts fetch the bundle groups they need here and move on to the playing procedure.

#include "runtime/root/procedures/procedure_state.h"

namespace kestrin::runtime {

class ProcedureBundleDownload : public ProcedureState {
  KESTRIN_OBJECT(ProcedureBundleDownload, ProcedureState)

 public:
  ProcedureBundleDownload() = default;

  // True until the first leave.
  bool IsFirstEnter = true;

  // Kestrin.Runtime.ProcedureBundleDownload: IsFirstEnter.
  static void BindLua(engine::lua::State& lua);

 protected:
  void OnEnter(ProcedureMachine& machine) override;
  void OnUpdate(ProcedureMachine& machine) override;
  void OnLeave(ProcedureMachine& machine, bool isShutdown) override;
};

}  // namespace kestrin::runtime
