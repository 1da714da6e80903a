#include "runtime/root/procedures/procedure_bundle_download.h"

#include "engine/lua/lua.h"
#include "runtime/root/procedures/procedure_component.h"

namespace kestrin::runtime {

const engine::TypeInfo& ProcedureBundleDownload::StaticType() {
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<ProcedureBundleDownload>("Kestrin.Runtime.ProcedureBundleDownload");
  return type;
}

void ProcedureBundleDownload::OnEnter(ProcedureMachine& machine) {
  ProcedureState::OnEnter(machine);
  BindLuaScript("ProcedureBundleDownload");
  LuaOnEnter(machine);
}

void ProcedureBundleDownload::OnUpdate(ProcedureMachine& machine) {
  ProcedureState::OnUpdate(machine);
  LuaOnUpdate(machine);
}

void ProcedureBundleDownload::OnLeave(ProcedureMachine& machine, bool isShutdown) {
  LuaOnLeave(machine);
  IsFirstEnter = false;
  ProcedureState::OnLeave(machine, isShutdown);
}

void ProcedureBundleDownload::BindLua(engine::lua::State& lua) {
  using P = ProcedureBundleDownload;
  engine::lua::Class<P>(lua, "Kestrin.Runtime.ProcedureBundleDownload")
      .Base<ProcedureState>()
      .Property("IsFirstEnter", [](P& self) { return self.IsFirstEnter; });
}

}  // namespace kestrin::runtime
