#include "runtime/root/procedures/procedure_component.h"

#include "engine/core/log.h"
#include "engine/lua/lua.h"
#include "runtime/lua/lua_component.h"
#include "runtime/root/root.h"

namespace kestrin::runtime {

const engine::TypeInfo& ProcedureComponent::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<ProcedureComponent>("Kestrin.Runtime.ProcedureComponent");
  return type;
}

void ProcedureComponent::Start() {}

void ProcedureComponent::StartEntryProcedure() {
  entryStarted_ = true;
  // Until the start-up procedures exist, the entry script runs where the first of them
  // will start: the login procedure runs it on its first entry.
  if (LuaComponent* lua = Root::Lua()) {
    try {
      lua->InitLuaLaunchings();
    } catch (const std::exception& e) {
      entryFailed_ = true;
      engine::EngineLog::Exception(e);
    }
  }
}

void ProcedureComponent::BindLua(engine::lua::State& lua) {
  engine::lua::Class<ProcedureComponent>(lua, "Kestrin.Runtime.ProcedureComponent").Base<KestrinComponent>();
}

}  // namespace kestrin::runtime
