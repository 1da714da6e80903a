/*
 * Makes the framework known to the engine and to Lua, and is the one place where lower layers are
 * given functions from the layers above them. RegisterRuntimeTypes fills the global type registry,
 * then installs hooks, one of which hands BindRuntime to the Lua host. BindRuntime is therefore
 * not called here but runs later, against the Lua state it is given. The two lists are separate
 * and differ on purpose of use: a class may be an object type, a Lua class or both, so a new class
 * needs a line in each list that applies to it.
 */
#include "runtime/root/runtime_registry.h"

#include "engine/core/engine_types.h"
#include "engine/lua/engine_bindings.h"
#include "engine/lua/lua.h"
#include "runtime/core/components/aes_passward.h"
#include "runtime/core/components/constants.h"
#include "runtime/core/components/dispatcher.h"
#include "runtime/core/components/kestrin_component.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/components/launcher_component.h"
#include "runtime/core/crypto/byte_helper.h"
#include "runtime/core/crypto/cipher_helper.h"
#include "runtime/core/crypto/converter.h"
#include "runtime/core/crypto/encryption.h"
#include "runtime/core/crypto/md5_helper.h"
#include "runtime/core/definitions/definitions.h"
#include "runtime/core/events/event_cmd.h"
#include "runtime/core/events/event_component.h"
#include "runtime/core/events/event_manager.h"
#include "runtime/core/events/event_params.h"
#include "runtime/core/log/log.h"
#include "runtime/core/log/txt.h"
#include "runtime/core/persist/persist_component.h"
#include "runtime/core/time/date_time.h"
#include "runtime/core/time/id_generater.h"
#include "runtime/core/time/local_time.h"
#include "runtime/core/time/time_helper.h"
#include "runtime/core/time/timer.h"
#include "runtime/core/types/assembly.h"
#include "runtime/lua/lua_behaviour.h"
#include "runtime/lua/lua_binding_tools.h"
#include "runtime/lua/lua_component.h"
#include "runtime/lua/lua_injection.h"
#include "runtime/lua/ui_info.h"
#include "runtime/lua/ui_types.h"
#include "runtime/presentation/debug/fps.h"
#include "runtime/presentation/extensions/engine_object_extensions.h"
#include "runtime/presentation/extensions/kestrin_engine_extensions.h"
#include "runtime/presentation/localization/localization_component.h"
#include "runtime/presentation/localization/localization_manager.h"
#include "runtime/presentation/scene/overlay_ui_scene_camera_actor_2d.h"
#include "runtime/presentation/scene/scene_component.h"
#include "runtime/presentation/sound/sound_component.h"
#include "runtime/presentation/spine/anim_event_listener.h"
#include "runtime/presentation/spine/animtion_sprite_sync_component.h"
#include "runtime/presentation/spine/runtime_spine_group_component.h"
#include "runtime/presentation/tools/console/developer_tester_tools.h"
#include "runtime/presentation/spine/spine_shell.h"
#include "runtime/presentation/touch/touch_component.h"
#include "runtime/presentation/touch/touch_target.h"
#include "runtime/presentation/ui/panels/ui_app_download_behaviour.h"
#include "runtime/presentation/ui/panels/ui_float_words_behaviour.h"
#include "runtime/presentation/ui/panels/ui_hotfix_behaviour.h"
#include "runtime/presentation/ui/panels/ui_loading_behaviour.h"
#include "runtime/presentation/ui/panels/ui_loading_feed_back_tips.h"
#include "runtime/presentation/ui/panels/ui_splash_behaviour.h"
#include "runtime/presentation/ui/panels/ui_waiting_behaviour.h"
#include "runtime/presentation/ui/qz_graphic_raycaster.h"
#include "runtime/presentation/ui/ui_component.h"
#include "runtime/presentation/visibility/particle_visible_controller.h"
#include "runtime/presentation/visibility/renderer_group.h"
#include "runtime/presentation/visibility/visible_trigger.h"
#include "runtime/presentation/widgets/widget_types.h"
#include "runtime/resources/assets/asset_component.h"
#include "runtime/resources/assets/prefab_instance_go_behaviour.h"
#include "runtime/resources/bundles/asset_bundle_config.h"
#include "runtime/resources/bundles/asset_bundle_name_util.h"
#include "runtime/resources/config/config_component.h"
#include "runtime/resources/hotfix/bundle_group_downloader.h"
#include "runtime/resources/hotfix/hotfix_component.h"
#include "runtime/resources/hotfix/hotfix_downloader.h"
#include "runtime/resources/network/http_data.h"
#include "runtime/resources/network/http_request.h"
#include "runtime/resources/network/network_component.h"
#include "runtime/resources/network/network_helper.h"
#include "runtime/resources/paths/path.h"
#include "runtime/resources/server_config/server_config.h"
#include "runtime/resources/server_config/server_config_manager.h"
#include "runtime/root/procedures/procedure_bundle_download.h"
#include "runtime/root/procedures/procedure_component.h"
#include "runtime/root/procedures/procedure_hotfix.h"
#include "runtime/root/procedures/procedure_launch.h"
#include "runtime/root/procedures/procedure_login.h"
#include "runtime/root/procedures/procedure_playing.h"
#include "runtime/root/procedures/procedure_preload.h"
#include "runtime/root/procedures/procedure_splash.h"
#include "runtime/root/procedures/procedure_state.h"
#include "runtime/root/procedures/procedure_state_machine.h"
#include "runtime/root/root.h"
#include "runtime/root/routine_helper.h"
#include "runtime/sdk/ads/max_helper.h"
#include "runtime/sdk/ads/topon_helper.h"
#include "runtime/sdk/analytics/tga_helper.h"
#include "runtime/sdk/attribution/af_helper.h"
#include "runtime/sdk/attribution/af_replay.h"
#include "runtime/sdk/consent/att_helper.h"
#include "runtime/sdk/consent/cmp_helper.h"
#include "runtime/sdk/firebase/firebase_helper.h"
#include "runtime/sdk/hub/sdk_component.h"
#include "runtime/sdk/mail/app_review_helper.h"
#include "runtime/sdk/mail/mail_helper.h"
#include "runtime/sdk/offerwall/tapjoy_helper.h"
#include "runtime/sdk/signin/apple_helper.h"
#include "runtime/sdk/signin/fb_helper.h"
#include "runtime/sdk/signin/tap_helper.h"

