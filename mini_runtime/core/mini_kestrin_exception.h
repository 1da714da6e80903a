#pragma once
// The mini runtime's one exception type, thrown for programming errors with the runtime's
// own texts. Kept apart from the host's KestrinException so that the asset cache can
// swallow the mini's own failures in load callbacks and let every other error through.

#include <stdexcept>
#include <string>
#include <utility>

#include "engine/lua/fwd.h"
#include "runtime/core/kestrin_exception.h"

namespace kestrin::mini {

class MiniKestrinException : public std::runtime_error {
 public:
  MiniKestrinException() : std::runtime_error("") {}
  explicit MiniKestrinException(const std::string& message) : std::runtime_error(message) {}

  // Writes an exception entry for a script's own error to the engine log, raising
  // nothing. Its origin is the first "<path>.lua" in the message (up to the last ".lua"
  // of that line), else "Lua Exception".
  static void ThrowLuaException(const std::string& message);
  // The origin ThrowLuaException names for `message`.
  static std::string LuaExceptionOrigin(const std::string& message);

  static void BindLua(engine::lua::State& lua);
};

// Runs a host helper whose programming errors the mini runtime must raise as its own:
// the host's KestrinException comes out as a MiniKestrinException with the same text;
// every other error passes unchanged.
template <class F>
decltype(auto) AsMiniErrors(F&& call) {
  try {
    return std::forward<F>(call)();
  } catch (const runtime::KestrinException& e) {
    throw MiniKestrinException(e.what());
  }
}

}  // namespace kestrin::mini
