#include "engine/ui/canvas.h"

#include "engine/core/type_builder.h"
#include "engine/lua/binding.h"
#include "engine/lua/math_stack.h"

namespace kestrin::engine {

namespace {
constexpr auto kCanvasFields = [](auto& fields) {
  fields.Field("sortingOrder", &Canvas::sortingOrder)
      .Field("overrideSorting", &Canvas::overrideSorting)
      .Field("renderMode", &Canvas::renderMode)
      .Field("sortingLayerName", &Canvas::sortingLayerName);
};
constexpr auto kCanvasGroupFields = [](auto& fields) {
  fields.Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
};
}  // namespace

const TypeInfo& Canvas::StaticType() {
  static const TypeInfo type = TypeInfo::Make<Canvas>("Engine.Canvas", kCanvasFields);
  return type;
}

const TypeInfo& CanvasGroup::StaticType() {
  static const TypeInfo type = TypeInfo::Make<CanvasGroup>("Engine.CanvasGroup", kCanvasGroupFields);
  return type;
}

void BindCanvas(lua::State& lua) {
  lua::Class<Canvas>(lua, "Engine.Canvas").Base<Behaviour>().Fields(kCanvasFields);
  lua::Class<CanvasGroup>(lua, "Engine.CanvasGroup").Base<Behaviour>().Fields(kCanvasGroupFields);
}

}  // namespace kestrin::engine
