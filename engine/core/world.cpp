#include "engine/core/world.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/isolated.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"

namespace kestrin::engine {
namespace {

void Preorder(GameObject& object, const std::function<void(GameObject&)>& visit) {
  visit(object);
  for (size_t i = 0; i < object.childCount(); ++i) Preorder(*object.GetChild(i), visit);
}

// The children as they are now. Hooks run while the children are walked may reparent
// them, which would shift the next sibling under an index; the walk takes only those
// still under the parent when their turn comes.
std::vector<Ref<GameObject>> ChildrenOf(const GameObject& object) {
  std::vector<Ref<GameObject>> children;
  children.reserve(object.childCount());
  for (size_t i = 0; i < object.childCount(); ++i) children.emplace_back(object.GetChild(i));
  return children;
}

GameObject* StillChild(const Ref<GameObject>& child, const GameObject& parent) {
  GameObject* live = child.Get();
  return live && live->parent() == &parent ? live : nullptr;
}

void CheckDestroyable(Object& object) {
  if (dynamic_cast<GameObject*>(&object)) return;
  auto* component = dynamic_cast<Component*>(&object);
  if (!component) throw std::invalid_argument("only scene objects and components are destroyed by the world");
  if (component == component->gameObject()->transform())
    throw std::invalid_argument("the transform of an object cannot be destroyed");
}

}  // namespace

// Hooks that run while the world walks objects (activation, deactivation, destruction).
template <class Fn>
void World::RunHook(Fn&& hook) {
  ++hookDepth_;
  RunIsolated(hook);
  --hookDepth_;
}

World::World(RoutineScheduler& routines) : routines_(routines) {
  Scene& main = CreateScene("Main");
  main.activated_ = true;
  activeScene_ = &main;
  Scene& persistent = CreateScene("DontDestroyOnLoad");
  persistent.activated_ = true;
  persistentScene_ = &persistent;
}

World::~World() { DestroyAll(); }

void World::DestroyAll() {
  // Later scenes first, the last root first. The list is searched again after every
  // root: a hook may make objects anywhere, or make or drop a scene.
  for (;;) {
    auto it = std::find_if(scenes_.rbegin(), scenes_.rend(), [](const auto& scene) { return !scene->roots_.empty(); });
    if (it == scenes_.rend()) return;
    DestroyNow((*it)->roots_.back().get());
  }
}

// ---- scenes -------------------------------------------------------------------------

Scene& World::CreateScene(std::string name) {
  scenes_.push_back(std::unique_ptr<Scene>(new Scene(std::move(name))));
  return *scenes_.back();
}

void World::ActivateScene(Scene& scene) {
  if (scene.activated_) return;
  scene.activated_ = true;
  std::vector<GameObject*> roots = scene.GetRootGameObjects();
  for (GameObject* root : roots) RefreshHierarchy(*root);
}

Scene* World::FindScene(std::string_view name) {
  for (auto& scene : scenes_)
    if (scene->name_ == name) return scene.get();
  return nullptr;
}

void World::UnloadScene(Scene& scene) {
  if (hookDepth_ > 0 && scene.activated_) {
    // A hook's own object may be in it. A scene still being built ran no hooks, so
    // nothing on the stack names its objects, and it goes at once.
    if (std::find(pendingUnloads_.begin(), pendingUnloads_.end(), &scene) == pendingUnloads_.end())
      pendingUnloads_.push_back(&scene);
    return;
  }
  while (!scene.roots_.empty()) DestroyNow(scene.roots_.back().get());
  // After the objects: their destruction hooks may have asked for this unload again.
  std::erase(pendingUnloads_, &scene);
  if (&scene == persistentScene_) return;
  std::erase(pendingActivations_, &scene);
  std::erase_if(scenes_, [&](const auto& s) { return s.get() == &scene; });
  if (activeScene_ == &scene) {
    activeScene_ = persistentScene_;
    for (auto& s : scenes_)
      if (s.get() != persistentScene_) {
        activeScene_ = s.get();
        break;
      }
  }
}

void World::QueueActivation(Scene& scene) { pendingActivations_.push_back(&scene); }

void World::RunPendingActivations() {
  // One at a time from the queue itself: an activation hook may unload a queued scene.
  while (!pendingActivations_.empty()) {
    Scene* scene = pendingActivations_.front();
    pendingActivations_.erase(pendingActivations_.begin());
    ActivateScene(*scene);
  }
}

void World::DontDestroyOnLoad(GameObject& object) {
  GameObject* root = &object;
  while (root->parent_) root = root->parent_;
  if (root->scene_ == persistentScene_) return;
  Attach(Detach(*root), nullptr, persistentScene_);
}

std::vector<Scene*> World::Scenes() const {
  std::vector<Scene*> out;
  for (auto& scene : scenes_) out.push_back(scene.get());
  return out;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  for (auto& root : roots_) out.push_back(root.get());
  return out;
}

// ---- hierarchy ----------------------------------------------------------------------

GameObject* World::CreateObject(std::string name, GameObject* parent, Scene* scene) {
  auto object = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
  object->components_.push_back(std::make_unique<Transform>());
  object->components_.back()->owner_ = object.get();
  GameObject* raw = object.get();
  Attach(std::move(object), parent, parent ? nullptr : (scene ? scene : activeScene_));
  return raw;
}

std::unique_ptr<GameObject> World::CreateDetached(std::string name) {
  auto object = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
  object->components_.push_back(std::make_unique<Transform>());
  object->components_.back()->owner_ = object.get();
  return object;
}

std::vector<std::unique_ptr<GameObject>>& World::SiblingsOf(GameObject& object) {
  if (object.parent_) return object.parent_->children_;
  if (!object.scene_) throw std::logic_error("a detached object has no siblings");
  return object.scene_->roots_;
}

std::unique_ptr<GameObject> World::Detach(GameObject& object) {
  auto& siblings = SiblingsOf(object);
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& o) { return o.get() == &object; });
  std::unique_ptr<GameObject> owned = std::move(*it);
  siblings.erase(it);
  owned->parent_ = nullptr;
  return owned;
}

