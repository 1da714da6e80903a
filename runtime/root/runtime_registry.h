#pragma once
// The two lists of Kestrin.Runtime: its object types (for scenes and templates) and its
// Lua surface. Each class binds itself in its own BindLua beside it; these functions
// only name the classes, in dependency order (bases first).

namespace kestrin::engine::lua {
class State;
}

namespace kestrin::runtime {

// Adds every framework object type to the engine's type registry and wires the layers
// together: every new Lua environment of the Lua host gets BindRuntime, and its binding
// chain replays attribution data through the outside-SDK hub. Idempotent.
void RegisterRuntimeTypes();
// Binds the engine's and the framework's Lua surface into `lua`.
void BindRuntime(engine::lua::State& lua);

}  // namespace kestrin::runtime
