#pragma once
// The mini UI facade. What the enter and leave roads need of it: the screen-UI and
// scene-UI cameras of the tree, switched on at entry and off at leave.

#include <vector>

#include "engine/core/object.h"
#include "engine/render/render_components.h"
#include "mini_runtime/core/mini_kestrin_component.h"

namespace kestrin::mini {

class MiniUIComponent : public MiniKestrinComponent {
  KESTRIN_OBJECT(MiniUIComponent, MiniKestrinComponent)

 public:
  // Index -1: every listed camera on or off, in list order; a valid index: that camera;
  // any other index, or an entry that is no longer a live camera: nothing.
  void SetScreenUICameraEnable(bool enabled, int index = -1);
  void SetSceneUICameraEnable(bool enabled, int index = -1);

  static void BindLua(engine::lua::State& lua);

  // Serialised.
  std::vector<engine::Ref<engine::Camera>> m_ScreenUICameras;
  std::vector<engine::Ref<engine::Camera>> m_SceneUICameras;
};

// The switch shared by the camera lists of the mini tree.
void SetCamerasEnabled(const std::vector<engine::Ref<engine::Camera>>& cameras, bool enabled, int index);

}  // namespace kestrin::mini