void World::Attach(std::unique_ptr<GameObject> object, GameObject* parent, Scene* scene) {
  GameObject& raw = *object;
  if (parent) {
    raw.parent_ = parent;
    parent->children_.push_back(std::move(object));
    scene = parent->scene_;
  } else {
    raw.parent_ = nullptr;
    scene->roots_.push_back(std::move(object));
  }
  Preorder(raw, [scene](GameObject& o) { o.scene_ = scene; });
  RefreshHierarchy(raw);
}

void World::SetParent(GameObject& object, GameObject* parent, bool worldPositionStays) {
  if (parent == object.parent_ && (parent || object.scene_)) return;
  if (parent && (parent == &object || parent->IsChildOf(&object)))
    throw std::invalid_argument("an object cannot be parented under itself or its children");
  Transform* transform = object.transform();
  Vec3 worldPosition = transform->position();
  Quat worldRotation = transform->rotation();
  Scene* scene = object.scene_ ? object.scene_ : activeScene_;
  std::unique_ptr<GameObject> owned = object.scene_ || object.parent_ ? Detach(object) : nullptr;
  if (!owned) throw std::logic_error("a template root cannot be moved into a scene");
  Attach(std::move(owned), parent, parent ? nullptr : scene);
  if (worldPositionStays) {
    transform->SetPosition(worldPosition);
    transform->SetRotation(worldRotation);
  }
}

void World::SetSiblingIndex(GameObject& object, size_t index) {
  if (!object.parent_ && !object.scene_) return;
  auto& siblings = SiblingsOf(object);
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& o) { return o.get() == &object; });
  std::unique_ptr<GameObject> owned = std::move(*it);
  siblings.erase(it);
  index = std::min(index, siblings.size());
  siblings.insert(siblings.begin() + static_cast<ptrdiff_t>(index), std::move(owned));
}

// ---- activation ---------------------------------------------------------------------

void World::RefreshHierarchy(GameObject& object) {
  bool parentActive = object.parent_ ? object.parent_->activeInHierarchy_ : (object.scene_ && object.scene_->activated_);
  bool active = object.activeSelf_ && parentActive && !object.IsDestroyed() && !object.dying_;
  if (active == object.activeInHierarchy_) {
    if (active)
      for (const Ref<GameObject>& ref : ChildrenOf(object))
        if (GameObject* child = StillChild(ref, object)) RefreshHierarchy(*child);
    return;
  }
  if (active) Activate(object);
  else Deactivate(object);
}

void World::Activate(GameObject& object) {
  object.activeInHierarchy_ = true;
  // Hooks may add components or children; walk by index over what exists now.
  for (size_t i = 0; i < object.components_.size(); ++i) {
    auto* behaviour = dynamic_cast<Behaviour*>(object.components_[i].get());
    if (behaviour && !behaviour->IsDestroyed()) AwakeAndEnable(*behaviour);
    if (!object.activeInHierarchy_) return;  // a hook deactivated the object
  }
  for (const Ref<GameObject>& ref : ChildrenOf(object))
    if (GameObject* child = StillChild(ref, object)) RefreshHierarchy(*child);
}

