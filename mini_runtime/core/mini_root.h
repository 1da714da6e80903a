#pragma once
// The static holder through which the mini runtime and the mini game's scripts reach the
// eight mini components. It fills them from the mini registry when its object starts (by
// then every object of the tree has been created and registered). The references are weak:
// a destroyed component reads as null. A missing component leaves its property null.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/lua/fwd.h"

namespace kestrin::mini {

class MiniLauncherComponent;
class MiniAssetComponent;
class MiniLuaComponent;
class MiniLocalizationComponent;
class MiniUIComponent;
class MiniSceneComponent;
class MiniEventComponent;
class MiniSoundComponent;

class MiniRoot : public engine::Behaviour {
  KESTRIN_OBJECT(MiniRoot, engine::Behaviour)

 public:
  static MiniLauncherComponent* Launcher() { return s_launcher.Get(); }
  static MiniAssetComponent* Asset() { return s_asset.Get(); }
  static MiniLuaComponent* Lua() { return s_lua.Get(); }
  static MiniLocalizationComponent* Localization() { return s_localization.Get(); }
  static MiniUIComponent* UI() { return s_ui.Get(); }
  static MiniSceneComponent* Scene() { return s_scene.Get(); }
  static MiniEventComponent* Event() { return s_event.Get(); }
  static MiniSoundComponent* Sound() { return s_sound.Get(); }

  // Forgets every reference (tests, and a host that drops its mini tree).
  static void ResetStatics();

  static void BindLua(engine::lua::State& lua);

 protected:
  // Fills the properties from the registry, in the order of their declaration.
  void Start() override;

 private:
  static engine::Ref<MiniLauncherComponent> s_launcher;
  static engine::Ref<MiniAssetComponent> s_asset;
  static engine::Ref<MiniLuaComponent> s_lua;
  static engine::Ref<MiniLocalizationComponent> s_localization;
  static engine::Ref<MiniUIComponent> s_ui;
  static engine::Ref<MiniSceneComponent> s_scene;
  static engine::Ref<MiniEventComponent> s_event;
  static engine::Ref<MiniSoundComponent> s_sound;
};

}  // namespace kestrin::mini
