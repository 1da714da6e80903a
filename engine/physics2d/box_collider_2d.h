#pragma once
// 2D box colliders and the ray cast against them: an axis-aligned box at the object's
// world position (plus the offset), scaled by its world scale.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/lua/fwd.h"

namespace kestrin::engine {

class World;

class BoxCollider2D final : public Behaviour {
  KESTRIN_OBJECT(BoxCollider2D, Behaviour)

 public:
  Vec2 offset{};
  Vec2 size{1, 1};

  // The box in world units.
  Rect WorldBox() const;
};

struct RaycastHit2D {
  BoxCollider2D* collider = nullptr;
  float distance = 0;
  explicit operator bool() const { return collider != nullptr; }
};

// The nearest active collider on a layer in `layerMask` that the ray from `origin` along
// `direction` meets within `distance`. A zero direction tests the point `origin` alone.
RaycastHit2D Raycast2D(const World& world, Vec2 origin, Vec2 direction, float distance, int layerMask);

void BindPhysics2D(lua::State& lua);

}  // namespace kestrin::engine
