#pragma once
// Base of every mini component: its creation hook registers it in the mini registry
// before the component's own set-up (OnCreate) runs.

#include "engine/core/component.h"
#include "engine/lua/fwd.h"

namespace kestrin::mini {

class MiniKestrinComponent : public engine::Behaviour {
  KESTRIN_OBJECT(MiniKestrinComponent, engine::Behaviour)

 public:
  static void BindLua(engine::lua::State& lua);

 protected:
  MiniKestrinComponent() = default;
  // The component's own set-up; runs right after registration.
  virtual void OnCreate() {}

 private:
  void Awake() final;
};

}  // namespace kestrin::mini
