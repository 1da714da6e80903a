#pragma once
// 2D polygon colliders: a closed outline of points in the object's space (plus the
// offset), placed by its transform.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/lua/fwd.h"

namespace kestrin::engine {

class PolygonCollider2D final : public Behaviour {
  KESTRIN_OBJECT(PolygonCollider2D, Behaviour)

 public:
  Vec2 offset{};
  std::vector<Vec2> points{{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};

  // Whether the world point lies inside the outline (even-odd rule); false for an
  // outline of fewer than three points or while the collider is not active and enabled.
  bool OverlapPoint(Vec2 world) const;
};

}  // namespace kestrin::engine
