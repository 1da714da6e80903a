#pragma once
// A call helper for the scripts: a handler table carries its function in "func".

#include "engine/lua/fwd.h"
#include "engine/lua/value.h"

namespace kestrin::mini {

class MiniLuaHandler {
 public:
  // Calls luaHandler.func(args); nothing for a nil handler or one without a function.
  // A Lua error passes to the caller.
  static void Callback(const engine::lua::Table& luaHandler, const engine::lua::Table& args);

  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::mini
