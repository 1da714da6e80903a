#pragma once
// A Lua function run as a routine: each coroutine.yield(wait) waits for the engine wait
// it yields (nil: the next frame), until the function returns. A Lua error ends the
// routine and is written to the engine's error log.

#include "engine/core/routine.h"
#include "engine/lua/value.h"

namespace kestrin::engine::lua {

Routine RunAsRoutine(Function function);

// The engine wait a Lua value stands for: nil is the next frame; an Engine.Wait userdata
// is itself; a number is that many seconds. Anything else raises LuaError.
Wait ToWait(const Value& value);

}  // namespace kestrin::engine::lua
