#pragma once
// Scene objects: a name, an active flag, a layer, a parent, children, a transform and
// components. A GameObject owns its children and its components; a scene owns its roots.
// Objects of a template (a loaded asset) belong to no scene and run no hooks.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace kestrin::engine {

class Scene;
class Transform;
class World;

class GameObject final : public Object {
  KESTRIN_OBJECT(GameObject, Object)

 public:
  // Creates an object at the root of the active scene of the current engine.
  static GameObject* Create(std::string name = "GameObject");

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  bool activeSelf() const { return activeSelf_; }
  // Active itself, under active parents, in a loaded scene.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Activating runs the creation and enable hooks of the newly active components before
  // it returns; deactivating runs the disable hooks and stops their routines.
  void SetActive(bool active);
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }

  Transform* transform() const;
  GameObject* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  // REQUIRES: index < childCount().
  GameObject* GetChild(size_t index) const { return children_[index].get(); }
  // Moves the object under `parent`, or to the root of its scene for null. With
  // `worldPositionStays` the world placement is kept, else the local one.
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  // The index among the parent's children (or the scene's roots).
  size_t GetSiblingIndex() const;
  void SetSiblingIndex(size_t index);
  bool IsChildOf(const GameObject* ancestor) const;
  // Finds a descendant by a path of child names, as "Panel/Title"; null on a miss.
  GameObject* FindChild(std::string_view path) const;
  // Null for objects of a template.
  Scene* scene() const { return scene_; }
  World& world() const { return *world_; }
  bool IsPendingDestroy() const { return pendingDestroy_; }

  // Adds a component of a creatable type. Adding a RectTransform replaces the Transform.
  Component* AddComponent(const TypeInfo& type);
  template <class T>
  T* AddComponent() {
    return static_cast<T*>(AddComponent(T::StaticType()));
  }
  // The first component of the type or a type derived from it; null on a miss.
  Component* GetComponent(const TypeInfo& type) const;
  template <class T>
  T* GetComponent() const {
    return static_cast<T*>(GetComponent(T::StaticType()));
  }
  std::vector<Component*> GetComponents(const TypeInfo& type) const;
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (Component* c : GetComponents(T::StaticType())) out.push_back(static_cast<T*>(c));
    return out;
  }
  // This object first, then its descendants depth first.
  std::vector<Component*> GetComponentsInChildren(const TypeInfo& type, bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* c : GetComponentsInChildren(T::StaticType(), includeInactive)) out.push_back(static_cast<T*>(c));
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    auto all = GetComponentsInChildren(T::StaticType(), includeInactive);
    return all.empty() ? nullptr : static_cast<T*>(all.front());
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class World;
  explicit GameObject(World& world, std::string name);

  World* world_;
  Scene* scene_ = nullptr;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool pendingDestroy_ = false;
  bool dying_ = false;  // its destruction hooks are running: it neither reactivates nor dies twice
};

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

}  // namespace kestrin::engine
