/*
 * Describes the scene component to the engine's type system and to Lua, and passes camera
 * switching on to a helper that works on the serialised camera list.
 */
#include "mini_runtime/media/mini_scene_component.h"

#include "engine/lua/lua.h"
#include "mini_runtime/ui/mini_ui_component.h"

namespace kestrin::mini {

const engine::TypeInfo& MiniSceneComponent::StaticType() {
  using S = MiniSceneComponent;
  // A function-local static: built on the first call, then the same object is returned to every
  // caller.
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<S>("Kestrin.MiniRuntime.MiniSceneComponent",
                                [](engine::TypeBuilder<S>& t) { t.Field("m_SceneCameras", &S::m_SceneCameras); });
  return type;
}

void MiniSceneComponent::SetSceneCameraEnable(bool enabled, int index) {
  SetCamerasEnabled(m_SceneCameras, enabled, index);
}

void MiniSceneComponent::BindLua(engine::lua::State& lua) {
  engine::lua::Class<MiniSceneComponent>(lua, "Kestrin.MiniRuntime.MiniSceneComponent")
      .Base<MiniKestrinComponent>()
      .Method("SetSceneCameraEnable", &MiniSceneComponent::SetSceneCameraEnable)
      .Params({"enabled", "index"});
}

}  // namespace kestrin::mini
