#pragma once
// The scene component: the 2D scene camera.

#include "runtime/core/components/kestrin_component.h"

namespace kestrin::runtime {

class SceneComponent : public KestrinComponent {
  KESTRIN_OBJECT(SceneComponent, KestrinComponent)

 public:
  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::runtime
