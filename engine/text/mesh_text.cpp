#include "engine/text/mesh_text.h"

#include "engine/core/type_builder.h"
#include "engine/lua/binding.h"
#include "engine/lua/math_stack.h"

namespace kestrin::engine {

namespace {
constexpr auto kMeshTextFields = [](auto& fields) {
  fields.Field("text", &MeshText::text).Field("fontSize", &MeshText::fontSize).Field("richText", &MeshText::richText);
};
constexpr auto kMeshInputFieldFields = [](auto& fields) {
  fields.Field("text", &MeshInputField::text)
      .Field("characterLimit", &MeshInputField::characterLimit)
      .Field("interactable", &MeshInputField::interactable);
};
constexpr auto kMeshDropdownFields = [](auto& fields) {
  fields.Field("value", &MeshDropdown::value)
      .Field("options", &MeshDropdown::options)
      .Field("interactable", &MeshDropdown::interactable);
};
constexpr auto kWorldTextFields = [](auto& fields) {
  fields.Field("text", &WorldText::text).Field("fontSize", &WorldText::fontSize).Field("color", &WorldText::color);
};
}  // namespace

const TypeInfo& MeshText::StaticType() {
  static const TypeInfo type = TypeInfo::Make<MeshText>("Engine.TextMesh.MeshText", kMeshTextFields);
  return type;
}

const TypeInfo& MeshInputField::StaticType() {
  static const TypeInfo type = TypeInfo::Make<MeshInputField>("Engine.TextMesh.MeshInputField", kMeshInputFieldFields);
  return type;
}

const TypeInfo& MeshDropdown::StaticType() {
  static const TypeInfo type = TypeInfo::Make<MeshDropdown>("Engine.TextMesh.MeshDropdown", kMeshDropdownFields);
  return type;
}

const TypeInfo& WorldText::StaticType() {
  static const TypeInfo type = TypeInfo::Make<WorldText>("Engine.TextMesh.WorldText", kWorldTextFields);
  return type;
}

void BindMeshText(lua::State& lua) {
  lua::Class<MeshText>(lua, "Engine.TextMesh.MeshText").Base<Graphic>().Fields(kMeshTextFields);
  lua::Class<MeshInputField>(lua, "Engine.TextMesh.MeshInputField").Base<Behaviour>().Fields(kMeshInputFieldFields);
  lua::Class<MeshDropdown>(lua, "Engine.TextMesh.MeshDropdown").Base<Behaviour>().Fields(kMeshDropdownFields);
  lua::Class<WorldText>(lua, "Engine.TextMesh.WorldText").Base<Component>().Fields(kWorldTextFields);
}

}  // namespace kestrin::engine
