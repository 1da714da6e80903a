#pragma once
// The procedure component: it builds every procedure from the type names set in the boot
// scene, starts the entry procedure when the root's second boot stage asks for it,
// updates the procedure machine each frame, keeps one line per switch and offers the
// procedures and the scripts the loading screen.
//
//   { "type": "Kestrin.Runtime.ProcedureComponent",
//     "fields": { "m_ProcedureTypeNames": ["Kestrin.Runtime.ProcedureLogin", "Kestrin.Runtime.ProcedurePlaying"],
//                 "m_EntryProcedureTypeName": "Kestrin.Runtime.ProcedureLogin" } }

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "runtime/core/components/kestrin_component.h"
#include "runtime/presentation/ui/panels/ui_loading_behaviour.h"

namespace kestrin::runtime {

class ProcedureState;
class ProcedureStateMachine;

// A procedure entered: the first one, or the one a switch went to.
struct ProcedureSwitch {
  std::string entered;  // its full type name
  std::string left;     // the full type name of the procedure left; empty for the first
  float leftTime = 0;   // seconds of game time the left one had been current
};

class ProcedureComponent : public KestrinComponent {
  KESTRIN_OBJECT(ProcedureComponent, KestrinComponent)

 public:
  static constexpr const char* UILoadingAbPath = "Assets/Framework/Prefabs";
  static constexpr const char* UILoadingAssetName = "UILoading";
  // The procedures that are bound to Lua scripts, for the scripts; the framework does not
  // read it.
  static const std::vector<std::string>& LuaScriptWhiteNameList();

  ProcedureComponent();
  ~ProcedureComponent() override;

  // Starts the procedure named by m_EntryProcedureTypeName; called once by the root's
  // second boot stage. Raises as StartProcedure (no machine: the first frame logged why).
  void StartEntryProcedure();
  // Whether the entry procedure has been entered (also when its entry then failed).
  bool EntryProcedureStarted() const { return entryStarted_; }
  // True once the entry script failed to load or raised: the game cannot go on.
  bool EntryScriptFailed() const { return entryFailed_; }
  // Called by the procedure that runs the entry script when loading or running it raised.
  void NoteEntryScriptFailed() { entryFailed_ = true; }

  // Without a machine these raise KestrinException "必须先初始化 ProcedureStateMachine。";
  // else they are the machine's Start, HasState and GetState.
  void StartProcedure(const engine::TypeInfo* procedureType);
  bool HasProcedure(const engine::TypeInfo* procedureType) const;
  ProcedureState* GetProcedure(const engine::TypeInfo* procedureType) const;
  // Without a machine these raise "必须先初始化 procedure 状态机。". Null before the start.
  ProcedureState* CurrentProcedure() const;
  float CurrentProcedureTime() const;
  // Null before the first frame, and when the procedures could not be built.
  ProcedureStateMachine* StateMachine() const { return m_ProcedureStateMachine.get(); }

  // Appends "<procedureTypeName>\t（<time, two decimals>秒）".
  void RecordRuntimeProcedureInfos(const std::string& procedureTypeName, float time);
  // One line per switch, in order; the list only grows.
  const std::vector<std::string>& RuntimeProcedureRecordInfos() const { return m_RuntimeProcedureRecordInfos; }

  // ---- the loading screen, one kept and reused ----

  // Opens the loading screen ("Assets/Framework/Prefabs"/"UILoading", a Screen on the third
  // layer, not modal) unless it is open, and sends "Loading" when it opens; then resets
  // its progress when asked and adds `onAnimFinish` to the callbacks of its opening
  // animation. A screen that does not open, or carries no UILoadingBehaviour: Error
  // "ProcedureComponent.ShowUILoading UILoading 无效。", no "Loading", and `onAnimFinish`
  // runs at once, so that nobody waits for it.
  void ShowUILoading(bool resetProgress, UILoadingBehaviour::AnimFinishCallback onAnimFinish = nullptr);
  // Closes the screen (its own fade); it counts as shown until its object is destroyed.
  void HideUILoading();
  void UpdateUILoadingProgress(float progress, const std::string& desc, bool animated);
  bool IsShowLoading() const { return UILoading() != nullptr; }
  void ResetLoadingProgress();
  // Null before the first ShowUILoading and once the screen is destroyed.
  UILoadingBehaviour* UILoading() const { return m_UILoading.Get(); }

  // Told each time a procedure is entered, after the leave of the one before and before
  // the new one's own entry work.
  engine::Signal<const ProcedureSwitch&> procedureEntered;

  // Serialised: the full type names of every procedure to build, and of the entry one.
  std::vector<std::string> m_ProcedureTypeNames;
  std::string m_EntryProcedureTypeName;

  static void BindLua(engine::lua::State& lua);

 protected:
  // Builds every procedure and the machine. An unknown or unbuildable type, or no entry
  // among them, is logged and leaves no machine.
  void Start() override;
  void Update() override;
  // The current procedure leaves (shut down) and every procedure is destroyed.
  void OnDestroy() override;

 private:
  std::shared_ptr<ProcedureStateMachine> m_ProcedureStateMachine;
  ProcedureState* m_EntranceProcedure = nullptr;
  std::vector<std::string> m_RuntimeProcedureRecordInfos;
  engine::Ref<UILoadingBehaviour> m_UILoading;
  bool entryStarted_ = false;
  bool entryFailed_ = false;
};

}  // namespace kestrin::runtime
