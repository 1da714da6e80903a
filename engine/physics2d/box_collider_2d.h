#pragma once
// 2D box colliders and the ray cast against them: an axis-aligned box at the object's
// world position (plus the offset), scaled by its world scale.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/layer_names.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/lua/fwd.h"
#include "engine/physics/contact_pairs.h"

namespace kestrin::engine {

class World;

class BoxCollider2D final : public Behaviour {
  KESTRIN_OBJECT(BoxCollider2D, Behaviour)

 public:
  Vec2 offset{};
  Vec2 size{1, 1};
  bool isTrigger = false;

  // The box in world units.
  Rect WorldBox() const;
  // Whether the world point lies in the box (edges included).
  bool OverlapPoint(Vec2 point) const { return WorldBox().Contains(point); }
};

struct RaycastHit2D {
  BoxCollider2D* collider = nullptr;
  float distance = 0;
  Vec2 point{};
  explicit operator bool() const { return collider != nullptr; }
};

// The nearest active collider on a layer in `layerMask` that the ray from `origin` along
// `direction` meets within `distance`. A zero direction tests the point `origin` alone.
RaycastHit2D Raycast2D(const World& world, Vec2 origin, Vec2 direction, float distance, int layerMask);
// Every collider the ray meets, nearest first (equal distances in object order).
std::vector<RaycastHit2D> RaycastAll2D(const World& world, Vec2 origin, Vec2 direction, float distance, int layerMask);
// The same for a disc of `radius` moved from `origin` along `direction`: the distance is
// how far the disc's centre has gone when it first touches the box.
RaycastHit2D CircleCast2D(const World& world, Vec2 origin, float radius, Vec2 direction, float distance, int layerMask);
std::vector<RaycastHit2D> CircleCastAll2D(const World& world, Vec2 origin, float radius, Vec2 direction, float distance,
                                          int layerMask);

// The colliders a 3D ray passes through, each met on the plane of its object's z: at most
// `capacity` of them, nearest first (colliders at the same distance in object order),
// written to `hits`. A ray parallel to the plane meets nothing. Allocates nothing.
int GetRayIntersectionNonAlloc(const World& world, const Ray& ray, float distance, RaycastHit2D* hits, int capacity,
                               int layerMask);

// The contacts between 2D colliders: each frame, after the updates, the pairs of active
// colliders whose boxes overlap are compared with the last frame's, and the behaviours of
// both objects hear enter, stay or exit (trigger when either collider is a trigger). A
// pair whose collider was disabled or destroyed exits.
class Contacts2D {
 public:
  void Step(const World& world);
  size_t Count() const { return pairs_.Count(); }

 private:
  static void Tell(BoxCollider2D* self, BoxCollider2D* other, bool trigger, ContactPhase phase);
  ContactPairs<BoxCollider2D> pairs_;
};

void BindPhysics2D(lua::State& lua);

}  // namespace kestrin::engine
