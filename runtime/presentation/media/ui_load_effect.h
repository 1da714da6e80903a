#pragma once
// A UI effect slot that templates carry: it binds a Lua companion of the class
// "UiLoadEffectLua" (made by the class-creation callback) that receives "effectID" and
// "isClip" and loads the effect. Bound when enabled with an effect id (unless
// initializeLoad is off) or on request; unbound only when destroyed.

#include <string>

#include "engine/core/component.h"
#include "engine/lua/fwd.h"
#include "engine/lua/value.h"

namespace kestrin::runtime {

class UiLoadEffect final : public engine::Behaviour {
  KESTRIN_OBJECT(UiLoadEffect, engine::Behaviour)

 public:
  static constexpr const char* LuaClassName = "UiLoadEffectLua";

  // Serialised.
  bool isClip = false;
  std::string effectID;
  bool initializeLoad = true;
  // Whether the Lua class is bound (also after a bind that found no class-creation callback).
  bool isLoadEffect = false;

  // Binds the Lua class now unless it is bound, whatever initializeLoad and effectID are.
  void StartLoadEffect();
  // The companion's instance table; invalid while unbound.
  const engine::lua::Table& luaTable() const { return luaTable_; }

  static void BindLua(engine::lua::State& lua);

 protected:
  void OnEnable() override;
  // Calls the companion's "OnDestroy" once and releases it.
  void OnDestroy() override;

 private:
  // The instance table gets "lua", "cs", "effectID" and "isClip", then the class; its
  // "Awake" runs at once. Without the class-creation callback: Fatal, no companion.
  void BindLuaCompanion();

  engine::lua::Table luaTable_;
  engine::lua::Function luaAwake_;
  engine::lua::Function luaOnDestroy_;
};

}  // namespace kestrin::runtime
