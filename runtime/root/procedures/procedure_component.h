#pragma once
// The procedure component: the start-up procedures and their state machine.

#include "runtime/core/components/kestrin_component.h"

namespace kestrin::runtime {

class ProcedureComponent : public KestrinComponent {
  KESTRIN_OBJECT(ProcedureComponent, KestrinComponent)

 public:
  // Enters the first procedure. Until the procedures exist it runs the Lua entry script and
  // binds the Lua callbacks (LuaComponent::InitLuaLaunchings), as the login procedure will
  // on its first entry; a failure of the scripts is written to the engine's error log.
  void StartEntryProcedure();
  bool EntryProcedureStarted() const { return entryStarted_; }
  // True once the entry script failed to load or raised: the game cannot go on.
  bool EntryScriptFailed() const { return entryFailed_; }

  static void BindLua(engine::lua::State& lua);

 protected:
  // Builds every procedure and the state machine.
  void Start() override;

 private:
  bool entryStarted_ = false;
  bool entryFailed_ = false;
};

}  // namespace kestrin::runtime
