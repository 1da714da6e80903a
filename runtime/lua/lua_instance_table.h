#pragma once
// The instance table the framework builds for a Lua class bound to a C++ object (a Lua
// behaviour, a procedure): a new table whose missing keys are looked up in the globals,
// with "lua" naming the table itself. The caller adds "cs", its C++ side.

#include "engine/lua/state.h"
#include "engine/lua/value.h"

namespace kestrin::runtime {

engine::lua::Table NewLuaInstanceTable(const engine::lua::State& env);

}  // namespace kestrin::runtime
