#pragma once
// The bookkeeping of a contact step, shared by the 2D and 3D colliders: which pairs of
// boxes overlap this frame, compared with the last frame's, told as enter, stay or exit.

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace kestrin::engine {

enum class ContactPhase { Enter, Stay, Exit };

// One active collider this frame: its box, and the x range the sweep sorts by.
template <class Box, class Collider>
struct ContactBox {
  Box box;
  Collider* collider;
  float xMin, xMax;
};

// The overlapping pairs of one collider kind. `Collider` has `isTrigger` and
// `gameObject()`.
template <class Collider>
class ContactPairs {
 public:
  // Compares this frame's boxes (in object order) with the last frame's pairs. Pairs that
  // ended exit first, then every overlapping pair enters or stays; each is told to both
  // sides, the earlier collider in object order first, through
  // `tell(self, other, trigger, phase)`. A pair is a trigger when either collider is one.
  // A side destroyed meanwhile hears nothing; a side on an inactive object hears no exit.
  template <class Box, class Overlaps, class Tell>
  void Step(const std::vector<ContactBox<Box, Collider>>& boxes, Overlaps overlaps, Tell tell);
  size_t Count() const { return pairs_.size(); }

 private:
  struct Pair {
    Ref<Collider> a, b;
    bool trigger;
  };
  std::vector<Pair> pairs_;
};

// Calls `call(behaviour)` for each active and enabled behaviour of the object, in
// component order; stops when a call deactivates or destroys the object.
template <class Call>
void ForEachContactBehaviour(GameObject& object, Call call) {
  Ref<GameObject> alive(&object);
  // A behaviour may add or destroy components: walk a copy and skip the dead.
  std::vector<Ref<Component>> components;
  for (const auto& component : object.components()) components.emplace_back(component.get());
  for (const Ref<Component>& component : components) {
    if (!alive || !alive->activeInHierarchy()) return;
    if (!component || !component->Type().Is(Behaviour::StaticType())) continue;
    auto* behaviour = static_cast<Behaviour*>(component.Get());
    if (behaviour->IsDestroyed() || !behaviour->isActiveAndEnabled()) continue;
    call(*behaviour);
  }
}

template <class Collider>
template <class Box, class Overlaps, class Tell>
void ContactPairs<Collider>::Step(const std::vector<ContactBox<Box, Collider>>& boxes, Overlaps overlaps, Tell tell) {
  // Sweep along x: only boxes whose x ranges meet are compared. Pairs keep object order.
  std::vector<size_t> order(boxes.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return boxes[a].xMin < boxes[b].xMin; });
  std::vector<Pair> now;
  for (size_t i = 0; i < order.size(); ++i)
    for (size_t j = i + 1; j < order.size() && boxes[order[j]].xMin <= boxes[order[i]].xMax; ++j) {
      size_t a = std::min(order[i], order[j]), b = std::max(order[i], order[j]);
      if (!overlaps(boxes[a].box, boxes[b].box)) continue;
      Collider *first = boxes[a].collider, *second = boxes[b].collider;
      now.push_back({first, second, first->isTrigger || second->isTrigger});
    }
  auto same = [](const Pair& p, const Pair& q) { return p.a == q.a.Get() && p.b == q.b.Get(); };
  std::vector<Pair> before = std::move(pairs_);
  pairs_ = now;
  for (const Pair& old : before) {
    bool goesOn = false;
    for (const Pair& pair : now) goesOn = goesOn || same(pair, old);
    if (goesOn) continue;
    Collider *a = old.a.Get(), *b = old.b.Get();
    if (a && a->gameObject()->activeInHierarchy()) tell(a, b, old.trigger, ContactPhase::Exit);
    if (b && b->gameObject()->activeInHierarchy()) tell(b, a, old.trigger, ContactPhase::Exit);
  }
  for (const Pair& pair : now) {
    bool known = false;
    for (const Pair& old : before) known = known || same(pair, old);
    ContactPhase phase = known ? ContactPhase::Stay : ContactPhase::Enter;
    if (!pair.a || !pair.b) continue;  // a hook above destroyed one at once
    tell(pair.a.Get(), pair.b.Get(), pair.trigger, phase);
    if (pair.a && pair.b) tell(pair.b.Get(), pair.a.Get(), pair.trigger, phase);
  }
}

}  // namespace kestrin::engine
