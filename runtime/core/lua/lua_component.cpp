/*
 * Holds one Lua state, fills it with the runtime's bindings and advances the timers each frame,
 * whether or not a state exists. CreateEnvironment makes the state and hooks it to the engine's
 * garbage collection; the destructor removes the hook and then releases the callbacks.
 */
#include "runtime/core/lua/lua_component.h"

#include "engine/core/engine.h"
#include "runtime/core/time/timer.h"
#include "runtime/runtime_registry.h"

namespace kestrin::runtime {

const engine::TypeInfo& LuaComponent::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<LuaComponent>("Kestrin.Runtime.LuaComponent");
  return type;
}

LuaComponent::LuaComponent() = default;

LuaComponent::~LuaComponent() {
  // The hook captures this, so it must go before the members do; zero means none was connected.
  if (collectorId_) engine::Engine::Current().garbageCollectors.Disconnect(collectorId_);
  // Handles into the environment go before it.
  LuaApplicationPauseFromCSEventDelegate = {};
  LuaApplicationQuitFromCSEventDelegate = {};
  LuaTGAInitFromCSEventDelegate = {};
  LuaAFConversionDatasFromCSEventDelegate = {};
  LuaAFDeepLinkDatasFromCSEventDelegate = {};
}

void LuaComponent::CreateEnvironment() {
  env_ = std::make_unique<engine::lua::State>();
  BindRuntime(*env_);
  // The engine's full collections reach the host state.
  if (!collectorId_)
    collectorId_ = engine::Engine::Current().garbageCollectors.Connect([this] {
      // Reads env_ at call time, so one hook serves whichever state is held.
      if (env_) env_->CollectGarbage();
    });
}

void LuaComponent::Update() { Timer::Tick(static_cast<float>(engine::Engine::Current().time().deltaTime())); }

void LuaComponent::BindLua(engine::lua::State& lua) {
  engine::lua::Class<LuaComponent>(lua, "Kestrin.Runtime.LuaComponent").Base<KestrinComponent>();
}

}  // namespace kestrin::runtime
