#include "engine/text/mesh_text.h"

#include "engine/core/type_builder.h"
#include "engine/lua/binding.h"
#include "engine/lua/math_stack.h"

namespace kestrin::engine {

const TypeInfo& MeshText::StaticType() {
  static const TypeInfo type = TypeInfo::Make<MeshText>("Engine.TextMesh.MeshText", [](TypeBuilder<MeshText>& t) {
    t.Field("text", &MeshText::text).Field("fontSize", &MeshText::fontSize).Field("richText", &MeshText::richText);
  });
  return type;
}

const TypeInfo& MeshInputField::StaticType() {
  static const TypeInfo type = TypeInfo::Make<MeshInputField>("Engine.TextMesh.MeshInputField", [](TypeBuilder<MeshInputField>& t) {
    t.Field("text", &MeshInputField::text).Field("characterLimit", &MeshInputField::characterLimit).Field("interactable", &MeshInputField::interactable);
  });
  return type;
}

const TypeInfo& MeshDropdown::StaticType() {
  static const TypeInfo type = TypeInfo::Make<MeshDropdown>("Engine.TextMesh.MeshDropdown", [](TypeBuilder<MeshDropdown>& t) {
    t.Field("value", &MeshDropdown::value).Field("options", &MeshDropdown::options).Field("interactable", &MeshDropdown::interactable);
  });
  return type;
}

const TypeInfo& WorldText::StaticType() {
  static const TypeInfo type = TypeInfo::Make<WorldText>("Engine.TextMesh.WorldText", [](TypeBuilder<WorldText>& t) {
    t.Field("text", &WorldText::text).Field("fontSize", &WorldText::fontSize).Field("color", &WorldText::color);
  });
  return type;
}

void BindMeshText(lua::State& lua) {
  lua::Class<MeshText>(lua, "Engine.TextMesh.MeshText")
      .Base<Graphic>()
      .Field("text", &MeshText::text)
      .Field("fontSize", &MeshText::fontSize)
      .Field("richText", &MeshText::richText);
  lua::Class<MeshInputField>(lua, "Engine.TextMesh.MeshInputField")
      .Base<Behaviour>()
      .Field("text", &MeshInputField::text)
      .Field("characterLimit", &MeshInputField::characterLimit)
      .Field("interactable", &MeshInputField::interactable);
  lua::Class<MeshDropdown>(lua, "Engine.TextMesh.MeshDropdown")
      .Base<Behaviour>()
      .Field("value", &MeshDropdown::value)
      .Field("options", &MeshDropdown::options)
      .Field("interactable", &MeshDropdown::interactable);
  lua::Class<WorldText>(lua, "Engine.TextMesh.WorldText")
      .Base<Component>()
      .Field("text", &WorldText::text)
      .Field("fontSize", &WorldText::fontSize)
      .Field("color", &WorldText::color);
}

}  // namespace kestrin::engine
