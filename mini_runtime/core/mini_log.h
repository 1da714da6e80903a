#pragma once
// The mini game's log facade. Every level always writes (there is no level filter), with
// no prefix and no time stamp: Debug in grey markup and Info to the engine's ordinary log,
// Warning to its warning log, Error to its error log. Fatal writes nothing and raises
// MiniKestrinException with the message. The runtime's own code does not log through it;
// it is there for the scripts.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/lua/fwd.h"

namespace kestrin::mini {

class MiniLog {
 public:
  enum class LogLevel : uint8_t { Debug = 0, Info = 1, Warning = 2, Error = 3, Fatal = 4 };

  static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
  static void Info(std::string_view message) { Write(LogLevel::Info, message); }
  static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  static void Error(std::string_view message) { Write(LogLevel::Error, message); }
  static void Fatal(std::string_view message) { Write(LogLevel::Fatal, message); }
  // One line at `level`; Fatal (or a value out of range) raises instead of writing.
  static void Write(LogLevel level, std::string_view message);

  // Kestrin.MiniRuntime.MiniLog.Debug(message) or Debug(format, a, ...), likewise Info,
  // Warning, Error and Fatal. A nil message writes "".
  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::mini
