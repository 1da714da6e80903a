#include "engine/ui/canvas.h"

#include "engine/core/type_builder.h"
#include "engine/lua/binding.h"
#include "engine/lua/math_stack.h"

namespace kestrin::engine {

const TypeInfo& Canvas::StaticType() {
  static const TypeInfo type = TypeInfo::Make<Canvas>("Engine.Canvas", [](TypeBuilder<Canvas>& t) {
    t.Field("sortingOrder", &Canvas::sortingOrder).Field("overrideSorting", &Canvas::overrideSorting).Field("renderMode", &Canvas::renderMode).Field("sortingLayerName", &Canvas::sortingLayerName);
  });
  return type;
}

const TypeInfo& CanvasGroup::StaticType() {
  static const TypeInfo type = TypeInfo::Make<CanvasGroup>("Engine.CanvasGroup", [](TypeBuilder<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::alpha).Field("interactable", &CanvasGroup::interactable).Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  });
  return type;
}

void BindCanvas(lua::State& lua) {
  lua::Class<Canvas>(lua, "Engine.Canvas")
      .Base<Behaviour>()
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("overrideSorting", &Canvas::overrideSorting)
      .Field("renderMode", &Canvas::renderMode)
      .Field("sortingLayerName", &Canvas::sortingLayerName);
  lua::Class<CanvasGroup>(lua, "Engine.CanvasGroup")
      .Base<Behaviour>()
      .Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

}  // namespace kestrin::engine
