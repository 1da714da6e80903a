/*
 * Casts rays against axis-aligned 3D boxes and reports the contacts between them. Both paths visit
 * the active colliders and measure their boxes from the transform on the spot; the cast keeps the
 * nearest hit, while the contact step passes the boxes to the pair tracker, which remembers the
 * last frame's pairs and calls Tell for each side.
 */
#include "engine/physics3d/box_collider_3d.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/lua/binding.h"
#include "engine/lua/math_stack.h"
#include "engine/physics3d/contacts_3d.h"

namespace kestrin::engine {
namespace {
constexpr auto kBoxCollider3DFields = [](auto& fields) {
  fields.Field("center", &BoxCollider3D::center)
      .Field("size", &BoxCollider3D::size)
      .Field("isTrigger", &BoxCollider3D::isTrigger);
};
}  // namespace

const TypeInfo& BoxCollider3D::StaticType() {
  static const TypeInfo type = TypeInfo::Make<BoxCollider3D>("Engine.BoxCollider3D", kBoxCollider3DFields);
  return type;
}

// Writes the low corner and the full extent, ignoring rotation. The absolute scale keeps the
// extent positive on a mirrored object while the centre offset flips: size.x 2, center.x 1 and
// scale.x -3 at x 0 give an extent of 6 and a low of -6.
void BoxCollider3D::WorldBox(Vec3& low, Vec3& extent) const {
  Vec3 at = transform()->position();
  Vec3 scale = transform()->lossyScale();
  extent = {size.x * std::abs(scale.x), size.y * std::abs(scale.y), size.z * std::abs(scale.z)};
  low = {at.x + center.x * scale.x - extent.x / 2, at.y + center.y * scale.y - extent.y / 2,
         at.z + center.z * scale.z - extent.z / 2};
}

RaycastHit3D Raycast3D(const World& world, const Ray& ray, float distance, int layerMask) {
  RaycastHit3D best;
  // Lets the first hit win the comparison below without a special case.
  best.distance = std::numeric_limits<float>::infinity();
  for (Component* component : world.FindObjectsOfType(BoxCollider3D::StaticType())) {
    auto* collider = static_cast<BoxCollider3D*>(component);
    if (!collider->isActiveAndEnabled()) continue;
    int layer = collider->gameObject()->layer();
    if (layer < 0 || layer > 31 || (static_cast<unsigned>(layerMask) & (1u << layer)) == 0) continue;
    Vec3 low, extent;
    collider->WorldBox(low, extent);
    const float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const float d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    const float lo[3] = {low.x, low.y, low.z}, hi[3] = {low.x + extent.x, low.y + extent.y, low.z + extent.z};
    // The ray is inside all slabs seen so far between near and far. Both count multiples of the
    // direction's length, and an origin inside the box hits at 0.
    float near = 0, far = distance;
    bool miss = false;
    for (int axis = 0; axis < 3 && !miss; ++axis) {
      // Parallel to this slab: the origin alone decides, and the division below is avoided.
      if (d[axis] == 0) {
        miss = o[axis] < lo[axis] || o[axis] > hi[axis];
        continue;
      }
      float t1 = (lo[axis] - o[axis]) / d[axis], t2 = (hi[axis] - o[axis]) / d[axis];
      if (t1 > t2) std::swap(t1, t2);
      near = std::max(near, t1);
      far = std::min(far, t2);
      miss = near > far;
    }
    // The strict comparison leaves a tie with the collider visited first.
    if (!miss && near < best.distance) best = {collider, near, ray.origin + ray.direction * near};
  }
  // A miss returns a default hit, so the infinite starting distance never reaches the caller.
  return best.collider ? best : RaycastHit3D{};
}

// Triggers hand over the other collider itself, solid contacts a record seen from self. On exit,
// other is null if it has been destroyed.
void Contacts3D::Tell(BoxCollider3D* self, BoxCollider3D* other, bool trigger, ContactPhase phase) {
  // One record per contact and side, shared by every behaviour that hears it.
  auto collision = trigger ? nullptr : std::make_shared<Collision3D>(Collision3D{self, other});
  ForEachContactBehaviour(*self->gameObject(), [&](Behaviour& target) {
    switch (phase) {
      case ContactPhase::Enter:
        trigger ? target.OnTriggerEnter3D(other) : target.OnCollisionEnter3D(collision);
        break;
      case ContactPhase::Stay:
        trigger ? target.OnTriggerStay3D(other) : target.OnCollisionStay3D(collision);
        break;
      case ContactPhase::Exit:
        trigger ? target.OnTriggerExit3D(other) : target.OnCollisionExit3D(collision);
        break;
    }
  });
}

// A collider that is inactive now is missing from the list, which ends its pairs.
void Contacts3D::Step(const World& world) {
  std::vector<ContactBox<Box, BoxCollider3D>> boxes;
  for (Component* component : world.FindObjectsOfType(BoxCollider3D::StaticType()))
    if (auto* collider = static_cast<BoxCollider3D*>(component); collider->isActiveAndEnabled()) {
      Vec3 low, extent;
      collider->WorldBox(low, extent);
      boxes.push_back({{low, low + extent}, collider, low.x, low.x + extent.x});
    }
  // Touching faces count as overlap: x ranges 0..1 and 1..2 meet. The sweep also compares x
  // inclusively, so it does not discard such a pair beforehand.
  auto overlaps = [](const Box& a, const Box& b) {
    return a.low.x <= b.high.x && b.low.x <= a.high.x && a.low.y <= b.high.y && b.low.y <= a.high.y &&
           a.low.z <= b.high.z && b.low.z <= a.high.z;
  };
  pairs_.Step(boxes, overlaps, &Tell);
}

// Binds the collision record along with the collider; its gameObject is the other side's, or null
// once that collider is gone.
void BindPhysics3D(lua::State& lua) {
  lua::Class<BoxCollider3D>(lua, "Engine.BoxCollider3D").Base<Behaviour>().Fields(kBoxCollider3DFields);
  lua::Class<Collision3D>(lua, "Engine.Collision3D")
      .Property("collider", [](Collision3D& c) { return c.collider.Get(); })
      .Property("otherCollider", [](Collision3D& c) { return c.otherCollider.Get(); })
      .Property("gameObject", [](Collision3D& c) -> GameObject* {
        return c.otherCollider ? c.otherCollider->gameObject() : nullptr;
      });
}

}  // namespace kestrin::engine
