#pragma once
// Ownership of the Lua states the mini runtime makes. A state made for an entry belongs to
// shared holders: the Lua host keeps one while the game is entered, and everything that
// can outlive a leave and calls into Lua (load callbacks, the unmasking hook) keeps one
// through HeldFunction, so the state closes when the last holder goes. A state the host
// passed in is never owned here. Main thread only.

#include <memory>

#include "engine/lua/state.h"
#include "engine/lua/value.h"

namespace kestrin::mini {

// A new state, known to HolderOf.
std::shared_ptr<engine::lua::State> CreateMiniLuaState();
// The holder of the mini-made state a Lua value lives in; null for any other state.
std::shared_ptr<engine::lua::State> HolderOf(const engine::lua::Value& value);

// A Lua function with the holder of its state.
struct HeldFunction {
  explicit HeldFunction(engine::lua::Function fn) : function(std::move(fn)), keep(HolderOf(function)) {}
  engine::lua::Function function;
  std::shared_ptr<engine::lua::State> keep;
};

}  // namespace kestrin::mini
