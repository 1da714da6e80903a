#pragma once
// The behaviour on the one boot object. It boots the framework in three stages and then
// serves as the static locator of the framework components:
//   creation     every component registers itself; the root sets the culture, the
//                dispatcher, the tween safe mode and the log level;
//   first frame  UI and the eight core components are fetched and the splash is shown;
//   second stage one frame later: bundle configurations, manifest and configuration are
//                loaded, the remaining components fetched, the entry procedure started.

#include <string>

#include "engine/core/component.h"
#include "engine/core/culture.h"
#include "engine/core/routine.h"
#include "engine/core/task.h"
#include "engine/lua/fwd.h"

namespace kestrin::runtime {

class LauncherComponent;
class AssetComponent;
class LuaComponent;
class NetworkComponent;
class EventComponent;
class ConfigComponent;
class PersistComponent;
class LocalizationComponent;
class UIComponent;
class HotfixComponent;
class SDKComponent;
class ProcedureComponent;
class TouchComponent;
class SceneComponent;
class SoundComponent;
class RuntimeSpineGroupComponent;

class Root;

namespace detail {
struct RootStatics {
  engine::Ref<LauncherComponent> launcher;
  engine::Ref<AssetComponent> asset;
  engine::Ref<LuaComponent> lua;
  engine::Ref<NetworkComponent> network;
  engine::Ref<EventComponent> event;
  engine::Ref<ConfigComponent> config;
  engine::Ref<PersistComponent> persist;
  engine::Ref<LocalizationComponent> localization;
  engine::Ref<UIComponent> ui;
  engine::Ref<HotfixComponent> hotfix;
  engine::Ref<SDKComponent> sdk;
  engine::Ref<ProcedureComponent> procedure;
  engine::Ref<TouchComponent> touch;
  engine::Ref<SceneComponent> scene;
  engine::Ref<SoundComponent> sound;
  engine::Ref<RuntimeSpineGroupComponent> spineGroup;
  bool quitting = false;
  engine::Ref<Root> instance;
  engine::Ref<engine::GameObject> splash;
  engine::CultureInfo nativeCulture;
  bool nativeCultureTaken = false;
  double launchStartTime = 0;
  bool launchStartTracked = false;
  bool launchFinishTracked = false;
};
}  // namespace detail

class Root : public engine::Behaviour {
  KESTRIN_OBJECT(Root, engine::Behaviour)

 public:
  static constexpr int KestrinSceneID = 0;

  // The sixteen framework components; null until start-up has fetched them.
  static LauncherComponent* Launcher() { return s_.launcher.Get(); }
  static AssetComponent* Asset() { return s_.asset.Get(); }
  static LuaComponent* Lua() { return s_.lua.Get(); }
  static NetworkComponent* Network() { return s_.network.Get(); }
  static EventComponent* Event() { return s_.event.Get(); }
  static ConfigComponent* Config() { return s_.config.Get(); }
  static PersistComponent* Persist() { return s_.persist.Get(); }
  static LocalizationComponent* Localization() { return s_.localization.Get(); }
  static UIComponent* UI() { return s_.ui.Get(); }
  static HotfixComponent* Hotfix() { return s_.hotfix.Get(); }
  static SDKComponent* SDK() { return s_.sdk.Get(); }
  static ProcedureComponent* Procedure() { return s_.procedure.Get(); }
  static TouchComponent* Touch() { return s_.touch.Get(); }
  static SceneComponent* Scene() { return s_.scene.Get(); }
  static SoundComponent* Sound() { return s_.sound.Get(); }
  static RuntimeSpineGroupComponent* SpineGroup() { return s_.spineGroup.Get(); }

  static bool Quiting() { return s_.quitting; }
  static Root* Instance() { return s_.instance.Get(); }
  static engine::GameObject* UiSplash() { return s_.splash.Get(); }
  static const engine::CultureInfo& NativeCurrentCulture() { return s_.nativeCulture; }
  // Unscaled seconds since start-up at which "Game_Launch_Start" was sent (0 before), and
  // whether each launch event has been sent in this run.
  static double LaunchStartTime() { return s_.launchStartTime; }
  static bool LaunchStartTracked() { return s_.launchStartTracked; }
  static bool LaunchFinishTracked() { return s_.launchFinishTracked; }
  // The versions of the local bundle configuration ("" and 0 before it exists).
  static std::string Version();
  static std::string AppVersion();
  static int ResVersion();

  // Sets the current culture and the defaults of new threads.
  void SetCultureInfo(const engine::CultureInfo& culture);
  // Instantiates the built-in template "Splash/UISplash" under the UI's third screen canvas.
  static void CreateSplashPanel();
  static void DestroySplashPanel();
  // Runs a routine on the root behaviour, for code without a behaviour of its own.
  // Throws std::logic_error before the root exists.
  static engine::RoutineHandle StartRoutine(engine::Routine routine);
  // Stops the routine that `handle` names; nothing when it has ended or there is no root.
  // There is no form that takes the routine itself: StartRoutine takes the routine over,
  // so the caller keeps nothing to name it by but the handle (in Lua too, where one
  // function may run as several routines at once).
  static void StopRoutine(const engine::RoutineHandle& handle);
  // "Game_Launch_Start" (true) or "Game_Launch_Finish" (false), each once per run.
  static void TrackGameLaunchEvent(bool isStart);
  // Sends "Game_Exit", flushes the preference store and ends the process with status 0.
  static void Shutdown();

  // Forgets every static, for a fresh boot in the same process (tests).
  static void ResetStatics();

  static void BindLua(engine::lua::State& lua);

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine BootRoutine();
  engine::Task<> InitializeAfterStart();

  static inline detail::RootStatics s_;
};

}  // namespace kestrin::runtime
