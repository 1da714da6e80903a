/*
 * Runs a one-shot wait as a routine on Root and then calls a callback, for C++ callers and Lua
 * scripts alike.
 */
#include "runtime/root/routine_helper.h"

#include "engine/lua/lua.h"
#include "engine/lua/lua_routine.h"
#include "runtime/root/root.h"

namespace kestrin::runtime {
namespace {

// Both parameters are taken by value so that the coroutine frame owns them; references would
// dangle once the caller returns with the wait still pending.
engine::Routine WaitThenCall(engine::Wait waitObject, std::function<void()> callback) {
  co_await waitObject;
  if (callback) callback();
}

}  // namespace

void RoutineHelper::Wait(engine::Wait waitObject, std::function<void()> callback) {
  Root::StartRoutine(WaitThenCall(std::move(waitObject), std::move(callback)));
}

void RoutineHelper::BindLua(engine::lua::State& lua) {
  engine::lua::Class<RoutineHelper>(lua, "Kestrin.Runtime.RoutineHelper")
      .StaticMethod("Wait",
                    [](engine::lua::Value waitObject, engine::lua::Function callback) {
                      engine::Wait wait = engine::lua::ToWait(waitObject);
                      // A callback that is not a valid function becomes nullptr, so the wait still
                      // runs and then calls nothing.
                      Wait(wait, callback.IsValid() ? std::function<void()>([callback] { callback.Call(); }) : nullptr);
                    })
      .Params({"waitObject", "onDone"});
}

}  // namespace kestrin::runtime
