#pragma once
// The input blocker the UI manager puts on every screen it opens: a graphic raycaster
// that hits nothing while the UI component locks its screen's UI type, and that, for a
// scene UI, empties every result when a 2D collider of the layer "FloateLayer" lies under
// the pointer (the floating scene objects are touched instead of the UI below them).

#include "engine/ui/graphic_raycaster.h"
#include "runtime/lua/ui_types.h"

namespace kestrin::runtime {

class QZGraphicRaycaster final : public engine::GraphicRaycaster {
  KESTRIN_OBJECT(QZGraphicRaycaster, engine::GraphicRaycaster)

 public:
  UIType uiType = UIType::None;

  void Raycast(const engine::PointerEventData& pointer, std::vector<engine::RaycastResult>& results) override;

  // The layer bit of "FloateLayer"; an unknown layer (-1) gives bit 31.
  static unsigned FloatLayerMask();

  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::runtime
