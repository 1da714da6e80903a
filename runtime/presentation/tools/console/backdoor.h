#pragma once
// The testers' debug entrance: a floating button, outside the UI manager, that pulses red
// when errors are logged and opens the debug panel with its two tabs (log console and
// runtime profiler) and a button to the game's GM screen.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/lua/fwd.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widgets.h"
#include "runtime/presentation/tools/console/engine_log_receiver.h"

namespace kestrin::runtime {

class UILogPanel;
class UIRuntimeProfiler;

struct Backdoor {
  static constexpr const char* kEntrancePath = "backdoor/prefabs/UIBackdoorEntrance";
  // Once per run: instantiates the built-in entrance template (no parent) when it exists.
  static void Init();
  static bool IsCreated();
  // Forgets the entrance, so that a new run (a test) may create it again.
  static void Reset();
  static void BindLua(engine::lua::State& lua);
};

class UIBackdoorEntrance final : public engine::Behaviour {
  KESTRIN_OBJECT(UIBackdoorEntrance, engine::Behaviour)

 public:
  static constexpr const char* kCanvasGroupTweenId = "uibackdoorentrance_canvasgroup";
  static constexpr const char* kColorTweenId = "uibackdoorentrance_color";

  engine::Ref<engine::GameObject> panelTemplate;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::Image> bg;
  float defaultAlpha = 0.5f;
  float errorFlashDuration = 1;
  int errorFlashLoops = 10;

  // Opens the panel, or closes the open one.
  void Toggle();
  engine::GameObject* panel() const { return panel_.Get(); }

  static void BindLua(engine::lua::State& lua);

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Flash();
  void ResetFlash();

  engine::Ref<engine::GameObject> panel_;
  std::vector<EngineLogReceiver::LogEntry> errorBuffer_;
};

class UIBackdoorPanel final : public engine::Behaviour {
  KESTRIN_OBJECT(UIBackdoorPanel, engine::Behaviour)

 public:
  static constexpr const char* kLogTab = "log";
  static constexpr const char* kProfilerTab = "Profiler";
  static constexpr const char* kGMPath = "Assets/Game/UIs/Home1/Prefabs/ModalUIs/UIGM";
  static constexpr const char* kGMName = "UIGM";

  engine::Ref<engine::GameObject> logPanel, profilerPanel;
  engine::Ref<engine::Button> logButton, profilerButton, gmButton, closeButton;

  // Selecting the current tab again toggles its button row instead.
  void SelectTab(const std::string& name);
  const std::string& currentTab() const { return currentTab_; }

  static void BindLua(engine::lua::State& lua);

 protected:
  void Awake() override;

 private:
  void OpenGM();

  engine::Ref<UILogPanel> logConsole_;
  engine::Ref<UIRuntimeProfiler> profiler_;
  std::string currentTab_;
};

}  // namespace kestrin::runtime
