#pragma once
// The two lists of Kestrin.MiniRuntime: its object types (for the mini tree's scene data)
// and its Lua surface. Each class binds itself in its own BindLua beside it; these
// functions only name the classes, bases first.

namespace kestrin::engine::lua {
class State;
}

namespace kestrin::mini {

// Adds every mini object type to the engine's type registry. Call it before the first
// type lookup by name (the host's Assembly fixes its module list then). Idempotent.
void RegisterMiniTypes();
// Binds the mini runtime's Lua surface into `lua`; the host's must be bound already.
void BindMiniRuntime(engine::lua::State& lua);

}  // namespace kestrin::mini
