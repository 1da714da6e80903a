#pragma once
// 3D box colliders: a box around the object's position (plus the centre), scaled by its
// size. The engine here runs no 3D simulation; the collider is what 3D contact
// notifications name.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/lua/fwd.h"

namespace kestrin::engine {

class BoxCollider3D final : public Behaviour {
  KESTRIN_OBJECT(BoxCollider3D, Behaviour)

 public:
  Vec3 center{};
  Vec3 size{1, 1, 1};
};

void BindPhysics3D(lua::State& lua);

}  // namespace kestrin::engine
