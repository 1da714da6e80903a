#pragma once
// The splash procedure: the splash panel stays at least Duration seconds of game time
// while the global server configuration is asked whether an update is due; then the
// loading screen replaces it, and once both its opening animation and the answer are in,
// the procedure moves on to the hot update (an update announced) or to the login.

#include <memory>

#include "engine/core/task.h"
#include "runtime/root/procedures/procedure_state.h"

namespace kestrin::runtime {

class ProcedureSplash : public ProcedureState {
  KESTRIN_OBJECT(ProcedureSplash, ProcedureState)

 public:
  static constexpr float Duration = 3.0f;
  static constexpr int PhaseSplash = 1;
  static constexpr int PhaseLoading = 2;

  ProcedureSplash() = default;

  int Phase() const { return m_Phase; }
  bool CheckFinished() const { return m_CheckFinished; }

 protected:
  void OnEnter(ProcedureMachine& machine) override;
  void OnUpdate(ProcedureMachine& machine) override;

 private:
  // Decides where to go. A failed request, or one that raised, goes to the login.
  engine::Task<> CheckUpdate();

  const engine::TypeInfo* m_DecidedProcedure = nullptr;
  float m_ElapsedTime = 0;
  bool m_CheckFinished = false;
  bool m_LoadingAnimFinished = false;
  int m_Phase = PhaseSplash;
  // The check and the loading screen's callback report back only while this lives.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace kestrin::runtime
