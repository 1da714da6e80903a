/*
 * Exposes the collision record to Lua; each getter resolves its reference when read, and
 * gameObject follows the other collider, giving null once that collider is gone.
 */
#include "engine/physics2d/contacts_2d.h"

#include "engine/core/game_object.h"
#include "engine/lua/binding.h"
#include "engine/lua/math_stack.h"

namespace kestrin::engine {

void BindContacts2D(lua::State& lua) {
  lua::Class<Collision2D>(lua, "Engine.Collision2D")
      .Property("collider", [](Collision2D& c) { return c.collider.Get(); })
      .Property("otherCollider", [](Collision2D& c) { return c.otherCollider.Get(); })
      .Property("gameObject", [](Collision2D& c) -> GameObject* {
        return c.otherCollider ? c.otherCollider->gameObject() : nullptr;
      });
}

}  // namespace kestrin::engine
