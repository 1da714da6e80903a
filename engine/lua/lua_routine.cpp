#include "engine/lua/lua_routine.h"

#include "engine/core/log.h"
#include "engine/lua/stack.h"

namespace kestrin::engine::lua {

Wait ToWait(const Value& value) {
  if (value.IsNil()) return NextFrame();
  if (auto seconds = value.AsNumber()) return WaitForSeconds(*seconds);
  if (value.core() && value.core()->L) {
    lua_State* L = value.core()->Active();
    value.Push(L);
    Box* box = ToBox(L, -1);
    lua_pop(L, 1);
    if (box && box->owner && box->cls && box->cls->luaName == "Engine.Wait") return *static_cast<Wait*>(box->ptr);
  }
  throw LuaError(std::string("a routine cannot wait for a ") + value.TypeName());
}

Routine RunAsRoutine(Function function) {
  if (!function.IsValid() || !function.core()->L) co_return;
  std::shared_ptr<Core> core = function.core();
  lua_State* main = core->L;
  lua_State* thread = lua_newthread(main);
  Value threadHandle = Value::FromStack(main, -1);  // keeps the coroutine alive
  lua_pop(main, 1);
  function.Push(thread);
  int nargs = 0;
  for (;;) {
    int nresults = 0;
    // From the thread running now (a bound call's coroutine, say), so that Lua counts
    // the C calls nested under it.
    int status = lua_resume(thread, core->Active(), nargs, &nresults);
    nargs = 0;
    if (status == LUA_OK) co_return;
    if (status != LUA_YIELD) {
      const char* message = lua_tostring(thread, -1);
      EngineLog::Error(message ? message : "error in a Lua routine");
      co_return;
    }
    Value yielded = nresults > 0 ? Value::FromStack(thread, -nresults) : Value();
    lua_pop(thread, nresults);
    Wait wait;
    try {
      wait = ToWait(yielded);
    } catch (const LuaError& e) {
      EngineLog::Error(e.what());
      co_return;
    }
    co_await wait;
    if (!core->L) co_return;  // the state closed while the routine waited: its thread is gone
  }
}

}  // namespace kestrin::engine::lua
