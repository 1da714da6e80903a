#include "runtime/root/procedures/procedure_state_machine.h"

#include <optional>
#include <string>

#include "engine/lua/lua.h"
#include "runtime/root/procedures/procedure_component.h"
#include "runtime/root/procedures/procedure_state.h"

namespace kestrin::runtime {

void ProcedureStateMachine::BindLua(engine::lua::State& lua) {
  using M = ProcedureStateMachine;
  auto procedure = [](State<ProcedureComponent>* state) { return static_cast<ProcedureState*>(state); };
  // nil without a state, as scripts test for it.
  auto name = [](std::string text) { return text.empty() ? std::nullopt : std::optional<std::string>(text); };
  engine::lua::Class<M>(lua, "Kestrin.Runtime.ProcedureStateMachine")
      .Property("Name", [](M& self) { return self.Name(); })
      .Property("StateCount", [](M& self) { return static_cast<int>(self.StateCount()); })
      .Property("IsRunning", [](M& self) { return self.IsRunning(); })
      .Property("IsDestroyed", [](M& self) { return self.IsDestroyed(); })
      .Property("CurrentState", [procedure](M& self) { return procedure(self.CurrentState()); })
      .Property("CurrentStateName", [name](M& self) { return name(self.CurrentStateName()); })
      .Property("CurrentStateTime", [](M& self) { return self.CurrentStateTime(); })
      .Property("LastState", [procedure](M& self) { return procedure(self.LastState()); })
      .Property("LastStateName", [name](M& self) { return name(self.LastStateName()); })
      .Property("LastStateTime", [](M& self) { return self.LastStateTime(); });
}

}  // namespace kestrin::runtime
