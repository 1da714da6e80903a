/*
 * Gives an image its own copy of the material it is drawn with and writes five outline and sketch
 * values into a material. GetModifiedMaterial takes the base material and replaces the copy held
 * in material_, Start pushes the component's fields into whatever material is then in use, and
 * OnDestroy drops the copy and detaches the graphic from it.
 */
#include "runtime/presentation/widgets/effects/ui_image_effect.h"

#include "engine/core/game_object.h"
#include "engine/lua/lua.h"
#include "engine/lua/math_stack.h"
#include "engine/render/material.h"
#include "engine/ui/graphic.h"

namespace kestrin::runtime {

namespace lua = engine::lua;

namespace {
constexpr auto kImageEffectFields = [](auto& fields) {
  fields.Field("_sketchEnabled", &UIImageEffect::_sketchEnabled)
      .Field("_sketchColor", &UIImageEffect::_sketchColor)
      .Field("_outlineEnabled", &UIImageEffect::_outlineEnabled)
      .Field("_outlineWidth", &UIImageEffect::_outlineWidth)
      .Field("_outlineColor", &UIImageEffect::_outlineColor);
};

struct ImageEffectIds {
  int outlinePixelWidth = engine::Material::PropertyToID("_OutlinePixelWidth");
  int outlineColor = engine::Material::PropertyToID("_OutlineColor");
  int sketchEnabled = engine::Material::PropertyToID("_SketchEnabled");
  int outlineEnabled = engine::Material::PropertyToID("_OutlineEnabled");
  int color = engine::Material::PropertyToID("_Color");
};
// The ids are looked up on the first call, not while globals are being initialised, and are shared
// by every instance afterwards.
const ImageEffectIds& Ids() {
  static const ImageEffectIds ids;
  return ids;
}
}  // namespace

const engine::TypeInfo& UIImageEffect::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<UIImageEffect>("UIImageEffect", kImageEffectFields);
  return type;
}

engine::Material* UIImageEffect::GetModifiedMaterial(engine::Material* base) {
  // With no base there is nothing to copy, so the earlier copy is destroyed too instead of
  // outliving the material it came from.
  if (!base) {
    material_.Destroy();
    return nullptr;
  }
  return material_.ReplaceWithCopyOf(*base, "UIImageEffect - ");
}

void UIImageEffect::Start() {
  engine::Material* m = material_.InUse(*this);
  if (!m) return;
  const ImageEffectIds& ids = Ids();
  // The switches are float properties, so a bool goes over as 1 or 0.
  m->SetFloat(ids.outlineEnabled, _outlineEnabled ? 1.f : 0.f);
  m->SetFloat(ids.outlinePixelWidth, _outlineWidth);
  m->SetColor(ids.outlineColor, _outlineColor);
  m->SetFloat(ids.sketchEnabled, _sketchEnabled ? 1.f : 0.f);
  m->SetColor(ids.color, _sketchColor);
}

void UIImageEffect::OnDestroy() {
  Super::OnDestroy();
  material_.Destroy();
  // The graphic may still point at the copy just destroyed; clearing its material and marking it
  // dirty makes it choose again.
  if (auto* g = GetComponent<engine::Graphic>()) {
    g->material = nullptr;
    g->SetMaterialDirty();
  }
}

void UIImageEffect::BindLua(lua::State& lua) {
  using E = UIImageEffect;
  lua::Class<E>(lua, "UIImageEffect")
      .Base<engine::Behaviour>()
      .Property("SketchEnabled", &E::SketchEnabled, &E::SetSketchEnabled)
      .Property("SketchColor", &E::SketchColor, &E::SetSketchColor)
      .Property("OutlineEnabled", &E::OutlineEnabled, &E::SetOutlineEnabled)
      .Property("OutlineWidth", &E::OutlineWidth, &E::SetOutlineWidth)
      .Property("OutlineColor", &E::OutlineColor, &E::SetOutlineColor);
}

}  // namespace kestrin::runtime