namespace kestrin::runtime {

// Works in three steps: engine types, framework types, then the hooks between layers. The hooks
// are plain static setters, so nothing in this function needs a component instance or a Lua state
// to exist yet.
void RegisterRuntimeTypes() {
  // Engine types go in before the framework's, in keeping with the bases-first order of the list
  // below.
  engine::RegisterEngineTypes();
  engine::TypeRegistry& registry = engine::TypeRegistry::Global();
  // The list holds addresses, so each StaticType must return a reference to an object that
  // outlives the loop; MAXHelper, for one, returns a function-local static. Classes with only
  // static helpers, such as RoutineHelper, have no entry here and appear in BindRuntime alone.
  for (const engine::TypeInfo* type : {
           // core
           &Root::StaticType(),
           &KestrinComponent::StaticType(),
           &LauncherComponent::StaticType(),
           &Dispatcher::StaticType(),
           &AesPassward::StaticType(),
           &LuaComponent::StaticType(),
           &LuaBehaviour::StaticType(),
           &EventComponent::StaticType(),
           &ConfigComponent::StaticType(),
           &PersistComponent::StaticType(),
           &ProcedureComponent::StaticType(),
           &ProcedureState::StaticType(),
           &ProcedureLaunch::StaticType(),
           &ProcedureSplash::StaticType(),
           &ProcedureHotfix::StaticType(),
           &ProcedureLogin::StaticType(),
           &ProcedurePreload::StaticType(),
           &ProcedureBundleDownload::StaticType(),
           &ProcedurePlaying::StaticType(),
           // resources
           &AssetComponent::StaticType(),
           &PrefabInstanceGOBehaviour::StaticType(),
           &HotfixComponent::StaticType(),
           &HotfixDownloader::StaticType(),
           &BundleGroupDownloader::StaticType(),
           &NetworkComponent::StaticType(),
           // presentation
           &UIComponent::StaticType(),
           &QZGraphicRaycaster::StaticType(),
           &UIWaitingBehaviour::StaticType(),
           &UILoadingBehaviour::StaticType(),
           &UILoadingFeedBackTips::StaticType(),
           &UIFloatWordsBehaviour::StaticType(),
           &UIHotfixBehaviour::StaticType(),
           &UIAppDownloadBehaviour::StaticType(),
           &UISplashBehaviour::StaticType(),
           &LocalizationComponent::StaticType(),
           &TouchComponent::StaticType(),
           &Gestures2D::StaticType(),
           &Gestures3D::StaticType(),
           &TouchTarget::StaticType(),
           &TouchOverlayUI::StaticType(),
           &SceneComponent::StaticType(),
           &SceneCameraActor2D::StaticType(),
           &OverlayUISceneCameraActor2D::StaticType(),
           &SceneCameraEditor::StaticType(),
           &SoundComponent::StaticType(),
           &VisibleTrigger::StaticType(),
           &RendererGroup::StaticType(),
           &ParticleVisibleController::StaticType(),
           &SoundGroup::StaticType(),
           &SoundSource::StaticType(),
           &RuntimeSpineGroupComponent::StaticType(),
           &SpineShell::StaticType(),
           &FPS::StaticType(),
           &TestAllAPIs::StaticType(),
           &AnimEventListener::StaticType(),
           &AnimtionSpriteSyncComponent::StaticType(),
           // outside-SDK bridges
           &SDKComponent::StaticType(),
           &TGAHelper::StaticType(),
           &AFHelper::StaticType(),
           &FirebaseHelper::StaticType(),
           &FBHelper::StaticType(),
           &MAXHelper::StaticType(),
           &TopOnHelper::StaticType(),
           &AppleHelper::StaticType(),
           &TapJoyHelper::StaticType(),
           &CMPHelper::StaticType(),
           &ATTHelper::StaticType(),
           &AppReviewHelper::StaticType(),
           &TapHelper::StaticType(),
       })
    registry.Add(*type);
  // The widget types are added by their own function, to the same registry, so a new widget
  // belongs there and not in the list above.
  RegisterWidgetTypes(registry);
  // The factory makes a new DeveloperTesterTools on each call. Passing it in keeps the server
  // configuration code under resources from having to include the console tools under
  // presentation.
  ServerConfigManager::SetTesterToolsFactory([] { return std::make_shared<DeveloperTesterTools>(); });
  // The Lua host and the framework's events reach the layers above through these.
  LuaComponent::AddEnvironmentBinder(&BindRuntime);
  // A free function from the attribution code is handed down here, so the Lua host can trigger the
  // replay without naming an SDK class.
  LuaComponent::SetAttributionReplay(&ReplayAttributionOnLuaBinding);
  // The tips panel gets its mail function as a pointer, which keeps the presentation code
  // independent of the SDK bridge that sends the mail.
  UILoadingFeedBackTips::SetFeedBackMailer(&MailHelper::SendFeedBackMail);
  // The dialog is a presentation panel and the hotfix code sits below it under resources, so the
  // way to open it is passed in as a function.
  HotfixManager::SetErrorDialogOpener(&UIHotfixBehaviour::OpenErrorDialog);
}

// Keeps no state of its own: everything goes into the `lua` passed in, so each further environment
// needs its own full run. Order matters, because a binding that names a base class, as MAXHelper
// does with KestrinComponent, relies on that base having been bound earlier.
void BindRuntime(engine::lua::State& lua) {
  // The engine's classes come first because framework bindings build on them; RoutineHelper's
  // Wait, for example, turns a Lua value into an engine wait object.
  engine::lua::BindEngine(lua);
  // core
  Log::BindLua(lua);
  Txt::BindLua(lua);
  Definitions::BindLua(lua);
  Assembly::BindLua(lua);
  Constants::BindLua(lua);
  AesPassward::BindLua(lua);
  CipherHelper::BindLua(lua);
  Encryption::BindLua(lua);
  Converter::BindLua(lua);
  MD5Helper::BindLua(lua);
  ByteHelper::BindLua(lua);
  // Has to stay ahead of the component classes below: MAXHelper's binding, for one, declares
  // KestrinComponent as its base.
  KestrinComponent::BindLua(lua);
  KestrinComponentsGroup::BindLua(lua);
  LauncherComponent::BindLua(lua);
  Dispatcher::BindLua(lua);
  // Gives scripts the one-shot wait, whose routine is started through Root.
  RoutineHelper::BindLua(lua);
  // LuaComponent is on both sides of this call: it holds BindRuntime as an environment binder, and
  // is itself one of the classes bound by it.
  LuaComponent::BindLua(lua);
  LuaInjection::BindLua(lua);
  LuaBehaviour::BindLua(lua);
  LuaBindingTools::BindLua(lua);
  // A free function in place of a class's BindLua; BindUITypes and BindWidgetTypes below follow
  // the same form.
  BindEventCmd(lua);
  EventParams::BindLua(lua);
  EventManager::BindLua(lua);
  EventComponent::BindLua(lua);
  ServerConfig::BindLua(lua);
  ServerConfigManager::BindLua(lua);
  ConfigComponent::BindLua(lua);
  FileFragmentItemGroup::BindLua(lua);
  FileFragmentManager::BindLua(lua);
  PlayerPrefsManager::BindLua(lua);
  PersistComponent::BindLua(lua);
  // Of the procedures registered as object types, the base state, ProcedurePreload and
  // ProcedureBundleDownload are bound here. ProcedureLaunch, ProcedureSplash, ProcedureHotfix,
  // ProcedureLogin and ProcedurePlaying have no line of their own in this list.
  ProcedureStateMachine::BindLua(lua);
  ProcedureState::BindLua(lua);
  ProcedurePreload::BindLua(lua);
  ProcedureBundleDownload::BindLua(lua);
  ProcedureComponent::BindLua(lua);
  Timer::BindLua(lua);
  TimeHelper::BindLua(lua);
  IdGenerater::BindLua(lua);
  DateTime::BindLua(lua);
  LocalTime::BindLua(lua);
  Path::BindLua(lua);
  // resources
  AssetBundleNameUtil::BindLua(lua);
  AssetBundleConfig::BindLua(lua);
  AssetComponent::BindLua(lua);
  PrefabInstanceGOBehaviour::BindLua(lua);
  // HotfixDownloader and BundleGroupDownloader are registered as object types above, but only
  // HotfixComponent is named here.
  HotfixComponent::BindLua(lua);
  HttpData::BindLua(lua);
  IHttpRequest::BindLua(lua);
  NetworkHelper::BindLua(lua);
  NetworkComponent::BindLua(lua);
  // presentation
  BindUITypes(lua);
  // Counterpart of RegisterWidgetTypes: a widget that scripts use has to be covered by both
  // functions.
  BindWidgetTypes(lua);
  UIInfo::BindLua(lua);
  QZGraphicRaycaster::BindLua(lua);
  UIWaitingBehaviour::BindLua(lua);
  UILoadingBehaviour::BindLua(lua);
  UILoadingFeedBackTips::BindLua(lua);
  UIFloatWordsBehaviour::BindLua(lua);
  UIHotfixBehaviour::BindLua(lua);
  UIAppDownloadBehaviour::BindLua(lua);
  UISplashBehaviour::BindLua(lua);
  // The panels are bound before the component, so their classes are already known when UIComponent
  // is bound.
  UIComponent::BindLua(lua);
  LocalizationManager::BindLua(lua);
  LocalizationComponent::BindLua(lua);
  TouchComponent::BindLua(lua);
  Gestures2D::BindLua(lua);
  Gestures3D::BindLua(lua);
  TouchTarget::BindLua(lua);
  TouchOverlayUI::BindLua(lua);
  SceneComponent::BindLua(lua);
  OverlayUISceneCameraActor2D::BindLua(lua);
  SoundComponent::BindLua(lua);
  KestrinEngineExtensions::BindLua(lua);
  EngineObjectExtensions::BindLua(lua);
  FPS::BindLua(lua);
  VisibleTrigger::BindLua(lua);
  RendererGroup::BindLua(lua);
  ParticleVisibleController::BindLua(lua);
  RuntimeSpineGroupComponent::BindLua(lua);
  SpineShell::BindLua(lua);
  AnimEventListener::BindLua(lua);
  AnimtionSpriteSyncComponent::BindLua(lua);
  // outside-SDK bridges
  TGAHelper::BindLua(lua);
  AFHelper::BindLua(lua);
  FirebaseHelper::BindLua(lua);
  FBHelper::BindLua(lua);
  // Relies on KestrinComponent having been bound in the core group, since it names that class as
  // its base.
  MAXHelper::BindLua(lua);
  TopOnHelper::BindLua(lua);
  AppleHelper::BindLua(lua);
  TapJoyHelper::BindLua(lua);
  CMPHelper::BindLua(lua);
  ATTHelper::BindLua(lua);
  AppReviewHelper::BindLua(lua);
  TapHelper::BindLua(lua);
  // Bound for scripts without being an object type: MailHelper has no entry in the registry list,
  // and the feedback panel reaches it through a function pointer.
  MailHelper::BindLua(lua);
  // The hub follows the helpers it hands out, such as TGAHelper and AFHelper.
  SDKComponent::BindLua(lua);
  // the root last: it names every component class
  Root::BindLua(lua);
}

}  // namespace kestrin::runtime
