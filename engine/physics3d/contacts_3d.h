#pragma once
// 3D contact records, delivered through the behaviours' 3D contact hooks as the 2D ones
// are (contacts_2d.h).

#include "engine/core/object.h"
#include "engine/physics3d/box_collider_3d.h"

namespace kestrin::engine {

// One collision as the receiving object sees it: its own collider and the other one.
struct Collision3D {
  Ref<BoxCollider3D> collider;
  Ref<BoxCollider3D> otherCollider;
};

}  // namespace kestrin::engine
