#pragma once
// A base for a scene-object singleton of the mini runtime: the most recently created T is
// the instance; Instance finds an active T in the loaded scenes, or makes one, when the
// stored one is gone. The handle is weak, so a destroyed instance reads as absent. Main
// thread only.

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace kestrin::mini {

template <class T>
class MiniMonoSingleton : public engine::Behaviour {
 public:
  // Whether an instance is stored and still alive.
  static bool HasInstance() { return instance_.Get() != nullptr; }
  // The live instance, or null; never creates one.
  static T* TryGetInstance() { return instance_.Get(); }
  // The stored instance without a search; null once it was destroyed.
  static T* Current() { return instance_.Get(); }
  // The live instance; else the first active T of the loaded scenes; else a new object
  // "<T's short name>_AutoCreated" carrying a new T.
  static T* Instance() {
    if (instance_.Get()) return instance_.Get();
    engine::World& world = engine::Engine::Current().world();
    auto found = world.FindObjectsOfType(T::StaticType());
    if (!found.empty()) {
      instance_ = static_cast<T*>(found.front());
    } else {
      engine::GameObject* object = world.CreateObject(T::StaticType().Name() + "_AutoCreated");
      instance_ = object->template AddComponent<T>();
    }
    return instance_.Get();
  }

 protected:
  MiniMonoSingleton() = default;
  // The creation hook: the newest instance wins. A derived class that overrides it runs
  // this one first.
  void Awake() override { instance_ = static_cast<T*>(this); }

 private:
  static inline engine::Ref<T> instance_;
};

}  // namespace kestrin::mini
