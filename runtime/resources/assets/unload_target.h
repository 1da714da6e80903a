#pragma once
// What scripts hand to the unload operations: a loaded asset, or a scene loaded through
// the asset facade (a GameObject's `scene`).

#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/lua/scene_handle.h"
#include "engine/lua/stack.h"

namespace kestrin::runtime {

struct UnloadTarget {
  engine::Object* asset = nullptr;
  // Null for an asset, and for a scene that is no longer loaded.
  const engine::Scene* scene = nullptr;
  bool isScene = false;
};

}  // namespace kestrin::runtime

namespace kestrin::engine::lua {

template <>
struct Stack<runtime::UnloadTarget> {
  using SceneStack = Stack<std::shared_ptr<SceneHandle>>;
  static runtime::UnloadTarget Get(lua_State* L, int index) {
    if (!lua_isnoneornil(L, index) && SceneStack::Is(L, index))
      return {.scene = SceneStack::Get(L, index)->Find(), .isScene = true};
    // A destroyed object goes on to the object reader, which names it as such.
    if (!lua_isuserdata(L, index) && !lua_isnoneornil(L, index)) throw TypeMismatch::Expected(L, index, Name());
    return {.asset = Stack<Object*>::Get(L, index)};
  }
  static bool Is(lua_State* L, int index) { return SceneStack::Is(L, index) || Stack<Object*>::Is(L, index); }
  static std::string Name() { return "Engine.Object or Engine.Scene"; }
};

}  // namespace kestrin::engine::lua
