/*
 * Routes each message to the engine log call for its level and offers the same levels to scripts.
 * A script call enters LuaWrite, which turns its arguments into text on the Lua stack, then
 * LuaWriteBody, which takes the single message or formats the list, and ends in Write. The level
 * is a template parameter, so each bound name has its own function and the level needs no place
 * among the script's arguments.
 */
#include "mini_runtime/core/mini_log.h"

#include "engine/core/log.h"
#include "engine/lua/lua.h"
#include "mini_runtime/core/mini_kestrin_exception.h"
#include "mini_runtime/core/mini_txt.h"
#include "runtime/core/log/lua_args.h"
#include "runtime/core/log/txt.h"

namespace kestrin::mini {

void MiniLog::Write(LogLevel level, std::string_view message) {
  switch (level) {
    case LogLevel::Debug:
      engine::EngineLog::Plain("<color=#888888>" + std::string(message) + "</color>");
      return;
    case LogLevel::Info:
      engine::EngineLog::Plain(message);
      return;
    case LogLevel::Warning:
      engine::EngineLog::Warning(message);
      return;
    case LogLevel::Error:
      engine::EngineLog::Error(message);
      return;
    default:
      throw MiniKestrinException(std::string(message));
  }
}

namespace {

template <MiniLog::LogLevel Level>
int LuaWriteBody(lua_State* L) {
  int top = lua_gettop(L);
  // A lone argument does not go through MiniTxt::Format, so a message that happens to contain
  // "{0}" is not taken for a format with a missing argument.
  if (top <= 1) {
    MiniLog::Write(Level, top == 0 ? "" : runtime::Txt::ToText(runtime::lua_args::ToFormatArg(L, 1)));
    return 0;
  }
  const char* format = runtime::lua_args::FormatText(L, 1, "MiniLog");
  std::vector<runtime::FormatArg> args;
  for (int i = 2; i <= top; ++i) args.push_back(runtime::lua_args::ToFormatArg(L, i));
  MiniLog::Write(Level, MiniTxt::Format(format, &args));
  return 0;
}

template <MiniLog::LogLevel Level>
int LuaWrite(lua_State* L) {
  // The conversions come before LuaWriteBody creates its strings and vector: a Lua error raised
  // here jumps past no C++ destructor of this function. With ("hp {0}", 5) the format is slot 1
  // and textifying starts at slot 2; with (5) it starts at slot 1.
  if (lua_gettop(L) > 1) runtime::lua_args::NumberToText(L, 1);
  runtime::lua_args::TextifyArguments(L, lua_gettop(L) > 1 ? 2 : 1);
  return engine::lua::Guarded<&LuaWriteBody<Level>>(L);
}

constexpr char kSignature[] = "(any message) -> nil | (string format, any value, ...) -> nil";

}  // namespace

void MiniLog::BindLua(engine::lua::State& lua) {
  using L = LogLevel;
  engine::lua::Class<MiniLog>(lua, "Kestrin.MiniRuntime.MiniLog")
      .Enum<L>(
          "LogLevel",
          {{"Debug", L::Debug}, {"Info", L::Info}, {"Warning", L::Warning}, {"Error", L::Error}, {"Fatal", L::Fatal}})
      .RawStaticMethod("Debug", &LuaWrite<L::Debug>, kSignature)
      .RawStaticMethod("Info", &LuaWrite<L::Info>, kSignature)
      .RawStaticMethod("Warning", &LuaWrite<L::Warning>, kSignature)
      .RawStaticMethod("Error", &LuaWrite<L::Error>, kSignature)
      .RawStaticMethod("Fatal", &LuaWrite<L::Fatal>, kSignature);
}

}  // namespace kestrin::mini
