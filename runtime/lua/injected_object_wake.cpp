/*
 * Gives an object's creation hooks a chance to run, then calls the callback, with a destructor
 * undoing any move.
 */
#include "runtime/lua/injected_object_wake.h"

namespace kestrin::runtime {

void WakeInjectedObject(engine::GameObject& target, engine::GameObject* holder, const std::function<void()>& wake) {
  engine::Ref<engine::GameObject> object(&target);
  engine::Ref<engine::GameObject> parent = target.parent();
  size_t siblingIndex = target.GetSiblingIndex();
  bool moved = parent && !parent->activeInHierarchy() && holder;
  if (moved) target.SetParent(holder, false);
  struct Restore {
    bool moved;
    engine::Ref<engine::GameObject>& object;
    engine::Ref<engine::GameObject>& parent;
    size_t siblingIndex;
    ~Restore() {
      // Scripts run meanwhile may have destroyed either one; then there is nothing to put back.
      // The index counts within the parent, so SetParent comes first.
      if (!moved || !object || !parent) return;
      object->SetParent(parent.Get(), false);
      object->SetSiblingIndex(siblingIndex);
    }
  } restore{moved, object, parent, siblingIndex};
  if (!object->activeSelf()) {
    object->SetActive(true);
    if (object) object->SetActive(false);
  }
  // Runs even if the object was destroyed above, so the callback has to check for that itself.
  wake();
}

}  // namespace kestrin::runtime
