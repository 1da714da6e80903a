#include "runtime/presentation/ui/qz_graphic_raycaster.h"

#include "engine/core/engine.h"
#include "engine/lua/lua.h"
#include "engine/physics2d/box_collider_2d.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/presentation/ui/ui_component.h"

namespace kestrin::runtime {

const engine::TypeInfo& QZGraphicRaycaster::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<QZGraphicRaycaster>(
      "Kestrin.Runtime.QZGraphicRaycaster",
      [](engine::TypeBuilder<QZGraphicRaycaster>& t) { t.Field("uiType", &QZGraphicRaycaster::uiType); });
  return type;
}

unsigned QZGraphicRaycaster::FloatLayerMask() {
  int layer = engine::Engine::Current().application().layers().NameToLayer("FloateLayer");
  // The shift is taken modulo 32, as the engine's masks are: -1 gives bit 31.
  return 1u << (static_cast<unsigned>(layer) & 31u);
}

void QZGraphicRaycaster::Raycast(const engine::PointerEventData& pointer, std::vector<engine::RaycastResult>& results) {
  if (!canvas() || !PointerInView(pointer)) return;
  auto* ui = KestrinComponentsGroup::Find<UIComponent>();
  if (ui && ui->IsLockUIClock(this)) return;
  HitGraphics(CanvasPoint(pointer), hits_);
  bool hitAny = !hits_.empty();
  AddResults(pointer, hits_, results);
  if (uiType != UIType::Scene || !hitAny || results.empty()) return;
  // The event ray of a screen without a camera runs along +z: its 2D direction is zero,
  // so the cast tests the pointer's point alone.
  engine::Vec2 origin = pointer.position;
  if (engine::Raycast2D(gameObject()->world(), origin, {0, 0}, 2147483648.f, static_cast<int>(FloatLayerMask())))
    results.clear();
}

void QZGraphicRaycaster::BindLua(engine::lua::State& lua) {
  engine::lua::Class<QZGraphicRaycaster>(lua, "Kestrin.Runtime.QZGraphicRaycaster")
      .Base<engine::GraphicRaycaster>()
      .Property(
          "uiType", [](QZGraphicRaycaster& self) { return self.uiType; },
          [](QZGraphicRaycaster& self, UIType value) { self.uiType = value; });
}

}  // namespace kestrin::runtime
