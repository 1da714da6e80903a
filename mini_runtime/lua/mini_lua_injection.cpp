#include "mini_runtime/lua/mini_lua_injection.h"

#include "engine/core/game_object.h"
#include "engine/lua/lua.h"
#include "engine/render/render_components.h"
#include "engine/text/mesh_text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/list_view.h"
#include "engine/ui/widgets.h"

namespace kestrin::mini {
namespace {

using Kind = MiniLuaInjection::InjectionType;

// The Lua-side type of every kind; the object kinds name their engine type.
std::array<std::string, MiniLuaInjection::kKindCount> MakeLuaTypes() {
  std::array<std::string, MiniLuaInjection::kKindCount> types;
  for (size_t i = 0; i < types.size(); ++i) types[i] = MiniLuaInjection::ObjectTypeName(static_cast<Kind>(i));
  types[static_cast<size_t>(Kind::GameObject)] = engine::GameObject::StaticType().FullName();
  types[static_cast<size_t>(Kind::LuaBehaviour)] = "Kestrin.MiniRuntime.MiniLuaBehaviour";
  types[static_cast<size_t>(Kind::Int32)] = "number";
  types[static_cast<size_t>(Kind::Float)] = "number";
  types[static_cast<size_t>(Kind::String)] = "string";
  types[static_cast<size_t>(Kind::Boolean)] = "boolean";
  return types;
}

constexpr auto kInjectionFields = [](auto& fields) {
  using I = MiniLuaInjection;
  fields.Field("Comment", &I::Comment)
      .Field("InjectionTypeName", &I::InjectionTypeName)
      .Field("Name", &I::Name)
      .Field("Obj", &I::Obj)
      .Field("Variant", &I::Variant)
      .Field("InfoEx", &I::InfoEx)
      .Field("ExtendsEnabled", &I::ExtendsEnabled)
      .Field("Extends", &I::Extends);
};

constexpr auto kBindValueFields = [](auto& fields) {
  using V = MiniLuaBindValue;
  fields.Field("Comment", &V::Comment)
      .Field("BindValueTypeName", &V::BindValueTypeName)
      .Field("Name", &V::Name)
      .Field("Variant", &V::Variant)
      .Field("OnInjections", &V::OnInjections);
};

}  // namespace

const std::array<std::string, MiniLuaInjection::kKindCount>& MiniLuaInjection::LuaInjectionType() {
  static const auto types = MakeLuaTypes();
  return types;
}

std::string MiniLuaInjection::ObjectTypeName(InjectionType kind) {
  using namespace engine;
  switch (kind) {
    case Kind::SpriteRenderer:
      return SpriteRenderer::StaticType().FullName();
    case Kind::Tilemap:
      return Tilemap::StaticType().FullName();
    case Kind::UI_Text:
      return Text::StaticType().FullName();
    case Kind::UI_TextMeshPro:
      return MeshText::StaticType().FullName();
    case Kind::UI_TextPicMixed:
      return "Kestrin.MiniRuntime.MiniTextPicMixed";
    case Kind::UI_Image:
      return Image::StaticType().FullName();
    case Kind::UI_Button:
      return Button::StaticType().FullName();
    case Kind::UI_Scrollbar:
      return Scrollbar::StaticType().FullName();
    case Kind::UI_ScrollRect:
      return ScrollRect::StaticType().FullName();
    case Kind::UI_Toggle:
      return Toggle::StaticType().FullName();
    case Kind::UI_Slider:
      return Slider::StaticType().FullName();
    case Kind::UI_Dropdown:
      return Dropdown::StaticType().FullName();
    case Kind::UI_InputField:
      return InputField::StaticType().FullName();
    case Kind::UI_Tree:
      return "Kestrin.MiniRuntime.MiniTree";
    case Kind::Canvas:
      return engine::Canvas::StaticType().FullName();
    case Kind::Camera:
      return engine::Camera::StaticType().FullName();
    case Kind::ParticleSystem:
      return engine::ParticleSystem::StaticType().FullName();
    case Kind::Light:
      return engine::Light::StaticType().FullName();
    case Kind::UI_ListView:
      return "Kestrin.MiniRuntime.MiniListView";
    default:
      return {};
  }
}

bool MiniLuaInjection::IsOfType(const engine::Object& object, const std::string& fullName) {
  for (const engine::TypeInfo* type = &object.Type(); type; type = type->Base())
    if (type->FullName() == fullName) return true;
  return false;
}

void MiniLuaInjection::DescribeRecord(engine::MemberList<MiniLuaInjection>& list) { kInjectionFields(list); }

void MiniLuaInjection::BindLua(engine::lua::State& lua) {
  using I = MiniLuaInjection;
  engine::lua::Class<I>(lua, "Kestrin.MiniRuntime.MiniLuaInjection")
      .Enum<Kind>("InjectionType", {{"GameObject", Kind::GameObject},
                                    {"LuaBehaviour", Kind::LuaBehaviour},
                                    {"Int32", Kind::Int32},
                                    {"Float", Kind::Float},
                                    {"String", Kind::String},
                                    {"Boolean", Kind::Boolean},
                                    {"SpriteRenderer", Kind::SpriteRenderer},
                                    {"Tilemap", Kind::Tilemap},
                                    {"UI_Text", Kind::UI_Text},
                                    {"UI_TextMeshPro", Kind::UI_TextMeshPro},
                                    {"UI_TextPicMixed", Kind::UI_TextPicMixed},
                                    {"UI_Image", Kind::UI_Image},
                                    {"UI_Button", Kind::UI_Button},
                                    {"UI_Scrollbar", Kind::UI_Scrollbar},
                                    {"UI_ScrollRect", Kind::UI_ScrollRect},
                                    {"UI_Toggle", Kind::UI_Toggle},
                                    {"UI_Slider", Kind::UI_Slider},
                                    {"UI_Dropdown", Kind::UI_Dropdown},
                                    {"UI_InputField", Kind::UI_InputField},
                                    {"UI_Tree", Kind::UI_Tree},
                                    {"Canvas", Kind::Canvas},
                                    {"Camera", Kind::Camera},
                                    {"ParticleSystem", Kind::ParticleSystem},
                                    {"Light", Kind::Light},
                                    {"UI_ListView", Kind::UI_ListView}})
      .Fields(kInjectionFields)
      .StaticProperty("LuaInjectionType", [] {
        const auto& types = LuaInjectionType();
        return std::vector<std::string>(types.begin(), types.end());
      });
}

const std::array<std::string, 6>& MiniLuaBindValue::LuaBindValueType() {
  static const std::array<std::string, 6> types = {"number", "number", "string", "boolean", "table", "array"};
  return types;
}

void MiniLuaBindValue::DescribeRecord(engine::MemberList<MiniLuaBindValue>& list) { kBindValueFields(list); }

void MiniLuaBindValue::BindLua(engine::lua::State& lua) {
  using V = MiniLuaBindValue;
  using T = V::BindValueType;
  engine::lua::Class<V>(lua, "Kestrin.MiniRuntime.MiniLuaBindValue")
      .Enum<T>("BindValueType", {{"Int32", T::Int32},
                                 {"Float", T::Float},
                                 {"String", T::String},
                                 {"Boolean", T::Boolean},
                                 {"Table", T::Table},
                                 {"Array", T::Array}})
      .Fields(kBindValueFields)
      .StaticProperty("LuaBindValueType", [] {
        const auto& types = LuaBindValueType();
        return std::vector<std::string>(types.begin(), types.end());
      });
}

}  // namespace kestrin::mini
