#include "runtime/root/root.h"

#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/io/preference_store.h"
#include "runtime/core/analytics/framework_events.h"
#include "runtime/core/components/dispatcher.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/components/launcher_component.h"
#include "runtime/core/events/event_component.h"
#include "runtime/core/log/log.h"
#include "runtime/core/persist/persist_component.h"
#include "runtime/lua/lua_component.h"
#include "runtime/presentation/localization/localization_component.h"
#include "runtime/presentation/scene/scene_component.h"
#include "runtime/presentation/sound/sound_component.h"
#include "runtime/presentation/spine/runtime_spine_group_component.h"
#include "runtime/presentation/touch/touch_component.h"
#include "runtime/presentation/ui/ui_component.h"
#include "runtime/resources/assets/asset_component.h"
#include "runtime/resources/config/config_component.h"
#include "runtime/resources/hotfix/hotfix_component.h"
#include "runtime/resources/network/doh/doh_manager.h"
#include "runtime/resources/network/host_resolver.h"
#include "runtime/resources/network/network_component.h"
#include "runtime/root/procedures/procedure_component.h"
#include "runtime/sdk/hub/sdk_component.h"

namespace kestrin::runtime {

const engine::TypeInfo& Root::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<Root>("Kestrin.Runtime.Root");
  return type;
}

void Root::ResetStatics() { s_ = detail::RootStatics{}; }

std::string Root::Version() { return Hotfix() ? Hotfix()->Version() : ""; }
std::string Root::AppVersion() { return Hotfix() ? Hotfix()->AppVersion() : ""; }
int Root::ResVersion() { return Hotfix() ? Hotfix()->ResVersion() : 0; }

void Root::Awake() {
  SetCultureInfo(engine::CultureInfo::Invariant());
  Dispatcher::Initialize();
  s_.instance = this;
  engine::Engine::Current().application().tweens().safeMode = true;
  Log::SetLogLevel(Log::LogLevel::Error);
}

void Root::SetCultureInfo(const engine::CultureInfo& culture) {
  try {
    engine::Cultures& cultures = engine::Engine::Current().application().cultures();
    if (!s_.nativeCultureTaken) {
      s_.nativeCulture = cultures.current;
      s_.nativeCultureTaken = true;
    }
    cultures.current = culture;
    cultures.defaultThreadCurrent = culture;
    cultures.defaultThreadCurrentUI = culture;
  } catch (const std::exception& e) {
    engine::EngineLog::Exception(e);
  }
}

void Root::Start() { StartRoutine(BootRoutine()); }

engine::Routine Root::BootRoutine() {
  s_.ui = KestrinComponentsGroup::GetComponent<UIComponent>();
  CreateSplashPanel();
  s_.launcher = KestrinComponentsGroup::GetComponent<LauncherComponent>();
  s_.asset = KestrinComponentsGroup::GetComponent<AssetComponent>();
  s_.lua = KestrinComponentsGroup::GetComponent<LuaComponent>();
  s_.network = KestrinComponentsGroup::GetComponent<NetworkComponent>();
  s_.event = KestrinComponentsGroup::GetComponent<EventComponent>();
  s_.persist = KestrinComponentsGroup::GetComponent<PersistComponent>();
  s_.hotfix = KestrinComponentsGroup::GetComponent<HotfixComponent>();
  s_.procedure = KestrinComponentsGroup::GetComponent<ProcedureComponent>();
  co_await engine::NextFrame();
  InitializeAfterStart().Detach();
}

engine::Task<> Root::InitializeAfterStart() {
  if (!Launcher()) throw std::runtime_error("Launcher Component 无效。");
  if (!Hotfix()) throw std::runtime_error("Hotfix Component 无效。");
  if (Launcher()->EditorResourceMode()) {
    Hotfix()->GroupManager().Init();
  } else {
    co_await Hotfix()->GetHotfixManager().ReadyLoadAbConfigs();
    if (!Asset()) throw std::runtime_error("Asset Component 无效。");
    Asset()->LoadManifest();
  }
  s_.config = KestrinComponentsGroup::GetComponent<ConfigComponent>();
  if (!Config()) throw std::runtime_error("Config Component 无效。");
  Config()->LoadConfigs();
  // The resolver takes its endpoints from the configuration, so it is installed once the
  // configuration is read and before the launch procedure starts the network.
  HostResolver::SetInstance(std::make_shared<DoHManager>(
      DoHSettings::FromConfig(Config(), engine::Engine::Current().options().caBundle.string())));
  s_.localization = KestrinComponentsGroup::GetComponent<LocalizationComponent>();
  s_.sdk = KestrinComponentsGroup::GetComponent<SDKComponent>();
  s_.touch = KestrinComponentsGroup::GetComponent<TouchComponent>();
  s_.scene = KestrinComponentsGroup::GetComponent<SceneComponent>();
  s_.sound = KestrinComponentsGroup::GetComponent<SoundComponent>();
  s_.spineGroup = KestrinComponentsGroup::GetComponent<RuntimeSpineGroupComponent>();
  if (!Procedure()) throw std::runtime_error("Procedure Component 无效。");
  Procedure()->StartEntryProcedure();
}

void Root::CreateSplashPanel() {
  engine::Engine& engine = engine::Engine::Current();
  engine::GameObject* splash = engine.resources().Load<engine::GameObject>("Splash/UISplash");
  engine::Canvas* third = UI() ? UI()->m_ScreenUICanvas3.Get() : nullptr;
  engine::GameObject* canvas = third ? third->gameObject() : nullptr;
  // A build without its splash still boots: the rest of start-up does not depend on it.
  if (!splash) {
    engine::EngineLog::Error("The built-in template \"Splash/UISplash\" was not found.");
    return;
  }
  if (!canvas) {
    engine::EngineLog::Error("The UI component has no third screen canvas for the splash panel.");
    return;
  }
  s_.splash = engine.world().Instantiate(*splash, canvas);
}

void Root::DestroySplashPanel() {
  if (engine::GameObject* splash = UiSplash()) splash->world().Destroy(splash);
}

engine::RoutineHandle Root::StartRoutine(engine::Routine routine) {
  Root* root = Instance();
  if (!root) throw std::logic_error("the root behaviour does not exist");
  return root->engine::Behaviour::StartRoutine(std::move(routine));
}

void Root::StopRoutine(const engine::RoutineHandle& handle) {
  if (Root* root = Instance()) root->engine::Behaviour::StopRoutine(handle);
}

void Root::TrackGameLaunchEvent(bool isStart) {
  double now = engine::Engine::Current().time().unscaledTime();
  if (isStart) {
    if (s_.launchStartTracked) return;
    s_.launchStartTracked = true;
    s_.launchStartTime = now;
    TrackFrameworkEvent("Game_Launch_Start");
  } else {
    if (s_.launchFinishTracked) return;
    s_.launchFinishTracked = true;
    TrackFrameworkEvent("Game_Launch_Finish", {{"time", static_cast<float>(now - s_.launchStartTime)}});
  }
}

void Root::Shutdown() {
  s_.quitting = true;
  Log::Info("游戏退出!");
  TrackFrameworkEvent("Game_Exit");
  engine::Engine& engine = engine::Engine::Current();
  engine.preferences().Save();
  engine.application().Exit(0);
}

}  // namespace kestrin::runtime
