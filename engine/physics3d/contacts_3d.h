#pragma once
// 3D contact notifications, delivered as the 2D ones are (contacts_2d.h).

#include <memory>

#include "engine/lua/fwd.h"
#include "engine/physics2d/contacts_2d.h"
#include "engine/physics3d/box_collider_3d.h"

namespace kestrin::engine {

struct Collision3D {
  Ref<BoxCollider3D> collider;
  Ref<BoxCollider3D> otherCollider;
};

class Contact3DReceiver {
 public:
  virtual ~Contact3DReceiver() = default;
  virtual void OnCollision3D(ContactPhase, const std::shared_ptr<Collision3D>&) {}
  virtual void OnTrigger3D(ContactPhase, BoxCollider3D*) {}
};

void SendCollision3D(GameObject& object, ContactPhase phase, const std::shared_ptr<Collision3D>& collision);
void SendTrigger3D(GameObject& object, ContactPhase phase, BoxCollider3D* other);

}  // namespace kestrin::engine
