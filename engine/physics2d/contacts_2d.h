#pragma once
// 2D contact records. The engine's contact step (Contacts2D) delivers them through the
// behaviours' contact hooks; ContactPhase and ForEachContactReceiver also serve the 3D
// notifications.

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

// Calls `call(receiver)` for each component of the object that is a Receiver and is
// active and enabled, in component order; stops when a call deactivates or destroys it.
template <class Receiver, class Call>
void ForEachContactReceiver(GameObject& object, Call call);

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
