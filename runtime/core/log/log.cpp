#include "runtime/core/log/log.h"

#include <atomic>
#include <optional>

#include "engine/core/log.h"
#include "engine/lua/lua.h"
#include "runtime/core/kestrin_exception.h"
#include "runtime/core/log/lua_args.h"

namespace kestrin::runtime {
namespace {

// Plain stores with no lock: a level change is seen by other threads soon enough.
std::atomic<uint8_t> g_level{static_cast<uint8_t>(Log::LogLevel::Info)};

bool PassesLevel(int level) {
  uint8_t current = g_level.load(std::memory_order_relaxed);
  switch (level) {
    case 1:
      return current == 1;
    case 2:
      return current <= 2;
    default:
      return true;
  }
}

}  // namespace

bool Log::Passes(int level) { return PassesLevel(level); }

void Log::Write(int level, std::string_view text) {
  switch (level) {
    case 1:
      engine::EngineLog::Plain(text);
      break;
    case 2:
      engine::EngineLog::Warning(text);
      break;
    case 3:
      engine::EngineLog::Error(text);
      break;
    default:
      break;
  }
}

void Log::Debug(std::string_view message) {
  if (Passes(1)) Write(1, message);
}
void Log::Info(std::string_view message) {
  if (Passes(1)) Write(1, message);
}
void Log::Warning(std::string_view message) {
  if (Passes(2)) Write(2, message);
}
void Log::Error(std::string_view message) { Write(3, message); }
void Log::Fatal(std::string_view message) { Write(3, message); }

void Log::DebugFormat(const char* format, const std::vector<FormatArg>* args) {
  if (Passes(1)) Write(1, Txt::Format(format, args));
}
void Log::InfoFormat(const char* format, const std::vector<FormatArg>* args) {
  if (Passes(1)) Write(1, Txt::Format(format, args));
}
void Log::WarningFormat(const char* format, const std::vector<FormatArg>* args) {
  if (Passes(2)) Write(2, Txt::Format(format, args));
}
void Log::ErrorFormat(const char* format, const std::vector<FormatArg>* args) { Write(3, Txt::Format(format, args)); }

Log::LogLevel Log::GetLogLevel() { return static_cast<LogLevel>(g_level.load(std::memory_order_relaxed)); }
int Log::GetIntLogLevel() { return g_level.load(std::memory_order_relaxed); }
void Log::SetLogLevel(LogLevel level) { g_level.store(static_cast<uint8_t>(level), std::memory_order_relaxed); }
void Log::MessageBox(const std::string&, const std::string&, int) {}

// ---- Lua --------------------------------------------------------------------------
//
// One raw function per level. Lua cannot tell Debug(object) from Debug(string), nor
// Debug(format, args) from a message that happens to be followed by values, so the rule
// is by count: one argument is the message, more arguments are a format and its values.
// The level test comes first, so a line below the level reads and formats nothing.
// Non-plain values become their tostring text before the guarded body (see lua_args.h).

namespace {

struct LuaLevel {
  const char* name;
  int level;
  void (*plain)(std::string_view);
  bool formats;
  void (*format)(const char*, const std::vector<FormatArg>*);
};

constexpr LuaLevel kLuaDebug{"Kestrin.Runtime.Log.Debug", 1, &Log::Debug, true, &Log::DebugFormat};
constexpr LuaLevel kLuaInfo{"Kestrin.Runtime.Log.Info", 1, &Log::Info, true, &Log::InfoFormat};
constexpr LuaLevel kLuaWarning{"Kestrin.Runtime.Log.Warning", 2, &Log::Warning, true, &Log::WarningFormat};
constexpr LuaLevel kLuaError{"Kestrin.Runtime.Log.Error", 3, &Log::Error, true, &Log::ErrorFormat};
constexpr LuaLevel kLuaFatal{"Kestrin.Runtime.Log.Fatal", 3, &Log::Fatal, false, nullptr};

template <const LuaLevel& Op>
int LuaWriteBody(lua_State* L) {
  int top = lua_gettop(L);
  if (top == 0) lua_args::BadArgument(1, Op.name, "message expected");
  if (top == 1) {
    Op.plain(Txt::ToText(lua_args::ToFormatArg(L, 1)));
    return 0;
  }
  if constexpr (!Op.formats) {
    lua_args::BadArgument(2, Op.name, "no format form; it takes one message (build it with Txt.Format)");
  } else {
    const char* format = lua_args::FormatText(L, 1, Op.name);
    std::vector<FormatArg> args;
    args.reserve(static_cast<size_t>(top - 1));
    for (int i = 2; i <= top; ++i) args.push_back(lua_args::ToFormatArg(L, i));
    try {
      Op.format(format, &args);
    } catch (const KestrinException& e) {
      lua_args::BadArgument(1, Op.name, e.what());
    } catch (const FormatError& e) {
      lua_args::BadArgument(1, Op.name, e.what());
    }
  }
  return 0;
}

template <const LuaLevel& Op>
int LuaWrite(lua_State* L) {
  if (!PassesLevel(Op.level)) return 0;
  if (lua_gettop(L) > 1) {
    lua_args::NumberToText(L, 1);
    lua_args::TextifyArguments(L, 2);
  } else {
    lua_args::TextifyArguments(L, 1);
  }
  return engine::lua::Guarded<&LuaWriteBody<Op>>(L);
}

constexpr char kWriteSignature[] = "(any message) -> nil | (string format, any value, ...) -> nil";

}  // namespace

void Log::BindLua(engine::lua::State& lua) {
  engine::lua::Class<Log>(lua, "Kestrin.Runtime.Log")
      .Enum<LogLevel>("LogLevel",
                      {{"Info", LogLevel::Info}, {"Warning", LogLevel::Warning}, {"Error", LogLevel::Error}})
      .RawStaticMethod("Debug", &LuaWrite<kLuaDebug>, kWriteSignature)
      .RawStaticMethod("Info", &LuaWrite<kLuaInfo>, kWriteSignature)
      .RawStaticMethod("Warning", &LuaWrite<kLuaWarning>, kWriteSignature)
      .RawStaticMethod("Error", &LuaWrite<kLuaError>, kWriteSignature)
      .RawStaticMethod("Fatal", &LuaWrite<kLuaFatal>, "(any message) -> nil")
      .StaticMethod("GetLogLevel", &Log::GetLogLevel)
      .StaticMethod("GetIntLogLevel", &Log::GetIntLogLevel)
      .StaticMethod("SetLogLevel", &Log::SetLogLevel)
      .Params({"level"})
      .StaticMethod("MessageBox",
                    [](std::optional<std::string> message, std::optional<std::string> title, std::optional<int> type) {
                      MessageBox(message.value_or(""), title.value_or(""), type.value_or(0));
                    })
      .Params({"message", "title", "type"});
}

}  // namespace kestrin::runtime
