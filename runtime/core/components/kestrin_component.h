#pragma once
// Base of every framework component: its creation hook registers it in the component
// registry before the component's own set-up (OnCreate) runs.

#include "engine/core/component.h"
#include "engine/lua/fwd.h"

namespace kestrin::runtime {

class KestrinComponent : public engine::Behaviour {
  KESTRIN_OBJECT(KestrinComponent, engine::Behaviour)

 public:
  static void BindLua(engine::lua::State& lua);

 protected:
  KestrinComponent() = default;
  // The component's own set-up; runs right after registration.
  virtual void OnCreate() {}

 private:
  void Awake() final;
};

}  // namespace kestrin::runtime
