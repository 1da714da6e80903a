#pragma once
// 3D box colliders: a box around the object's position (plus the centre), scaled by its
// size. The engine here runs no 3D simulation; the collider is what the 3D contact step
// compares and what 3D ray casts meet.

#include "engine/core/component.h"
#include "engine/core/layer_names.h"
#include "engine/core/math.h"
#include "engine/lua/fwd.h"
#include "engine/physics/contact_pairs.h"

namespace kestrin::engine {

class World;

class BoxCollider3D final : public Behaviour {
  KESTRIN_OBJECT(BoxCollider3D, Behaviour)

 public:
  Vec3 center{};
  Vec3 size{1, 1, 1};
  bool isTrigger = false;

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

// The contacts between 3D colliders, as Contacts2D's: each frame, after the updates, the
// pairs of active colliders whose boxes overlap (edges touching included) are compared
// with the last frame's, and the behaviours of both objects hear enter, stay or exit
// (trigger when either collider is a trigger). A pair whose collider was disabled or
// destroyed exits.
class Contacts3D {
 public:
  void Step(const World& world);
  size_t Count() const { return pairs_.Count(); }

 private:
  struct Box {
    Vec3 low, high;
  };
  static void Tell(BoxCollider3D* self, BoxCollider3D* other, bool trigger, ContactPhase phase);
  ContactPairs<BoxCollider3D> pairs_;
};

void BindPhysics3D(lua::State& lua);

}  // namespace kestrin::engine
