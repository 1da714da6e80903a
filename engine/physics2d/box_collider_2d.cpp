/*
 * Answers ray, disc and contact queries by testing the world's box colliders one after another,
 * with no spatial index. The four 2D casts funnel through ForEachHit, which measures each box
 * afresh from its transform and runs the slab test on it; Nearest keeps one hit while All collects
 * and sorts them. The 3D ray query has a loop of its own that meets each collider on its z plane.
 * The contact step gathers the boxes of the frame and hands them to the pair tracker, which calls
 * back into Tell for each side.
 */
#include "engine/physics2d/box_collider_2d.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/lua/binding.h"
#include "engine/lua/math_stack.h"
#include "engine/physics2d/contacts_2d.h"

namespace kestrin::engine {

namespace {
// One field list serves both the type info and the Lua class, so a field added here reaches both.
constexpr auto kBoxCollider2DFields = [](auto& fields) {
  fields.Field("offset", &BoxCollider2D::offset)
      .Field("size", &BoxCollider2D::size)
      .Field("isTrigger", &BoxCollider2D::isTrigger);
};
}  // namespace

const TypeInfo& BoxCollider2D::StaticType() {
  static const TypeInfo type = TypeInfo::Make<BoxCollider2D>("Engine.BoxCollider2D", kBoxCollider2DFields);
  return type;
}

// Rotation plays no part. The size takes the absolute scale, so a mirrored object keeps a positive
// extent, while the offset keeps the sign and flips over. For example size.x 2, offset.x 1 and
// scale.x -3 at x 0 give a width of 6 centred on -3, so the box runs from -6 to 0.
Rect BoxCollider2D::WorldBox() const {
  Vec3 at = transform()->position();
  Vec3 scale = transform()->lossyScale();
  float w = size.x * std::abs(scale.x), h = size.y * std::abs(scale.y);
  float cx = at.x + offset.x * scale.x, cy = at.y + offset.y * scale.y;
  return {cx - w / 2, cy - h / 2, w, h};
}

namespace {

// The distance along the ray at which it enters the box, or a negative value for a miss.
float Enter(Rect box, Vec2 origin, Vec2 direction, float distance) {
  // near and far bracket the stretch of the ray that lies inside the slabs seen so far; the box is
  // missed once they cross. Starting near at 0 makes an origin inside the box a hit at 0. A ray
  // from (0, 1) along (1, 0) against x 2..4, y 0..2 returns 2; with a distance of 1, far is 1 and
  // it misses.
  float near = 0, far = distance;
  const float o[2] = {origin.x, origin.y}, d[2] = {direction.x, direction.y};
  const float lo[2] = {box.x, box.y}, hi[2] = {box.x + box.width, box.y + box.height};
  for (int axis = 0; axis < 2; ++axis) {
    // The ray never leaves this coordinate, so it is either within the slab throughout or misses.
    // Dividing by the zero would give infinities or NaN.
    if (d[axis] == 0) {
      if (o[axis] < lo[axis] || o[axis] > hi[axis]) return -1;
      continue;
    }
    float t1 = (lo[axis] - o[axis]) / d[axis], t2 = (hi[axis] - o[axis]) / d[axis];
    // A ray running towards the negative side meets the high edge first.
    if (t1 > t2) std::swap(t1, t2);
    near = std::max(near, t1);
    far = std::min(far, t2);
    if (near > far) return -1;
  }
  return near;
}

// Where a disc of `radius` moving from `origin` along the unit `direction` first touches
// the box (the box grown by the radius, its corners rounded), or a negative value.
float EnterRounded(Rect box, Vec2 origin, Vec2 direction, float distance, float radius) {
  if (radius <= 0) return Enter(box, origin, direction, distance);
  Rect grown{box.x - radius, box.y - radius, box.width + 2 * radius, box.height + 2 * radius};
  float at = Enter(grown, origin, direction, distance);
  if (at < 0) return -1;
  Vec2 p{origin.x + direction.x * at, origin.y + direction.y * at};
  bool besideX = p.x >= box.x && p.x <= box.xMax(), besideY = p.y >= box.y && p.y <= box.yMax();
  // The centre is level with a side of the box, so the disc touches a flat edge and the grown box
  // is exact.
  if (besideX || besideY) return at;
  // Entered a corner square: the disc touches the corner itself. Past that square the
  // path would cross the corner's disc, so missing it misses the box.
  Vec2 corner{p.x < box.x ? box.x : box.xMax(), p.y < box.y ? box.y : box.yMax()};
  // With a unit direction, the centre is one radius from the corner where t * t + 2 * b * t + c =
  // 0. For a corner at (0, 0), radius 1 and a start at (-3, -0.6) along (1, 0), c is 8.36, b is -3
  // and disc is 0.64, so t is 3 - 0.8 = 2.2, later than the 2 at which the grown box was entered.
  Vec2 f{origin.x - corner.x, origin.y - corner.y};
  float c = f.x * f.x + f.y * f.y - radius * radius;
  // The disc covers the corner before it moves.
  if (c <= 0) return 0;
  float b = f.x * direction.x + f.y * direction.y;
  float disc = b * b - c;
  if (disc < 0) return -1;
  float t = -b - std::sqrt(disc);
  // The rounded corner is reached later than the grown box, so the contact can still fall beyond
  // the distance.
  return t >= 0 && t <= distance ? t : -1;
}

// Calls `visit(hit)` for every live collider on the mask that the moving disc (radius 0:
// a ray) meets, in object order, with the point on its path where it first touches.
template <class Visit>
void ForEachHit(const World& world, Vec2 origin, float radius, Vec2 direction, float distance, int layerMask,
                Visit visit) {
  // Normalising makes hit distances world units whatever the length of the direction. A zero
  // direction stays zero, which turns the cast into a test at the origin.
  float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
  Vec2 unit = length > 0 ? Vec2{direction.x / length, direction.y / length} : Vec2{0, 0};
  for (Component* component : world.FindObjectsOfType(BoxCollider2D::StaticType())) {
    auto* collider = static_cast<BoxCollider2D*>(component);
    if (!collider->isActiveAndEnabled()) continue;
    int layer = collider->gameObject()->layer();
    // A layer outside 0..31 has no bit in the mask, and shifting by it would be undefined. Layer 3
    // passes when the mask contains 8.
    if (layer < 0 || layer > 31 || (static_cast<unsigned>(layerMask) & (1u << layer)) == 0) continue;
    float at = EnterRounded(collider->WorldBox(), origin, unit, distance, radius);
    if (at >= 0) visit(RaycastHit2D{collider, at, {origin.x + unit.x * at, origin.y + unit.y * at}});
  }
}

// The nearest hit (the first in object order among equals), allocating nothing.
RaycastHit2D Nearest(const World& world, Vec2 origin, float radius, Vec2 direction, float distance, int layerMask) {
  RaycastHit2D best;
  ForEachHit(world, origin, radius, direction, distance, layerMask, [&](const RaycastHit2D& hit) {
    // An empty hit has distance 0, which no later hit could beat, so the first one is taken
    // through !best.
    if (!best || hit.distance < best.distance) best = hit;
  });
  return best;
}

// Every hit, nearest first (equal distances in object order).
std::vector<RaycastHit2D> All(const World& world, Vec2 origin, float radius, Vec2 direction, float distance,
                              int layerMask) {
  std::vector<RaycastHit2D> hits;
  ForEachHit(world, origin, radius, direction, distance, layerMask,
             [&](const RaycastHit2D& hit) { hits.push_back(hit); });
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
  return hits;
}

}  // namespace

RaycastHit2D Raycast2D(const World& world, Vec2 origin, Vec2 direction, float distance, int layerMask) {
  return Nearest(world, origin, 0, direction, distance, layerMask);
}

std::vector<RaycastHit2D> RaycastAll2D(const World& world, Vec2 origin, Vec2 direction, float distance, int layerMask) {
  return All(world, origin, 0, direction, distance, layerMask);
}

RaycastHit2D CircleCast2D(const World& world, Vec2 origin, float radius, Vec2 direction, float distance,
                          int layerMask) {
  return Nearest(world, origin, radius, direction, distance, layerMask);
}

std::vector<RaycastHit2D> CircleCastAll2D(const World& world, Vec2 origin, float radius, Vec2 direction, float distance,
                                          int layerMask) {
  return All(world, origin, radius, direction, distance, layerMask);
}

int GetRayIntersectionNonAlloc(const World& world, const Ray& ray, float distance, RaycastHit2D* hits, int capacity,
                               int layerMask) {
  // A zero z would divide by zero below. The direction is not normalised here, so t and distance
  // count multiples of its length: from z 0 with direction.z 0.5, a collider at z 5 is met at t
  // 10.
  if (capacity <= 0 || ray.direction.z == 0) return 0;
  int count = 0;
  for (Component* component : world.FindObjectsOfType(BoxCollider2D::StaticType())) {
    auto* collider = static_cast<BoxCollider2D*>(component);
    if (!collider->isActiveAndEnabled()) continue;
    int layer = collider->gameObject()->layer();
    if (layer < 0 || layer > 31 || (static_cast<unsigned>(layerMask) & (1u << layer)) == 0) continue;
    float t = (collider->transform()->position().z - ray.origin.z) / ray.direction.z;
    if (t < 0 || t > distance) continue;
    Vec2 point{ray.origin.x + ray.direction.x * t, ray.origin.y + ray.direction.y * t};
    if (!collider->OverlapPoint(point)) continue;
    // Insert by distance; a full buffer keeps the nearest.
    int at = count;
    while (at > 0 && hits[at - 1].distance > t) --at;
    // Everything kept is at least as near, so this one is dropped. Otherwise the tail shifts by
    // one and a full buffer loses its last entry: with capacity 2 holding 1 and 4, a hit at 2
    // lands in slot 1 and replaces the 4.
    if (at >= capacity) continue;
    int last = std::min(count, capacity - 1);
    for (int i = last; i > at; --i) hits[i] = hits[i - 1];
    hits[at] = {collider, t, point};
    if (count < capacity) ++count;
  }
  return count;
}

// Runs once for each side of a pair, so the two records mirror each other. self must not be null;
// other can be null on exit, when that collider has been destroyed.
void Contacts2D::Tell(BoxCollider2D* self, BoxCollider2D* other, bool trigger, ContactPhase phase) {
  // One record per contact and side, shared by every behaviour that hears it.
  auto collision = trigger ? nullptr : std::make_shared<Collision2D>(Collision2D{self, other});
  ForEachContactBehaviour(*self->gameObject(), [&](Behaviour& target) {
    switch (phase) {
      case ContactPhase::Enter:
        trigger ? target.OnTriggerEnter2D(other) : target.OnCollisionEnter2D(collision);
        break;
      case ContactPhase::Stay:
        trigger ? target.OnTriggerStay2D(other) : target.OnCollisionStay2D(collision);
        break;
      case ContactPhase::Exit:
        trigger ? target.OnTriggerExit2D(other) : target.OnCollisionExit2D(collision);
        break;
    }
  });
}

// Leaving inactive colliders out of the list is what makes their pairs exit. All boxes are
// measured before the first hook runs, so a hook that moves an object affects the next step, not
// this one.
void Contacts2D::Step(const World& world) {
  std::vector<ContactBox<Rect, BoxCollider2D>> boxes;
  for (Component* component : world.FindObjectsOfType(BoxCollider2D::StaticType()))
    if (auto* collider = static_cast<BoxCollider2D*>(component); collider->isActiveAndEnabled()) {
      Rect box = collider->WorldBox();
      boxes.push_back({box, collider, box.x, box.xMax()});
    }
  pairs_.Step(
      boxes, [](const Rect& a, const Rect& b) { return a.Overlaps(b); }, &Tell);
}

// The class name is the same as the one given to the type info.
void BindPhysics2D(lua::State& lua) {
  lua::Class<BoxCollider2D>(lua, "Engine.BoxCollider2D")
      .Base<Behaviour>()
      .Fields(kBoxCollider2DFields)
      .Method("OverlapPoint", &BoxCollider2D::OverlapPoint)
      .Params({"point"});
}

}  // namespace kestrin::engine
