#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/lua/binding.h"
#include "engine/lua/math_stack.h"
#include "engine/ui/canvas.h"

namespace kestrin::engine {

namespace {
constexpr auto kGraphicFields = [](auto& fields) {
  fields.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
};
}  // namespace

const TypeInfo& Graphic::StaticType() {
  static const TypeInfo type = TypeInfo::Make<Graphic>("Engine.UI.Graphic", kGraphicFields);
  return type;
}

Canvas* Graphic::canvas() const {
  for (GameObject* object = gameObject(); object; object = object->parent())
    if (auto* found = object->GetComponent<Canvas>()) return found;
  return nullptr;
}

void BindGraphic(lua::State& lua) {
  lua::Class<Graphic>(lua, "Engine.UI.Graphic")
      .Base<Behaviour>()
      .Fields(kGraphicFields)
      .Property("alpha", &Graphic::alpha, &Graphic::SetAlpha);
}

}  // namespace kestrin::engine
