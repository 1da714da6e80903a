#pragma once
// The mini scene facade. What the enter and leave roads need of it: the scene cameras of
// the tree, switched on at entry and off at leave.

#include <vector>

#include "engine/core/object.h"
#include "engine/render/render_components.h"
#include "mini_runtime/core/mini_kestrin_component.h"

namespace kestrin::mini {

class MiniSceneComponent : public MiniKestrinComponent {
  KESTRIN_OBJECT(MiniSceneComponent, MiniKestrinComponent)

 public:
  // Index -1: every listed camera on or off; a valid index: that camera; otherwise nothing.
  void SetSceneCameraEnable(bool enabled, int index);

  static void BindLua(engine::lua::State& lua);

  // Serialised.
  std::vector<engine::Ref<engine::Camera>> m_SceneCameras;
};

}  // namespace kestrin::mini
