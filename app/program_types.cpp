/*
 * Chains the type registration of framework and mini runtime, then hands the Lua component
 * BindMiniRuntime as a binder.
 */
#include "app/program_types.h"

#include "mini_runtime/mini_registry.h"
#include "runtime/lua/lua_component.h"
#include "runtime/root/runtime_registry.h"

namespace kestrin::app {

void RegisterProgramTypes() {
  runtime::RegisterRuntimeTypes();
  mini::RegisterMiniTypes();
  runtime::LuaComponent::AddEnvironmentBinder(&mini::BindMiniRuntime);
}

}  // namespace kestrin::app
