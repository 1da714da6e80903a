#pragma once
// The relays that pass an object's collision and trigger notifications to its Lua class:
// LuaBinding reads the three functions (enter, stay, exit) from the instance table once;
// each notification then calls its function with the notification object, or nothing
// when the class has no such function. Main thread only.

#include <array>

#include "engine/core/component.h"
#include "engine/lua/value.h"
#include "engine/physics2d/contacts_2d.h"
#include "engine/physics3d/contacts_3d.h"

namespace kestrin::mini {

// The three functions of one relay, by contact phase.
class MiniLifeCyclesRelay {
 public:
  using Names = std::array<const char*, 3>;
  // REQUIRES: `instance` is the instance table (a missing function gives null).
  void LuaBinding(const engine::lua::Table& instance);

 protected:
  explicit MiniLifeCyclesRelay(Names names) : names_(names) {}
  template <class A>
  void Relay(engine::ContactPhase phase, const A& argument) const {
    const engine::lua::Function& function = functions_[static_cast<size_t>(phase)];
    if (function.IsValid()) function.Call(argument);
  }

 private:
  Names names_;
  std::array<engine::lua::Function, 3> functions_;
};

// The relays hear the engine's 2D and 3D contact steps through the behaviour hooks.
class MiniCollider2DLifeCyclesBehaviour : public engine::Behaviour, public MiniLifeCyclesRelay {
  KESTRIN_OBJECT(MiniCollider2DLifeCyclesBehaviour, engine::Behaviour)

 public:
  MiniCollider2DLifeCyclesBehaviour()
      : MiniLifeCyclesRelay({"OnCollisionEnter2D", "OnCollisionStay2D", "OnCollisionExit2D"}) {}

 protected:
  using Collision = std::shared_ptr<engine::Collision2D>;
  void OnCollisionEnter2D(const Collision& c) override { Relay(engine::ContactPhase::Enter, c); }
  void OnCollisionStay2D(const Collision& c) override { Relay(engine::ContactPhase::Stay, c); }
  void OnCollisionExit2D(const Collision& c) override { Relay(engine::ContactPhase::Exit, c); }
};

class MiniCollider3DLifeCyclesBehaviour : public engine::Behaviour, public MiniLifeCyclesRelay {
  KESTRIN_OBJECT(MiniCollider3DLifeCyclesBehaviour, engine::Behaviour)

 public:
  MiniCollider3DLifeCyclesBehaviour()
      : MiniLifeCyclesRelay({"OnCollisionEnter3D", "OnCollisionStay3D", "OnCollisionExit3D"}) {}

 protected:
  using Collision = std::shared_ptr<engine::Collision3D>;
  void OnCollisionEnter3D(const Collision& c) override { Relay(engine::ContactPhase::Enter, c); }
  void OnCollisionStay3D(const Collision& c) override { Relay(engine::ContactPhase::Stay, c); }
  void OnCollisionExit3D(const Collision& c) override { Relay(engine::ContactPhase::Exit, c); }
};

class MiniTrigger2DLifeCyclesBehaviour : public engine::Behaviour, public MiniLifeCyclesRelay {
  KESTRIN_OBJECT(MiniTrigger2DLifeCyclesBehaviour, engine::Behaviour)

 public:
  MiniTrigger2DLifeCyclesBehaviour()
      : MiniLifeCyclesRelay({"OnTriggerEnter2D", "OnTriggerStay2D", "OnTriggerExit2D"}) {}

 protected:
  void OnTriggerEnter2D(engine::BoxCollider2D* other) override { Relay(engine::ContactPhase::Enter, other); }
  void OnTriggerStay2D(engine::BoxCollider2D* other) override { Relay(engine::ContactPhase::Stay, other); }
  void OnTriggerExit2D(engine::BoxCollider2D* other) override { Relay(engine::ContactPhase::Exit, other); }
};

class MiniTrigger3DLifeCyclesBehaviour : public engine::Behaviour, public MiniLifeCyclesRelay {
  KESTRIN_OBJECT(MiniTrigger3DLifeCyclesBehaviour, engine::Behaviour)

 public:
  MiniTrigger3DLifeCyclesBehaviour()
      : MiniLifeCyclesRelay({"OnTriggerEnter3D", "OnTriggerStay3D", "OnTriggerExit3D"}) {}

 protected:
  void OnTriggerEnter3D(engine::BoxCollider3D* other) override { Relay(engine::ContactPhase::Enter, other); }
  void OnTriggerStay3D(engine::BoxCollider3D* other) override { Relay(engine::ContactPhase::Stay, other); }
  void OnTriggerExit3D(engine::BoxCollider3D* other) override { Relay(engine::ContactPhase::Exit, other); }
};

// The four relays' Lua surface (LuaBinding).
void BindMiniLifeCyclesBehaviours(engine::lua::State& lua);

}  // namespace kestrin::mini
