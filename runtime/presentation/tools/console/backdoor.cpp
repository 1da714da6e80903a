/*
 * Puts a debug entrance on screen and, behind it, a panel with a log tab and a profiler tab.
 * Backdoor::Init creates the entrance from a template; the entrance polls for error logs every
 * frame, flashes when there are some, and opens or closes the panel on a click. The panel switches
 * tabs, opens one further screen, or destroys itself, so the entrance holds it by reference and
 * looks it up again on each click. Button and tween callbacks capture references instead of bare
 * pointers and do nothing once their object is gone.
 */
#include "runtime/presentation/tools/console/backdoor.h"

#include <atomic>

#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/lua/lua.h"
#include "engine/tween/tween_shortcuts.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/presentation/tools/console/log_panel.h"
#include "runtime/presentation/tools/profiler/ui_runtime_profiler.h"
#include "runtime/presentation/ui/ui_component.h"

namespace kestrin::runtime {

namespace lua = engine::lua;

namespace {
// One flag for the whole process. It records that Init has run, not that an entrance exists: it is
// set before the template is loaded and stays set when there is none.
std::atomic<bool> g_entranceCreated{false};

void SetButtonColor(const engine::Ref<engine::Button>& button, engine::Color color) {
  if (!button) return;
  if (auto* image = button->GetComponent<engine::Image>()) image->color = color;
}
}  // namespace

// ---- Backdoor ----

void Backdoor::Init() {
  // The exchange returns the old value, so the first caller sees false and goes on while later or
  // simultaneous ones see true and leave.
  if (g_entranceCreated.exchange(true)) return;
  engine::Engine& e = engine::Engine::Current();
  // A game without the entrance template gets the log capture only.
  if (auto* entrance = e.resources().Load<engine::GameObject>(kEntrancePath)) e.world().Instantiate(*entrance);
}

bool Backdoor::IsCreated() { return g_entranceCreated; }
// Lets the next Init create an entrance again; one already in the world is not destroyed here.
void Backdoor::Reset() { g_entranceCreated = false; }

void Backdoor::BindLua(lua::State& lua) { lua::Class<Backdoor>(lua, "Backdoor").StaticMethod("Init", &Backdoor::Init); }

// ---- UIBackdoorEntrance ----

const engine::TypeInfo& UIBackdoorEntrance::StaticType() {
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<UIBackdoorEntrance>("UIBackdoorEntrance", [](engine::TypeBuilder<UIBackdoorEntrance>& t) {
        t.Field("panelTemplate", &UIBackdoorEntrance::panelTemplate)
            .Field("button", &UIBackdoorEntrance::button)
            .Field("canvasGroup", &UIBackdoorEntrance::canvasGroup)
            .Field("bg", &UIBackdoorEntrance::bg)
            .Field("defaultAlpha", &UIBackdoorEntrance::defaultAlpha)
            .Field("errorFlashDuration", &UIBackdoorEntrance::errorFlashDuration)
            .Field("errorFlashLoops", &UIBackdoorEntrance::errorFlashLoops);
      });
  return type;
}

void UIBackdoorEntrance::Awake() {
  if (canvasGroup) canvasGroup->alpha = defaultAlpha;
  engine::Ref<UIBackdoorEntrance> self(this);
  if (button)
    button->onClick.AddListener([self] {
      if (UIBackdoorEntrance* me = self.Get()) me->Toggle();
    });
}

void UIBackdoorEntrance::Update() {
  // Only the count matters here; the texts in errorBuffer_ are not read.
  if (EngineLogReceiver::GetErrorLogs(errorBuffer_) > 0) Flash();
}

void UIBackdoorEntrance::Flash() {
  // Without this, an error arriving during a flash would start new tweens from half-changed values
  // while the old ones still ran.
  ResetFlash();
  engine::TweenRunner& tweens = engine::Engine::Current().tweens();
  if (canvasGroup)
    engine::TweenFade(tweens, *canvasGroup, 1, errorFlashDuration)
        .SetLoops(errorFlashLoops, engine::LoopType::Yoyo)
        .SetId(kCanvasGroupTweenId);
  if (bg) {
    engine::Ref<UIBackdoorEntrance> self(this);
    // The final ResetFlash hangs on the colour tween, so it runs only when bg is set; it then ends
    // the alpha tween as well and puts both values back to rest.
    engine::TweenColor(tweens, *bg, {1, 0, 0, 1}, errorFlashDuration)
        .SetLoops(errorFlashLoops, engine::LoopType::Yoyo)
        .SetId(kColorTweenId)
        .OnComplete([self] {
          if (UIBackdoorEntrance* me = self.Get()) me->ResetFlash();
        });
  }
}

void UIBackdoorEntrance::ResetFlash() {
  engine::TweenRunner& tweens = engine::Engine::Current().tweens();
  // Both tweens are ended before the values are restored, since a live one would write over them.
  // They are found by id, so any other tween with the same id in this runner is meant as well.
  tweens.Kill(kCanvasGroupTweenId);
  tweens.Kill(kColorTweenId);
  if (canvasGroup) canvasGroup->alpha = defaultAlpha;
  if (bg) bg->color = {1, 1, 1, 1};
}

void UIBackdoorEntrance::Toggle() {
  // A panel closed by its own button no longer resolves here, so the next click opens a new one
  // instead of needing two.
  if (engine::GameObject* open = panel_.Get()) {
    gameObject()->world().Destroy(open);
    // Forgotten at once, so the next click opens a new panel whenever the destruction takes
    // effect.
    panel_.Reset();
    return;
  }
  if (!panelTemplate) {
    engine::EngineLog::Error("UIBackdoorEntrance: no panel template");
    return;
  }
  panel_ = gameObject()->world().Instantiate(*panelTemplate);
}

void UIBackdoorEntrance::BindLua(lua::State& lua) {
  lua::Class<UIBackdoorEntrance>(lua, "UIBackdoorEntrance").Base<engine::Behaviour>();
}

// ---- UIBackdoorPanel ----

const engine::TypeInfo& UIBackdoorPanel::StaticType() {
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<UIBackdoorPanel>("UIBackdoorPanel", [](engine::TypeBuilder<UIBackdoorPanel>& t) {
        t.Field("logPanel", &UIBackdoorPanel::logPanel)
            .Field("profilerPanel", &UIBackdoorPanel::profilerPanel)
            .Field("logButton", &UIBackdoorPanel::logButton)
            .Field("profilerButton", &UIBackdoorPanel::profilerButton)
            .Field("gmButton", &UIBackdoorPanel::gmButton)
            .Field("closeButton", &UIBackdoorPanel::closeButton);
      });
  return type;
}

void UIBackdoorPanel::Awake() {
  if (logPanel) logConsole_ = logPanel->GetComponent<UILogPanel>();
  if (profilerPanel) profiler_ = profilerPanel->GetComponent<UIRuntimeProfiler>();
  engine::Ref<UIBackdoorPanel> self(this);
  auto wire = [&](const engine::Ref<engine::Button>& button, std::function<void(UIBackdoorPanel&)> action) {
    // A template may leave out a button; its action is then simply not wired.
    if (!button) return;
    button->onClick.AddListener([self, action] {
      if (UIBackdoorPanel* me = self.Get()) action(*me);
    });
  };
  wire(logButton, [](UIBackdoorPanel& p) { p.SelectTab(kLogTab); });
  wire(profilerButton, [](UIBackdoorPanel& p) { p.SelectTab(kProfilerTab); });
  wire(gmButton, [](UIBackdoorPanel& p) { p.OpenGM(); });
  wire(closeButton, [](UIBackdoorPanel& p) { p.gameObject()->world().Destroy(p.gameObject()); });
  if (logPanel) logPanel->SetActive(false);
  if (profilerPanel) profilerPanel->SetActive(false);
  // Shows the log tab and colours the buttons through the normal path. currentTab_ must still
  // differ from kLogTab here, or the call would count as a second click and leave both panels
  // hidden.
  SelectTab(kLogTab);
}

void UIBackdoorPanel::SelectTab(const std::string& name) {
  // A click on the tab already open is passed to that tab's own OnEntranceClick and changes
  // neither panels nor colours.
  if (name == currentTab_) {
    if (name == kLogTab) {
      if (logConsole_) logConsole_->OnEntranceClick();
    } else if (name == kProfilerTab) {
      if (profiler_) profiler_->OnEntranceClick();
    }
    return;
  }
  currentTab_ = name;
  bool log = name == kLogTab;
  if (logPanel) logPanel->SetActive(log);
  // Any name other than kLogTab shows the profiler panel, including one passed in by a script.
  if (profilerPanel) profilerPanel->SetActive(!log);
  // Green marks the open tab, white the other.
  SetButtonColor(logButton, log ? engine::Color{0, 1, 0, 1} : engine::Color{1, 1, 1, 1});
  SetButtonColor(profilerButton, log ? engine::Color{1, 1, 1, 1} : engine::Color{0, 1, 0, 1});
}

void UIBackdoorPanel::OpenGM() {
  if (auto* ui = KestrinComponentsGroup::GetComponent<UIComponent>())
    ui->OpenUISync(UIType::AdMiniGameScreen, UILayerType::AdMiniGame, kGMPath, kGMName, false, 0);
  // The panel goes away whether or not a UIComponent was found to open the screen.
  gameObject()->world().Destroy(gameObject());
}

void UIBackdoorPanel::BindLua(lua::State& lua) {
  lua::Class<UIBackdoorPanel>(lua, "UIBackdoorPanel")
      .Base<engine::Behaviour>()
      .Method("SelectTab", &UIBackdoorPanel::SelectTab)
      .Params({"name"});
}

}  // namespace kestrin::runtime
