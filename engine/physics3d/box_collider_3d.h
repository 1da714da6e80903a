#pragma once
// 3D box colliders: a box around the object's position (plus the centre), scaled by its
// size. The engine here runs no 3D simulation; the collider is what 3D contact
// notifications name and what 3D ray casts meet.

#include "engine/core/component.h"
#include "engine/core/layer_names.h"
#include "engine/core/math.h"
#include "engine/lua/fwd.h"

namespace kestrin::engine {

class World;

class BoxCollider3D final : public Behaviour {
  KESTRIN_OBJECT(BoxCollider3D, Behaviour)

 public:
  Vec3 center{};
  Vec3 size{1, 1, 1};

  // The axis-aligned box in world units (rotation is not modelled): its lowest corner and
  // its size, both scaled by the object's world scale.
  void WorldBox(Vec3& low, Vec3& extent) const;
};

struct RaycastHit3D {
  BoxCollider3D* collider = nullptr;
  float distance = 0;
  Vec3 point{};
  explicit operator bool() const { return collider != nullptr; }
};

// The nearest active collider on a layer in `layerMask` that the ray meets within
// `distance` (a ray starting inside a box meets it at 0); equal distances in object order.
RaycastHit3D Raycast3D(const World& world, const Ray& ray, float distance, int layerMask);

void BindPhysics3D(lua::State& lua);

}  // namespace kestrin::engine
