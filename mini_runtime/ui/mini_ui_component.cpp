#include "mini_runtime/ui/mini_ui_component.h"

#include "engine/lua/lua.h"

namespace kestrin::mini {

void SetCamerasEnabled(const std::vector<engine::Ref<engine::Camera>>& cameras, bool enabled, int index) {
  if (index == -1) {
    for (const auto& camera : cameras)
      if (engine::Camera* live = camera.Get()) live->SetEnabled(enabled);
    return;
  }
  if (index < 0 || static_cast<size_t>(index) >= cameras.size()) return;
  if (engine::Camera* live = cameras[static_cast<size_t>(index)].Get()) live->SetEnabled(enabled);
}

const engine::TypeInfo& MiniUIComponent::StaticType() {
  using U = MiniUIComponent;
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<U>("Kestrin.MiniRuntime.MiniUIComponent", [](engine::TypeBuilder<U>& t) {
        t.Field("m_ScreenUICameras", &U::m_ScreenUICameras).Field("m_SceneUICameras", &U::m_SceneUICameras);
      });
  return type;
}

void MiniUIComponent::SetScreenUICameraEnable(bool enabled, int index) {
  SetCamerasEnabled(m_ScreenUICameras, enabled, index);
}

void MiniUIComponent::SetSceneUICameraEnable(bool enabled, int index) {
  SetCamerasEnabled(m_SceneUICameras, enabled, index);
}

void MiniUIComponent::BindLua(engine::lua::State& lua) {
  using U = MiniUIComponent;
  engine::lua::Class<U>(lua, "Kestrin.MiniRuntime.MiniUIComponent")
      .Base<MiniKestrinComponent>()
      .Method("SetScreenUICameraEnable",
              [](U& self, bool enabled, std::optional<int> index) {
                self.SetScreenUICameraEnable(enabled, index.value_or(-1));
              })
      .Params({"enabled", "index"})
      .Method("SetSceneUICameraEnable",
              [](U& self, bool enabled, std::optional<int> index) {
                self.SetSceneUICameraEnable(enabled, index.value_or(-1));
              })
      .Params({"enabled", "index"});
}

}  // namespace kestrin::mini
