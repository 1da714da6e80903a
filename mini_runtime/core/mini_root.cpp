/*
 * Keeps one static weak reference per mini component and publishes them to scripts as properties
 * of one class. Start fills the whole set from MiniKestrinComponentsGroup; before that, and after
 * ResetStatics, the accessors give null. The references belong to the class and not to an object,
 * so a second MiniRoot that starts overwrites what the first one stored.
 */
#include "mini_runtime/core/mini_root.h"

#include "engine/lua/lua.h"
#include "mini_runtime/assets/mini_asset_component.h"
#include "mini_runtime/core/events/mini_event_component.h"
#include "mini_runtime/core/mini_kestrin_components_group.h"
#include "mini_runtime/core/mini_launcher_component.h"
#include "mini_runtime/core/mini_localization_component.h"
#include "mini_runtime/lua/mini_lua_component.h"
#include "mini_runtime/media/mini_scene_component.h"
#include "mini_runtime/media/sound/mini_sound_component.h"
#include "mini_runtime/ui/mini_ui_component.h"

namespace kestrin::mini {

engine::Ref<MiniLauncherComponent> MiniRoot::s_launcher;
engine::Ref<MiniAssetComponent> MiniRoot::s_asset;
engine::Ref<MiniLuaComponent> MiniRoot::s_lua;
engine::Ref<MiniLocalizationComponent> MiniRoot::s_localization;
engine::Ref<MiniUIComponent> MiniRoot::s_ui;
engine::Ref<MiniSceneComponent> MiniRoot::s_scene;
engine::Ref<MiniEventComponent> MiniRoot::s_event;
engine::Ref<MiniSoundComponent> MiniRoot::s_sound;

const engine::TypeInfo& MiniRoot::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<MiniRoot>("Kestrin.MiniRuntime.MiniRoot");
  return type;
}

// The registry is asked once, here. A component registered after this point stays unseen by the
// accessors until a Start runs again.
void MiniRoot::Start() {
  // Formatting is locale-free (MiniTxt), so the root has no culture to set.
  using G = MiniKestrinComponentsGroup;
  s_launcher = G::GetComponent<MiniLauncherComponent>();
  s_asset = G::GetComponent<MiniAssetComponent>();
  s_lua = G::GetComponent<MiniLuaComponent>();
  s_localization = G::GetComponent<MiniLocalizationComponent>();
  s_ui = G::GetComponent<MiniUIComponent>();
  s_scene = G::GetComponent<MiniSceneComponent>();
  s_event = G::GetComponent<MiniEventComponent>();
  s_sound = G::GetComponent<MiniSoundComponent>();
}

// Clears the references only; the registry is left alone, so a later Start can fill them again. A
// reference added to the class needs its line here as well as in Start, or it outlives the reset.
void MiniRoot::ResetStatics() {
  s_launcher.Reset();
  s_asset.Reset();
  s_lua.Reset();
  s_localization.Reset();
  s_ui.Reset();
  s_scene.Reset();
  s_event.Reset();
  s_sound.Reset();
}

// The properties are bound to the accessors and not to the components, so binding does not depend
// on Start having run.
void MiniRoot::BindLua(engine::lua::State& lua) {
  engine::lua::Class<MiniRoot>(lua, "Kestrin.MiniRuntime.MiniRoot")
      .Base<engine::Behaviour>()
      .StaticProperty("Launcher", &MiniRoot::Launcher)
      .StaticProperty("Asset", &MiniRoot::Asset)
      .StaticProperty("Lua", &MiniRoot::Lua)
      .StaticProperty("Localization", &MiniRoot::Localization)
      .StaticProperty("UI", &MiniRoot::UI)
      .StaticProperty("Scene", &MiniRoot::Scene)
      .StaticProperty("Event", &MiniRoot::Event)
      .StaticProperty("Sound", &MiniRoot::Sound);
}

}  // namespace kestrin::mini
