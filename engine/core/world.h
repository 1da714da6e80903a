#pragma once
// The object world of one engine: scenes, object creation, components, activation,
// instancing, destruction and the per-frame lists of behaviours. The lifecycle rules:
//
// - Awake runs once, when a component's object is first active in a loaded scene (at
//   AddComponent, SetActive, Instantiate or scene activation), whether or not the
//   component is enabled; OnEnable follows when it is enabled.
// - Start runs in the start phase of the next frame step, before the first Update, and
//   only while the behaviour is enabled.
// - Update and LateUpdate run in registration order (the order of first enabling) for
//   started, enabled behaviours on active objects.
// - Destroy is deferred to the end of the frame and idempotent. OnDestroy runs only for
//   components whose Awake ran.
// - Every hook is isolated: an escaping exception is logged and the next hook runs.
// - While an Awake, OnEnable, OnDisable or OnDestroy hook runs, the world is walking the
//   objects around it: DestroyImmediate then acts as Destroy, and unloading a loaded
//   scene waits for the end of the frame, so nothing the walk still uses is freed.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace kestrin::engine {

class RoutineScheduler;

class World {
 public:
  explicit World(RoutineScheduler& routines);
  // Destroys every object, running the disable and destruction hooks.
  ~World();
  // Destroys every object of every scene, as the destructor does, while the world can
  // still be reached: the engine calls it first, so that destruction hooks which name
  // the engine's world find it. Objects the hooks make go too.
  void DestroyAll();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // ---- scenes ----
  // A new, not yet activated scene.
  Scene& CreateScene(std::string name);
  // Runs the hooks of every object of the scene, roots in order, depth first.
  void ActivateScene(Scene& scene);
  Scene& ActiveScene() { return *activeScene_; }
  void SetActiveScene(Scene& scene) { activeScene_ = &scene; }
  Scene* FindScene(std::string_view name);
  // Destroys the scene's objects at once and forgets the scene (from inside a hook, a
  // loaded scene at the end of the frame instead). An unloaded scene's queued
  // activation is dropped.
  void UnloadScene(Scene& scene);
  // Activates a built scene at the start of the next frame (asynchronous scene loads).
  void QueueActivation(Scene& scene);
  // The scene of objects that survive scene loads.
  Scene& PersistentScene() { return *persistentScene_; }
  void DontDestroyOnLoad(GameObject& object);
  std::vector<Scene*> Scenes() const;

  // ---- objects ----
  // Creates an object under `parent`, or at the root of `scene` (the active scene when
  // null). It is active in hierarchy when its place is.
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr, Scene* scene = nullptr);
  // An object of no scene: a template's root. Hooks run only in its instances.
  std::unique_ptr<GameObject> CreateDetached(std::string name);
  // Clones `original` and its children with their components' serialised fields;
  // references to objects inside the tree point at the copies. The copy is named
  // "<name>(Clone)" and placed under `parent` (the active scene's root when null),
  // keeping the original's local placement.
  GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
  Component* AddComponent(GameObject& object, const TypeInfo& type);
  void SetActive(GameObject& object, bool active);
  void SetEnabled(Behaviour& behaviour, bool enabled);
  void SetParent(GameObject& object, GameObject* parent, bool worldPositionStays);
  void SetSiblingIndex(GameObject& object, size_t index);
  // Deferred to the end of the frame; for a scene object, its whole tree. Throws
  // std::invalid_argument for a transform, or an object that is neither a scene object
  // nor a component.
  void Destroy(Object* object);
  // At once, but as Destroy from inside a hook (see above). Throws as Destroy does.
  void DestroyImmediate(Object* object);
  // An active object by name, or by a path from a root ("Root/Child").
  GameObject* Find(std::string_view nameOrPath) const;
  // Every live component of the type in loaded scenes, inactive ones included when asked.
  std::vector<Component*> FindObjectsOfType(const TypeInfo& type, bool includeInactive = false) const;
  // Visits every awake behaviour on an active object of a loaded scene, depth first.
  void ForEachBehaviour(const std::function<void(Behaviour&)>& visit) const;

  // ---- frame phases, called by the engine's frame loop ----
  void RunPendingActivations();
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  void RunDestroys();
  size_t UpdaterCount() const { return updaters_.size(); }
  RoutineScheduler& routines() { return routines_; }

 private:
  friend class Behaviour;
  void Activate(GameObject& object);
  void Deactivate(GameObject& object);
  void RefreshHierarchy(GameObject& object);
  template <class Fn>
  void RunHook(Fn&& hook);
  void AwakeAndEnable(Behaviour& behaviour);
  void Enable(Behaviour& behaviour);
  void Disable(Behaviour& behaviour);
  void DestroyNow(Object* object);
  void DestroyComponentNow(Component& component);
  void RunDestroyHooks(GameObject& object);
  void Forget(GameObject& object);
  void Register(Behaviour& behaviour);
  void Unregister(Behaviour& behaviour);
  std::vector<std::unique_ptr<GameObject>>& SiblingsOf(GameObject& object);
  std::unique_ptr<GameObject> Detach(GameObject& object);
  void Attach(std::unique_ptr<GameObject> object, GameObject* parent, Scene* scene);
  std::unique_ptr<GameObject> CloneTree(const GameObject& original, CloneContext& context);
  void CopyFields(const GameObject& original, GameObject& copy, CloneContext& context);

  RoutineScheduler& routines_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* activeScene_ = nullptr;
  Scene* persistentScene_ = nullptr;
  std::vector<Ref<Behaviour>> startQueue_;
  std::vector<Behaviour*> updaters_;
  std::vector<Behaviour*> lateUpdaters_;
  size_t holes_ = 0;
  std::vector<Ref<Object>> destroyQueue_;
  int hookDepth_ = 0;  // hooks of the walking kind on the stack
  std::vector<Scene*> pendingActivations_;
  std::vector<Scene*> pendingUnloads_;
};

}  // namespace kestrin::engine
