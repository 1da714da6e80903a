/*
 * Turns a script's error text into a log entry headed by the script it came from.
 */
#include "mini_runtime/core/mini_kestrin_exception.h"

#include <regex>

#include "engine/core/log.h"
#include "engine/lua/lua.h"

namespace kestrin::mini {

std::string MiniKestrinException::LuaExceptionOrigin(const std::string& message) {
  // ECMAScript's '.' stops at a line break, so the match stays on one line.
  static const std::regex kScript(".+.lua");
  std::smatch match;
  return std::regex_search(message, match, kScript) ? match.str(0) : "Lua Exception";
}

// A message "Game/A.lua:12: bad" is logged as "Game/A.lua: Game/A.lua:12: bad", and plain "bad" as
// "Lua Exception: bad". The exception object is only built and handed to the log.
void MiniKestrinException::ThrowLuaException(const std::string& message) {
  engine::EngineLog::Exception(MiniKestrinException(LuaExceptionOrigin(message) + ": " + message));
}

void MiniKestrinException::BindLua(engine::lua::State& lua) {
  engine::lua::Class<MiniKestrinException>(lua, "Kestrin.MiniRuntime.MiniKestrinException")
      .StaticMethod("ThrowLuaException", &MiniKestrinException::ThrowLuaException)
      .Params({"message"});
}

}  // namespace kestrin::mini
