/*
 * Catches C++ exceptions at the edge of a bound function and keeps their text per thread, so
 * Guarded can raise the Lua error after the C++ frames have unwound.
 */
#include "engine/lua/core.h"

namespace kestrin::engine::lua {
namespace {

std::string& ErrorBuffer() {
  thread_local std::string buffer;
  return buffer;
}

}  // namespace

int RunGuarded(lua_State* L, int (*body)(lua_State*)) {
  Core& core = Core::Of(L);
  lua_State* previous = core.current;
  core.current = L;
  int results = -1;
  try {
    results = body(L);
  } catch (const std::exception& e) {
    ErrorBuffer() = e.what();
  } catch (...) {
    ErrorBuffer() = "unknown C++ exception";
  }
  // Reached after a failure too, so a nested call gives Active() its outer thread back.
  core.current = previous;
  return results;
}

void PushGuardedError(lua_State* L) {
  const std::string& message = ErrorBuffer();
  lua_pushlstring(L, message.data(), message.size());
}

}  // namespace kestrin::engine::lua
