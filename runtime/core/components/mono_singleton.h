#pragma once
// A lazily created singleton behaviour that survives scene loads. The first Instance
// finds one in the loaded scenes or creates an object named after T under "Boot".

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace kestrin::runtime {

template <class T>
class MonoSingleton : public engine::Behaviour {
 public:
  static T* Instance() {
    if (!instance_) {
      engine::World& world = engine::Engine::Current().world();
      auto found = world.FindObjectsOfType(T::StaticType(), true);
      if (!found.empty()) {
        instance_ = static_cast<T*>(found.front());
      } else {
        engine::GameObject* boot = world.Find("Boot");
        if (!boot) {
          boot = world.CreateObject("Boot");
          world.DontDestroyOnLoad(*boot);
        }
        engine::GameObject* object = world.CreateObject(T::StaticType().Name(), boot);
        auto* created = object->AddComponent<T>();
        if (!instance_) instance_ = created;
      }
    }
    return instance_.Get();
  }

  void DestroySelf() {
    Dispose();
    instance_.Reset();
    gameObject()->world().Destroy(gameObject());
  }

 protected:
  virtual void OnAwake() {}
  virtual void Dispose() {}

  void Awake() override {
    if (!instance_) instance_ = static_cast<T*>(this);
    gameObject()->world().DontDestroyOnLoad(*gameObject());
    OnAwake();
  }

 private:
  static inline engine::Ref<T> instance_;
};

}  // namespace kestrin::runtime
