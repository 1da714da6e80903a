#include "runtime/lua/lua_instance_table.h"

#include <string>

#include "engine/lua/lua.h"

namespace kestrin::runtime {

engine::lua::Table NewLuaInstanceTable(const engine::lua::State& env) {
  namespace lua = engine::lua;
  lua::Table instance = env.NewTable();
  lua::Table metatable = env.NewTable();
  metatable.RawSet(std::string("__index"), env.Globals());
  // Cannot raise: setting a metatable allocates nothing.
  lua_State* L = env.L();
  instance.Push(L);
  metatable.Push(L);
  lua_setmetatable(L, -2);
  lua_pop(L, 1);
  instance.RawSet(std::string("lua"), instance);
  return instance;
}

}  // namespace kestrin::runtime
