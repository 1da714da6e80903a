#pragma once
// Components live on scene objects. Behaviours add the enabled flag, the lifecycle hooks
// and routines. Hook order and timing are the frame loop's; see engine.h.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/type_builder.h"

namespace kestrin::engine {

class BoxCollider2D;
class BoxCollider3D;
struct Collision2D;
struct Collision3D;
class GameObject;
class Transform;
class World;

class Component : public Object {
  KESTRIN_OBJECT(Component, Object)

 public:
  // The owning scene object; valid for the component's whole life.
  GameObject* gameObject() const { return owner_; }
  Transform* transform() const;
  const std::string& name() const;

  template <class T>
  T* GetComponent() const;

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class World;
  GameObject* owner_ = nullptr;
};

class Behaviour : public Component {
  KESTRIN_OBJECT(Behaviour, Component)

 public:
  bool enabled() const { return enabled_; }
  // Runs OnEnable or OnDisable at once when the object is active.
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return enabledState_; }
  // True once Awake has run (the object has been active at least once).
  bool IsAwake() const { return awake_; }
  bool IsStarted() const { return started_; }

  // Starts a routine owned by this behaviour. It runs at once up to its first wait, and
  // stops when the behaviour is destroyed or its object becomes inactive. On an inactive
  // object nothing starts: an error is logged and an empty handle returned.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

 protected:
  Behaviour() = default;

  // Lifecycle hooks, called by the engine only. Exceptions that escape them are written
  // to the engine's error log and the frame goes on.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  // A renderer on the same object came into view of a camera, or left the view of all.
  virtual void OnBecameVisible() {}
  virtual void OnBecameInvisible() {}
  // 2D contacts of a collider on the same object, once per frame after the updates: a
  // trigger (either collider set so) or a collision, begun, going on or ended. `other` is
  // the other collider; a collision names both, this object's first.
  virtual void OnTriggerEnter2D(BoxCollider2D* /*other*/) {}
  virtual void OnTriggerStay2D(BoxCollider2D* /*other*/) {}
  virtual void OnTriggerExit2D(BoxCollider2D* /*other*/) {}
  virtual void OnCollisionEnter2D(const std::shared_ptr<Collision2D>& /*collision*/) {}
  virtual void OnCollisionStay2D(const std::shared_ptr<Collision2D>& /*collision*/) {}
  virtual void OnCollisionExit2D(const std::shared_ptr<Collision2D>& /*collision*/) {}
  // The same for the 3D colliders.
  virtual void OnTriggerEnter3D(BoxCollider3D* /*other*/) {}
  virtual void OnTriggerStay3D(BoxCollider3D* /*other*/) {}
  virtual void OnTriggerExit3D(BoxCollider3D* /*other*/) {}
  virtual void OnCollisionEnter3D(const std::shared_ptr<Collision3D>& /*collision*/) {}
  virtual void OnCollisionStay3D(const std::shared_ptr<Collision3D>& /*collision*/) {}
  virtual void OnCollisionExit3D(const std::shared_ptr<Collision3D>& /*collision*/) {}

 private:
  friend class World;
  friend class Application;
  friend class Renderer;
  friend class Contacts2D;
  friend class Contacts3D;

  bool enabled_ = true;
  bool awake_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool enabledState_ = false;  // OnEnable ran and OnDisable has not since
  bool registered_ = false;    // in the update lists
  int updateSlot_ = -1;
  int lateUpdateSlot_ = -1;
};

// Behaviours that override Update or LateUpdate are put in the frame loop's lists; the
// others cost nothing per frame.
namespace detail {
template <class T>
requires std::derived_from<T, Behaviour>
struct HookFlags<T> {
  static constexpr bool update = !std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>;
  static constexpr bool lateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>;
};
}  // namespace detail

}  // namespace kestrin::engine