void World::Deactivate(GameObject& object) {
  object.activeInHierarchy_ = false;
  for (size_t i = 0; i < object.components_.size(); ++i) {
    auto* behaviour = dynamic_cast<Behaviour*>(object.components_[i].get());
    if (!behaviour) continue;
    if (behaviour->enabledState_) Disable(*behaviour);
    routines_.StopAll(behaviour);
  }
  for (const Ref<GameObject>& ref : ChildrenOf(object)) {
    GameObject* child = StillChild(ref, object);
    if (child && child->activeInHierarchy_) Deactivate(*child);
  }
}

void World::AwakeAndEnable(Behaviour& behaviour) {
  if (!behaviour.awake_) {
    behaviour.awake_ = true;
    RunHook([&] { behaviour.Awake(); });
  }
  if (behaviour.enabled_ && !behaviour.enabledState_ && behaviour.gameObject()->activeInHierarchy_) Enable(behaviour);
}

void World::Enable(Behaviour& behaviour) {
  behaviour.enabledState_ = true;
  if (!behaviour.registered_) Register(behaviour);
  if (!behaviour.started_ && !behaviour.startQueued_) {
    behaviour.startQueued_ = true;
    startQueue_.emplace_back(&behaviour);
  }
  RunHook([&] { behaviour.OnEnable(); });
}

void World::Disable(Behaviour& behaviour) {
  behaviour.enabledState_ = false;
  RunHook([&] { behaviour.OnDisable(); });
}

void World::SetActive(GameObject& object, bool active) {
  if (object.activeSelf_ == active) return;
  object.activeSelf_ = active;
  RefreshHierarchy(object);
}

void World::SetEnabled(Behaviour& behaviour, bool enabled) {
  if (behaviour.enabled_ == enabled) return;
  behaviour.enabled_ = enabled;
  if (!behaviour.gameObject()->activeInHierarchy_) return;
  if (enabled) AwakeAndEnable(behaviour);
  else if (behaviour.enabledState_) Disable(behaviour);
}

Component* World::AddComponent(GameObject& object, const TypeInfo& type) {
  if (!type.Is(Component::StaticType()) || !type.CanCreate())
    throw std::invalid_argument("'" + type.FullName() + "' is not a component type that can be created");
  std::unique_ptr<Object> created = type.Create();
  std::unique_ptr<Component> component(static_cast<Component*>(created.release()));
  component->owner_ = &object;
  Component* raw = component.get();
  if (type.Is(Transform::StaticType())) {
    // An object has one transform; a RectTransform takes the plain one's place.
    auto* old = static_cast<Transform*>(object.components_.front().get());
    auto* rect = static_cast<Transform*>(raw);
    rect->SetLocalPosition(old->localPosition());
    rect->SetLocalRotation(old->localRotation());
    rect->SetLocalScale(old->localScale());
    old->MarkDestroyed();
    object.components_.front() = std::move(component);
    return raw;
  }
  object.components_.push_back(std::move(component));
  auto* behaviour = dynamic_cast<Behaviour*>(raw);
  if (behaviour && object.activeInHierarchy_) AwakeAndEnable(*behaviour);
  return raw;
}

// ---- per-frame lists ----------------------------------------------------------------

void World::Register(Behaviour& behaviour) {
  behaviour.registered_ = true;
  const TypeInfo& type = behaviour.Type();
  if (type.HasUpdate()) {
    behaviour.updateSlot_ = static_cast<int>(updaters_.size());
    updaters_.push_back(&behaviour);
  }
  if (type.HasLateUpdate()) {
    behaviour.lateUpdateSlot_ = static_cast<int>(lateUpdaters_.size());
    lateUpdaters_.push_back(&behaviour);
  }
}

void World::Unregister(Behaviour& behaviour) {
  if (behaviour.updateSlot_ >= 0) {
    updaters_[static_cast<size_t>(behaviour.updateSlot_)] = nullptr;
    ++holes_;
  }
  if (behaviour.lateUpdateSlot_ >= 0) {
    lateUpdaters_[static_cast<size_t>(behaviour.lateUpdateSlot_)] = nullptr;
    ++holes_;
  }
  behaviour.updateSlot_ = behaviour.lateUpdateSlot_ = -1;
  behaviour.registered_ = false;
}

