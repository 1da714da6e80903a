#pragma once
// The handlers of pointer and drag events: a component that implements one of these
// receives that event when the event system (or ExecuteEvents) delivers it to its object.

#include <vector>

#include "engine/ui/graphic_raycaster.h"

namespace kestrin::engine {

class GameObject;

class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& event) = 0;
};
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& event) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& event) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& event) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& event) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& event) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& event) = 0;
};

// Delivers one event to every handler of its kind on `target` that is an active and
// enabled behaviour (or a plain component), in component order. Returns how many got it.
struct ExecuteEvents {
  template <class Handler, class Call>
  static int Execute(GameObject* target, PointerEventData& event, Call call);
};

}  // namespace kestrin::engine

#include "engine/core/game_object.h"

namespace kestrin::engine {

template <class Handler, class Call>
int ExecuteEvents::Execute(GameObject* target, PointerEventData& event, Call call) {
  if (!target || target->IsPendingDestroy()) return 0;
  std::vector<Ref<Component>> components;
  for (const auto& c : target->components()) components.emplace_back(c.get());
  int delivered = 0;
  for (const Ref<Component>& ref : components) {
    Component* c = ref.Get();
    auto* handler = dynamic_cast<Handler*>(c);
    if (!handler) continue;
    if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->isActiveAndEnabled()) continue;
    call(*handler, event);
    ++delivered;
  }
  return delivered;
}

}  // namespace kestrin::engine
