/*
 * Tests a world point against a polygon by bringing the point into the object's space, so the
 * outline itself is never transformed.
 */
#include "engine/physics2d/polygon_collider_2d.h"

#include "engine/core/transform.h"
#include "engine/core/type_builder.h"

namespace kestrin::engine {

namespace {
constexpr auto kPolygonFields = [](auto& fields) {
  fields.Field("offset", &PolygonCollider2D::offset).Field("points", &PolygonCollider2D::points);
};
}  // namespace

const TypeInfo& PolygonCollider2D::StaticType() {
  static const TypeInfo type = TypeInfo::Make<PolygonCollider2D>("Engine.PolygonCollider2D", kPolygonFields);
  return type;
}

bool PolygonCollider2D::OverlapPoint(Vec2 world) const {
  if (!isActiveAndEnabled() || points.size() < 3) return false;
  Vec3 local = transform()->InverseTransformPoint({world.x, world.y, 0});
  float x = local.x - offset.x, y = local.y - offset.y;
  bool inside = false;
  for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
    const Vec2 &a = points[i], &b = points[j];
    // Each edge crossed to the right of the point flips the result. Comparing both ends with the
    // same strict test skips horizontal edges, so the division never meets a zero.
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

}  // namespace kestrin::engine