void World::RunStarts() {
  std::vector<Ref<Behaviour>> queue = std::move(startQueue_);
  startQueue_.clear();
  for (const Ref<Behaviour>& ref : queue) {
    Behaviour* behaviour = ref.Get();
    if (!behaviour) continue;
    behaviour->startQueued_ = false;
    if (behaviour->started_) continue;
    if (!behaviour->enabledState_) continue;  // queued again when it is next enabled
    behaviour->started_ = true;
    RunIsolated([&] { behaviour->Start(); });
  }
}

void World::RunUpdates() {
  size_t count = updaters_.size();  // behaviours registered during the pass start next frame
  for (size_t i = 0; i < count; ++i) {
    Behaviour* behaviour = updaters_[i];
    if (behaviour && behaviour->started_ && behaviour->enabledState_) RunIsolated([behaviour] { behaviour->Update(); });
  }
}

void World::RunLateUpdates() {
  size_t count = lateUpdaters_.size();
  for (size_t i = 0; i < count; ++i) {
    Behaviour* behaviour = lateUpdaters_[i];
    if (behaviour && behaviour->started_ && behaviour->enabledState_) RunIsolated([behaviour] { behaviour->LateUpdate(); });
  }
}

// ---- destruction --------------------------------------------------------------------

void World::Destroy(Object* object) {
  if (!object || object->IsDestroyed()) return;
  // Refused here, where the caller can be told, not at the end of the frame.
  CheckDestroyable(*object);
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    if (go->pendingDestroy_ || go->dying_) return;
    go->pendingDestroy_ = true;
  } else {
    for (const Ref<Object>& queued : destroyQueue_)
      if (queued.Get() == object) return;
  }
  destroyQueue_.emplace_back(object);
}

void World::DestroyImmediate(Object* object) {
  if (!object || object->IsDestroyed()) return;
  if (hookDepth_ > 0) {
    Destroy(object);
    return;
  }
  CheckDestroyable(*object);
  DestroyNow(object);
}

void World::RunDestroys() {
  // Destruction hooks may destroy or unload more; those go in the same pass.
  while (!destroyQueue_.empty() || !pendingUnloads_.empty()) {
    std::vector<Ref<Object>> queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (const Ref<Object>& ref : queue)
      if (Object* object = ref.Get()) RunIsolated([&] { DestroyNow(object); });
    std::vector<Scene*> unloads = std::move(pendingUnloads_);
    pendingUnloads_.clear();
    for (Scene* scene : unloads) UnloadScene(*scene);
  }
  if (holes_ > 0) {
    auto compact = [](std::vector<Behaviour*>& list, int Behaviour::*slot) {
      std::erase(list, nullptr);
      for (size_t i = 0; i < list.size(); ++i) list[i]->*slot = static_cast<int>(i);
    };
    compact(updaters_, &Behaviour::updateSlot_);
    compact(lateUpdaters_, &Behaviour::lateUpdateSlot_);
    holes_ = 0;
  }
}

void World::DestroyNow(Object* object) {
  if (auto* component = dynamic_cast<Component*>(object)) {
    DestroyComponentNow(*component);
    return;
  }
  auto* go = dynamic_cast<GameObject*>(object);
  if (!go) {
    throw std::invalid_argument("only scene objects and components are destroyed by the world");
  }
  if (go->dying_) return;  // its destruction is already on the stack
  go->dying_ = true;
  if (go->activeInHierarchy_) Deactivate(*go);
  RunDestroyHooks(*go);
  Preorder(*go, [this](GameObject& o) { Forget(o); });
  if (go->parent_ || go->scene_) Detach(*go);  // the unique_ptr dies here with the tree
}

void World::RunDestroyHooks(GameObject& object) {
  for (size_t i = 0; i < object.components_.size(); ++i) {
    auto* behaviour = dynamic_cast<Behaviour*>(object.components_[i].get());
    if (behaviour && behaviour->awake_ && !behaviour->IsDestroyed()) RunHook([&] { behaviour->OnDestroy(); });
  }
  for (const Ref<GameObject>& ref : ChildrenOf(object))
    if (GameObject* child = StillChild(ref, object)) RunDestroyHooks(*child);
}

void World::Forget(GameObject& object) {
  for (auto& component : object.components_) {
    if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) {
      routines_.StopAll(behaviour);
      if (behaviour->registered_) Unregister(*behaviour);
    }
    component->MarkDestroyed();
  }
  object.MarkDestroyed();
}

