/*
 * Picks one of two picture names by the platform at Start and puts it on the root image; the
 * duration is only handed to Lua, as no timer runs here.
 */
#include "runtime/presentation/ui/panels/ui_splash_behaviour.h"

#include "engine/core/engine.h"
#include "engine/lua/lua.h"

namespace kestrin::runtime {

const engine::TypeInfo& UISplashBehaviour::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<UISplashBehaviour>(
      "Kestrin.Runtime.UISplashBehaviour", [](engine::TypeBuilder<UISplashBehaviour>& t) {
        t.Field("duration", &UISplashBehaviour::duration)
            .Field("RootSprite", &UISplashBehaviour::RootSprite)
            .Field("AndroidSprite", &UISplashBehaviour::AndroidSprite)
            .Field("IosSprite", &UISplashBehaviour::IosSprite);
      });
  return type;
}

void UISplashBehaviour::Start() {
  // Without a root image there is nothing to set, so the platform is not asked.
  if (!RootSprite) return;
  bool iPhone = engine::Engine::Current().application().platformName() == "IPhonePlayer";
  RootSprite->sprite = iPhone ? IosSprite : AndroidSprite;
}

void UISplashBehaviour::BindLua(engine::lua::State& lua) {
  // Duration has a getter alone, so it is registered for reading and not for writing.
  engine::lua::Class<UISplashBehaviour>(lua, "Kestrin.Runtime.UISplashBehaviour")
      .Base<engine::Behaviour>()
      .Property("Duration", &UISplashBehaviour::Duration);
}

}  // namespace kestrin::runtime
