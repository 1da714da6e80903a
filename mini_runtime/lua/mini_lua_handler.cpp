#include "mini_runtime/lua/mini_lua_handler.h"

#include <string>

#include "engine/lua/lua.h"

namespace kestrin::mini {

void MiniLuaHandler::Callback(const engine::lua::Table& luaHandler, const engine::lua::Table& args) {
  if (!luaHandler.IsValid()) return;
  engine::lua::Value func = luaHandler.Get(std::string("func"));
  if (func.IsFunction()) engine::lua::Function(func).Call(args);
}

void MiniLuaHandler::BindLua(engine::lua::State& lua) {
  engine::lua::Class<MiniLuaHandler>(lua, "Kestrin.MiniRuntime.MiniLuaHandler")
      .StaticMethod("Callback", &MiniLuaHandler::Callback)
      .Params({"luaHandelr", "args"});
}

}  // namespace kestrin::mini
