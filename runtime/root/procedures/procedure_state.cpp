#include "runtime/root/procedures/procedure_state.h"

#include "engine/lua/lua.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/log/log.h"
#include "runtime/core/types/assembly.h"
#include "runtime/lua/lua_component.h"
#include "runtime/lua/lua_instance_table.h"
#include "runtime/root/procedures/procedure_component.h"
#include "runtime/root/procedures/procedure_state_machine.h"

namespace kestrin::runtime {
namespace {

namespace lua = engine::lua;

// A framework type by its short name; null when there is none.
const engine::TypeInfo* FrameworkType(const std::string& shortName) {
  return Assembly::GetType(Txt::FormatWith("Kestrin.Runtime.{0}", shortName));
}

}  // namespace

const engine::TypeInfo& ProcedureState::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<ProcedureState>("Kestrin.Runtime.ProcedureState");
  return type;
}

void ProcedureState::PrepareToNextProcedure(const engine::TypeInfo* stateType) {
  if (!stateType) throw KestrinException("State type 无效。");
  m_NextProcedure = stateType;
}

void ProcedureState::PrepareToNextProcedure(const std::string& stateName) {
  PrepareToNextProcedure(FrameworkType(stateName));
}

void ProcedureState::ChangeState(ProcedureMachine* machine, const engine::TypeInfo* stateType) {
  if (machine && machine->Owner())
    machine->Owner()->RecordRuntimeProcedureInfos(machine->CurrentStateName(), machine->CurrentStateTime());
  State::ChangeState(machine, stateType);
}

void ProcedureState::ChangeState(ProcedureMachine* machine, const std::string& stateName) {
  ChangeState(machine, FrameworkType(stateName));
}

void ProcedureState::OnInit(ProcedureMachine& machine) { m_OwnerMachine = &machine; }

void ProcedureState::OnEnter(ProcedureMachine& machine) {
  Log::Info("进入流程 '{0}' 。", Type().FullName());
  if (State* last = machine.LastState()) m_LastProcedure = &last->Type();
  m_CurrentProcedure = &Type();
  m_NextProcedure = nullptr;
  if (ProcedureComponent* owner = machine.Owner())
    owner->procedureEntered.Emit({Type().FullName(), machine.LastStateName(), machine.LastStateTime()});
}

void ProcedureState::OnUpdate(ProcedureMachine& machine) {
  const engine::TypeInfo* next = m_NextProcedure;
  if (!next) return;
  m_NextProcedure = nullptr;
  ChangeState(&machine, next);
}

void ProcedureState::OnLeave(ProcedureMachine& machine, bool /*isShutdown*/) {
  Log::Info("离开流程 '{0}'，该流程持续时间 {1:N2}秒。", Type().FullName(), machine.CurrentStateTime());
}

void ProcedureState::BindLuaScript(const std::string& luaScriptName) {
  if (m_LuaBound) return;
  m_LuaBound = true;
  m_LuaScriptName = luaScriptName;
  auto* component = KestrinComponentsGroup::Find<LuaComponent>();
  if (!component) {
    Log::Fatal("Lua Component 无效。");
    return;
  }
  lua::State* env = component->Env();
  // Without an environment the scripts never bound their factory.
  lua::Function create = env ? component->LuaCreateProcedureLuaClassFromCSEventDelegate : lua::Function();
  if (!create.IsValid()) {
    Log::Fatal("LuaCreateProcedureLuaClassFromCSEventDelegate 无效。");
    return;
  }
  lua_ = NewLuaInstanceTable(*env);
  lua_.RawSet(std::string("cs"), static_cast<ProcedureState*>(this));
  create.Call(lua_, luaScriptName);
  auto read = [this](const char* name) {
    lua::Value value = lua_.Get(std::string(name));
    return value.IsFunction() ? lua::Function(value) : lua::Function();
  };
  m_LuaOnEnter = read("OnEnter");
  m_LuaOnUpdate = read("OnUpdate");
  m_LuaOnLeave = read("OnLeave");
}

void ProcedureState::CallLua(const lua::Function& function, ProcedureMachine& machine) {
  if (!function.IsValid()) return;
  auto* shared = dynamic_cast<ProcedureStateMachine*>(&machine);
  function.Call(shared ? shared->shared_from_this() : std::shared_ptr<ProcedureStateMachine>());
}

void ProcedureState::BindLua(lua::State& lua) {
  using P = ProcedureState;
  lua::Class<P>(lua, "Kestrin.Runtime.ProcedureState")
      .Method("PrepareToNextProcedure", [](P& self, const std::string& name) { self.PrepareToNextProcedure(name); })
      .Params({"procedureName"})
      .Method("ChangeState", [](P& self, const std::shared_ptr<ProcedureStateMachine>& machine,
                                const std::string& name) { self.ChangeState(machine.get(), name); })
      .Params({"machine", "procedureName"})
      .Property("lua", [](P& self) { return self.lua(); });
}

}  // namespace kestrin::runtime
