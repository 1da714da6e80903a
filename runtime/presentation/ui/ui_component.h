#pragma once
// The UI facade: canvases by type and layer, opening and closing screens.

#include "engine/core/game_object.h"
#include "runtime/core/components/kestrin_component.h"

namespace kestrin::runtime {

class UIComponent : public KestrinComponent {
  KESTRIN_OBJECT(UIComponent, KestrinComponent)

 public:
  // The third screen canvas, where the framework's own panels go.
  engine::Ref<engine::GameObject> m_ScreenUICanvas3;

  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::runtime
