/*
 * Answers questions about the object tree and hands changes to it over to the World. Lookups of
 * children, siblings and components read the object's own vectors directly. Activation, parenting,
 * sibling order and new components go through world_, which is a friend and keeps the tree
 * consistent. The pointers returned here are borrowed: the tree owns the objects.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace kestrin::engine {

const TypeInfo& GameObject::StaticType() {
  static const TypeInfo type = TypeInfo::Make<GameObject>("Engine.GameObject");
  return type;
}

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

GameObject* GameObject::Create(std::string name) { return Engine::Current().world().CreateObject(std::move(name)); }

void GameObject::SetActive(bool active) { world_->SetActive(*this, active); }

// Relies on the transform being the first component; the cast is unchecked, so code that reorders
// or replaces components must keep it there.
Transform* GameObject::transform() const { return static_cast<Transform*>(components_.front().get()); }

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  world_->SetParent(*this, parent, worldPositionStays);
}

size_t GameObject::GetSiblingIndex() const {
  // A root has no parent and is looked up among its scene's roots. An object with neither, such as
  // the root of a template, gets index 0.
  const auto* siblings = parent_ ? &parent_->children_ : scene_ ? &scene_->roots_ : nullptr;
  if (!siblings) return 0;
  auto it = std::find_if(siblings->begin(), siblings->end(), [this](const auto& o) { return o.get() == this; });
  return static_cast<size_t>(it - siblings->begin());
}

void GameObject::SetSiblingIndex(size_t index) { world_->SetSiblingIndex(*this, index); }

// Starts at the parent, so an object is not its own child; null gives false.
bool GameObject::IsChildOf(const GameObject* ancestor) const {
  for (const GameObject* o = parent_; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

// Follows one name per round and takes the first child that matches, active or not, without
// backtracking. "Panel/Title" goes to Panel, then to its child Title; "Panel/" ends at Panel, and
// an empty path returns this object.
GameObject* GameObject::FindChild(std::string_view path) const {
  const GameObject* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view segment = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (const auto& child : current->children_)
      if (child->name_ == segment) {
        next = child.get();
        break;
      }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(current);
}

Component* GameObject::AddComponent(const TypeInfo& type) { return world_->AddComponent(*this, type); }

Component* GameObject::GetComponent(const TypeInfo& type) const {
  for (const auto& component : components_)
    if (!component->IsDestroyed() && component->Type().Is(type)) return component.get();
  return nullptr;
}

std::vector<Component*> GameObject::GetComponents(const TypeInfo& type) const {
  std::vector<Component*> out;
  for (const auto& component : components_)
    if (!component->IsDestroyed() && component->Type().Is(type)) out.push_back(component.get());
  return out;
}

std::vector<Component*> GameObject::GetComponentsInChildren(const TypeInfo& type, bool includeInactive) const {
  std::vector<Component*> out;
  // Template objects have no scene and are never active in a hierarchy, so the check leaves them
  // out; otherwise their search would always be empty.
  if (!includeInactive && !activeInHierarchy_ && scene_) return out;
  for (Component* c : GetComponents(type)) out.push_back(c);
  for (const auto& child : children_) {
    // Below an active parent a child's own flag decides, and it also works in templates.
    if (!includeInactive && !child->activeSelf_) continue;
    for (Component* c : child->GetComponentsInChildren(type, includeInactive)) out.push_back(c);
  }
  return out;
}

// Turns a reference into the type asked for: the target itself, its GameObject, or a component
// beside it. The target must not be null.
Object* ResolveReference(Object* target, const TypeInfo& type) {
  if (target->Type().Is(type)) return target;
  if (auto* object = dynamic_cast<GameObject*>(target)) return object->GetComponent(type);
  if (auto* component = dynamic_cast<Component*>(target)) {
    if (type.Is(GameObject::StaticType())) return component->gameObject();
    return component->gameObject()->GetComponent(type);
  }
  return nullptr;
}

}  // namespace kestrin::engine
