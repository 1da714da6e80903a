#pragma once
// 2D contact notifications: a collision or a trigger overlap beginning (Enter), going on
// (Stay) and ending (Exit). The engine's physics step, and tests standing in for it,
// deliver them to every enabled component of the object that receives them.

#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/lua/fwd.h"
#include "engine/physics2d/box_collider_2d.h"

namespace kestrin::engine {

enum class ContactPhase { Enter, Stay, Exit };

// One collision as the receiving object sees it: its own collider and the other one.
struct Collision2D {
  Ref<BoxCollider2D> collider;
  Ref<BoxCollider2D> otherCollider;
};

class Contact2DReceiver {
 public:
  virtual ~Contact2DReceiver() = default;
  virtual void OnCollision2D(ContactPhase, const std::shared_ptr<Collision2D>&) {}
  // `other` is the collider that entered, stays in or left this object's trigger.
  virtual void OnTrigger2D(ContactPhase, BoxCollider2D*) {}
};

// Calls `call(receiver)` for each component of the object that is a Receiver and is
// active and enabled, in component order; stops when a call deactivates or destroys it.
template <class Receiver, class Call>
void ForEachContactReceiver(GameObject& object, Call call);

// Calls the receivers among the object's active and enabled components, in component order.
void SendCollision2D(GameObject& object, ContactPhase phase, const std::shared_ptr<Collision2D>& collision);
void SendTrigger2D(GameObject& object, ContactPhase phase, BoxCollider2D* other);

// Engine.Collision2D: collider, otherCollider, gameObject (the other collider's object).
void BindContacts2D(lua::State& lua);

template <class Receiver, class Call>
void ForEachContactReceiver(GameObject& object, Call call) {
  Ref<GameObject> alive(&object);
  // A receiver may add or destroy components: walk a copy and skip the dead.
  std::vector<Ref<Component>> components;
  for (const auto& component : object.components()) components.emplace_back(component.get());
  for (const Ref<Component>& component : components) {
    if (!alive || !alive->activeInHierarchy()) return;
    auto* behaviour = dynamic_cast<Behaviour*>(component.Get());
    if (behaviour && !behaviour->isActiveAndEnabled()) continue;
    if (auto* receiver = dynamic_cast<Receiver*>(component.Get())) call(*receiver);
  }
}

}  // namespace kestrin::engine
