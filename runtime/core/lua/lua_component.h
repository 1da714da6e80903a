#pragma once
// Owner of the Lua environment and of the Lua callbacks the framework calls.

#include <memory>

#include "engine/lua/lua.h"
#include "runtime/core/root/kestrin_component.h"

namespace kestrin::runtime {

class LuaComponent : public KestrinComponent {
  KESTRIN_OBJECT(LuaComponent, KestrinComponent)

 public:
  LuaComponent();
  ~LuaComponent() override;

  // The Lua environment; null until it is made.
  engine::lua::State* Env() const { return env_.get(); }
  // Makes the environment with the framework's Lua surface bound.
  void CreateEnvironment();

  // Callbacks bound from the Lua globals after the entry script runs; invalid until then.
  engine::lua::Function LuaApplicationPauseFromCSEventDelegate;    // "__ON_APPLICATION_PAUSE"
  engine::lua::Function LuaApplicationQuitFromCSEventDelegate;     // "__ON_APPLICATION_QUIT"
  engine::lua::Function LuaTGAInitFromCSEventDelegate;             // "__ON_SDK_TGA_INIT"
  engine::lua::Function LuaAFConversionDatasFromCSEventDelegate;   // "__ON_SDK_AF_CONVERSION_DATAS"
  engine::lua::Function LuaAFDeepLinkDatasFromCSEventDelegate;     // "__ON_SDK_AF_DEEPLINK_DATAS"

  static void BindLua(engine::lua::State& lua);

 protected:
  // Advances the timers once per frame.
  void Update() override;

 private:
  std::unique_ptr<engine::lua::State> env_;
  int collectorId_ = 0;
};

}  // namespace kestrin::runtime
