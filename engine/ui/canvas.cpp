/*
 * Registers three UI components with the engine's type system and with Lua, and works out the
 * screen scale of a scaled canvas. Each field list is a generic lambda applied to two builders,
 * the TypeInfo one and the Lua class one, so both sides expose the same fields under the same
 * names.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/type_builder.h"
#include "engine/lua/binding.h"
#include "engine/lua/math_stack.h"
#include "engine/render/render_components.h"

namespace kestrin::engine {

namespace {
constexpr auto kCanvasFields = [](auto& fields) {
  fields.Field("sortingOrder", &Canvas::sortingOrder)
      .Field("overrideSorting", &Canvas::overrideSorting)
      .Field("renderMode", &Canvas::renderMode)
      .Field("sortingLayerName", &Canvas::sortingLayerName)
      .Field("sortingLayerID", &Canvas::sortingLayerID)
      .Field("targetDisplay", &Canvas::targetDisplay)
      .Field("worldCamera", &Canvas::worldCamera);
};
constexpr auto kCanvasScalerFields = [](auto& fields) {
  fields.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
      .Field("referenceResolution", &CanvasScaler::referenceResolution)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
};
constexpr auto kCanvasGroupFields = [](auto& fields) {
  fields.Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
};
}  // namespace

const TypeInfo& Canvas::StaticType() {
  // Built on the first call and kept for the whole run, so the returned reference stays valid.
  static const TypeInfo type = TypeInfo::Make<Canvas>("Engine.Canvas", kCanvasFields);
  return type;
}

const TypeInfo& CanvasScaler::StaticType() {
  static const TypeInfo type = TypeInfo::Make<CanvasScaler>("Engine.UI.CanvasScaler", kCanvasScalerFields);
  return type;
}

float CanvasScaler::ScaleFactor(Vec2 screen) const {
  // The divisions and logarithms below need a positive reference size; without one, the canvas
  // stays at one pixel per unit.
  if (uiScaleMode != kScaleWithScreenSize || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  // The logarithmic blend keeps the scale the same whichever way the screen differs.
  float w = std::log2(screen.x / referenceResolution.x);
  float h = std::log2(screen.y / referenceResolution.y);
  // With a reference of 800x600 and a screen of 1600x600, w is 1 and h is 0: match 0 gives 2,
  // match 1 gives 1, and match 0.5 gives about 1.41.
  return std::exp2(w + (h - w) * std::clamp(matchWidthOrHeight, 0.f, 1.f));
}

const TypeInfo& CanvasGroup::StaticType() {
  static const TypeInfo type = TypeInfo::Make<CanvasGroup>("Engine.CanvasGroup", kCanvasGroupFields);
  return type;
}

void BindCanvas(lua::State& lua) {
  lua::Class<Canvas>(lua, "Engine.Canvas").Base<Behaviour>().Fields(kCanvasFields);
  lua::Class<CanvasScaler>(lua, "Engine.UI.CanvasScaler").Base<Behaviour>().Fields(kCanvasScalerFields);
  lua::Class<CanvasGroup>(lua, "Engine.CanvasGroup").Base<Behaviour>().Fields(kCanvasGroupFields);
}

}  // namespace kestrin::engine
