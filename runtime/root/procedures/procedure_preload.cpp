/*
 * Spreads the preload work over frames through a queue, m_Steps, with CurStepIndex as the read
 * position. OnEnter empties the queue and fills it in order, and OnUpdate takes one step per call
 * once LoadingAnimCompleted is true. The script's own update runs every frame, even while the
 * steps are still waiting.
 */
#include "runtime/root/procedures/procedure_preload.h"

#include "engine/lua/lua.h"
#include "runtime/core/analytics/framework_events.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/root/procedures/procedure_bundle_download.h"
#include "runtime/root/procedures/procedure_component.h"
#include "runtime/sdk/analytics/tga_helper.h"
#include "runtime/sdk/hub/sdk_component.h"

namespace kestrin::runtime {

const engine::TypeInfo& ProcedurePreload::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<ProcedurePreload>("Kestrin.Runtime.ProcedurePreload");
  return type;
}

void ProcedurePreload::AddStep(Step callback) {
  if (callback) m_Steps.push_back(std::move(callback));
}

void ProcedurePreload::OnInit(ProcedureMachine& machine) {
  ProcedureState::OnInit(machine);
  m_Steps.clear();
  CurStepIndex = 0;
}

void ProcedurePreload::OnEnter(ProcedureMachine& machine) {
  ProcedureState::OnEnter(machine);
  TrackFrameworkEvent("Game_Start_Step_Preload_Enter");
  BindLuaScript("ProcedurePreload");
  // Must come before ShowUILoading, which may run the callback at once when the screen fails to
  // open; a reset after it would undo that and no step would run.
  LoadingAnimCompleted = false;
  auto onOpened = [this, alive = std::weak_ptr<int>(alive_)] {
    if (!alive.expired()) LoadingAnimCompleted = true;
  };
  if (auto* procedures = KestrinComponentsGroup::Find<ProcedureComponent>())
    procedures->ShowUILoading(true, onOpened);
  else
    onOpened();
  m_Steps.clear();
  CurStepIndex = 0;
  if (IsFirstEnter)
    AddStep([] {
      // Without the analytics bridge there is nothing to start.
      auto* sdk = KestrinComponentsGroup::Find<SDKComponent>();
      if (TGAHelper* tga = sdk ? sdk->GetTGAHelper() : nullptr) tga->InitFromLua();
    });
  LuaOnEnter(machine);
  // Queued after the script's steps so that they run first. If the script adds two on the first
  // entry, StepCount is 4 and this one runs in the fourth stepping update; on a later entry it is
  // 3.
  AddStep([this] { PrepareToNextProcedure(&ProcedureBundleDownload::StaticType()); });
}

void ProcedurePreload::OnUpdate(ProcedureMachine& machine) {
  ProcedureState::OnUpdate(machine);
  if (LoadingAnimCompleted && CurStepIndex < StepCount()) {
    // A copy: the step may queue more.
    Step step = m_Steps[CurStepIndex++];
    // The index has already moved on, so a step that throws is not run again.
    step();
  }
  LuaOnUpdate(machine);
}

void ProcedurePreload::OnLeave(ProcedureMachine& machine, bool isShutdown) {
  LuaOnLeave(machine);
  // Cleared after LuaOnLeave, so the script still reads true during its first leave.
  IsFirstEnter = false;
  TrackFrameworkEvent("Game_Start_Step_Preload_Leave");
  ProcedureState::OnLeave(machine, isShutdown);
}

void ProcedurePreload::BindLua(engine::lua::State& lua) {
  using P = ProcedurePreload;
  engine::lua::Class<P>(lua, "Kestrin.Runtime.ProcedurePreload")
      .Base<ProcedureState>()
      .Method("AddStep",
              [](P& self, const engine::lua::Function& callback) {
                // The check is needed here because the wrapping lambda is never empty, so
                // AddStep's own test would let an invalid Lua function through.
                if (callback.IsValid()) self.AddStep([callback] { callback.Call(); });
              })
      .Params({"step"})
      .Property("StepCount", &P::StepCount)
      .Property("CurStepIndex", [](P& self) { return self.CurStepIndex; })
      .Property("IsFirstEnter", [](P& self) { return self.IsFirstEnter; })
      .Property("LoadingAnimCompleted", [](P& self) { return self.LoadingAnimCompleted; });
}

}  // namespace kestrin::runtime
