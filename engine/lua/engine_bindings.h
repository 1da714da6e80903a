#pragma once
// The engine's own Lua surface under the global `Engine`.

namespace kestrin::engine::lua {

class State;

// Binds Engine.Object, GameObject, Component, Behaviour, Transform, RectTransform, Time,
// Application and the routine waits (Engine.WaitForSeconds ...).
void BindEngine(State& state);

}  // namespace kestrin::engine::lua
