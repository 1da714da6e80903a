#pragma once
// The preload procedure, driven by the Lua script "ProcedurePreload": the scripts queue
// steps from their "OnEnter", and once the loading screen has opened one step runs per
// frame; the last one, queued by the procedure itself, requests the bundle download.

#include <functional>
#include <memory>
#include <vector>

#include "runtime/root/procedures/procedure_state.h"

namespace kestrin::runtime {

class ProcedurePreload : public ProcedureState {
  KESTRIN_OBJECT(ProcedurePreload, ProcedureState)

 public:
  using Step = std::function<void()>;

  ProcedurePreload() = default;

  // Appends a step; an empty one is ignored.
  void AddStep(Step callback);
  int StepCount() const { return static_cast<int>(m_Steps.size()); }
  // Steps already run in this entry.
  int CurStepIndex = 0;
  // True until the first leave: only the first entry starts the scripts' analytics.
  bool IsFirstEnter = true;
  bool LoadingAnimCompleted = false;

  // Kestrin.Runtime.ProcedurePreload: AddStep(function), StepCount, CurStepIndex,
  // IsFirstEnter, LoadingAnimCompleted.
  static void BindLua(engine::lua::State& lua);

 protected:
  void OnInit(ProcedureMachine& machine) override;
  void OnEnter(ProcedureMachine& machine) override;
  void OnUpdate(ProcedureMachine& machine) override;
  void OnLeave(ProcedureMachine& machine, bool isShutdown) override;

 private:
  std::vector<Step> m_Steps;
  // The loading screen's callback reports back only while this lives.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace kestrin::runtime
