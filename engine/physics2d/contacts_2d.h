#pragma once
// 2D contact records. The engine's contact step (Contacts2D) delivers them through the
// behaviours' contact hooks.

#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/lua/fwd.h"
#include "engine/physics2d/box_collider_2d.h"

namespace kestrin::engine {

// One collision as the receiving object sees it: its own collider and the other one.
struct Collision2D {
  Ref<BoxCollider2D> collider;
  Ref<BoxCollider2D> otherCollider;
};

// Engine.Collision2D: collider, otherCollider, gameObject (the other collider's object).
void BindContacts2D(lua::State& lua);

}  // namespace kestrin::engine