void World::DestroyComponentNow(Component& component) {
  GameObject& object = *component.gameObject();
  if (&component == object.components_.front().get())
    throw std::invalid_argument("the transform of an object cannot be destroyed");
  if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) {
    if (behaviour->enabledState_) Disable(*behaviour);
    if (behaviour->awake_) RunHook([&] { behaviour->OnDestroy(); });
    routines_.StopAll(behaviour);
    if (behaviour->registered_) Unregister(*behaviour);
  }
  component.MarkDestroyed();
  std::erase_if(object.components_, [&](const auto& c) { return c.get() == &component; });
}

// ---- instancing ---------------------------------------------------------------------

std::unique_ptr<GameObject> World::CloneTree(const GameObject& original, CloneContext& context) {
  auto copy = std::unique_ptr<GameObject>(new GameObject(*this, original.name_));
  copy->activeSelf_ = original.activeSelf_;
  copy->layer_ = original.layer_;
  copy->tag_ = original.tag_;
  context.Add(&original, copy.get());
  for (const auto& component : original.components_) {
    const TypeInfo& type = component->Type();
    if (!type.CanCreate()) throw std::invalid_argument("'" + type.FullName() + "' cannot be instantiated");
    std::unique_ptr<Object> created = type.Create();
    std::unique_ptr<Component> clone(static_cast<Component*>(created.release()));
    clone->owner_ = copy.get();
    context.Add(component.get(), clone.get());
    copy->components_.push_back(std::move(clone));
  }
  for (const auto& child : original.children_) {
    std::unique_ptr<GameObject> childCopy = CloneTree(*child, context);
    childCopy->parent_ = copy.get();
    copy->children_.push_back(std::move(childCopy));
  }
  return copy;
}

void World::CopyFields(const GameObject& original, GameObject& copy, CloneContext& context) {
  for (size_t i = 0; i < original.components_.size(); ++i) {
    const Component& source = *original.components_[i];
    Component& target = *copy.components_[i];
    for (const TypeInfo* type = &source.Type(); type; type = type->Base())
      for (const FieldInfo& field : type->OwnFields()) field.copy(source, target, context);
    if (auto* behaviour = dynamic_cast<const Behaviour*>(&source))
      static_cast<Behaviour&>(target).enabled_ = behaviour->enabled_;
  }
  for (size_t i = 0; i < original.children_.size(); ++i)
    CopyFields(*original.children_[i], *copy.children_[i], context);
}

GameObject* World::Instantiate(const GameObject& original, GameObject* parent) {
  CloneContext context;
  std::unique_ptr<GameObject> copy = CloneTree(original, context);
  CopyFields(original, *copy, context);
  copy->name_ += "(Clone)";
  GameObject* raw = copy.get();
  Attach(std::move(copy), parent, parent ? nullptr : activeScene_);
  return raw;
}

// ---- queries ------------------------------------------------------------------------

GameObject* World::Find(std::string_view nameOrPath) const {
  std::string_view first = nameOrPath.substr(0, nameOrPath.find('/'));
  std::string_view rest = first.size() < nameOrPath.size() ? nameOrPath.substr(first.size() + 1) : "";
  GameObject* found = nullptr;
  for (const auto& scene : scenes_) {
    if (!scene->activated_) continue;
    for (const auto& root : scene->roots_) {
      if (found) return found;
      if (rest.empty()) {
        Preorder(*root, [&](GameObject& o) {
          if (!found && o.activeInHierarchy_ && o.name_ == first) found = &o;
        });
      } else if (root->name_ == first) {
        GameObject* child = root->FindChild(rest);
        if (child && child->activeInHierarchy_) found = child;
      }
    }
  }
  return found;
}

std::vector<Component*> World::FindObjectsOfType(const TypeInfo& type, bool includeInactive) const {
  std::vector<Component*> out;
  for (const auto& scene : scenes_) {
    if (!scene->activated_) continue;
    for (const auto& root : scene->roots_)
      Preorder(*root, [&](GameObject& o) {
        if (!includeInactive && !o.activeInHierarchy_) return;
        for (auto& component : o.components_)
          if (!component->IsDestroyed() && component->Type().Is(type)) out.push_back(component.get());
      });
  }
  return out;
}

void World::ForEachBehaviour(const std::function<void(Behaviour&)>& visit) const {
  std::vector<Ref<Behaviour>> all;
  for (Component* component : FindObjectsOfType(Behaviour::StaticType(), false))
    if (static_cast<Behaviour*>(component)->awake_) all.emplace_back(static_cast<Behaviour*>(component));
  for (const Ref<Behaviour>& ref : all)
    if (Behaviour* behaviour = ref.Get()) visit(*behaviour);
}

}  // namespace kestrin::engine
