#include "mini_runtime/lua/mini_lua_injection.h"

#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "engine/lua/lua.h"
#include "runtime/lua/lua_injection.h"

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

namespace {
using HostKind = runtime::LuaInjection::InjectionType;

// The host's kind for each object kind both runtimes know; the mini runtime's own widgets
// have none.
std::optional<HostKind> HostKindOf(Kind kind) {
  switch (kind) {
    case Kind::SpriteRenderer:
      return HostKind::SpriteRenderer;
    case Kind::Tilemap:
      return HostKind::Tilemap;
    case Kind::UI_Text:
      return HostKind::UI_Text;
    case Kind::UI_TextMeshPro:
      return HostKind::UI_MeshText;
    case Kind::UI_Image:
      return HostKind::UI_Image;
    case Kind::UI_Button:
      return HostKind::UI_Button;
    case Kind::UI_Scrollbar:
      return HostKind::UI_Scrollbar;
    case Kind::UI_ScrollRect:
      return HostKind::UI_ScrollRect;
    case Kind::UI_Toggle:
      return HostKind::UI_Toggle;
    case Kind::UI_Slider:
      return HostKind::UI_Slider;
    case Kind::UI_Dropdown:
      return HostKind::UI_Dropdown;
    case Kind::UI_InputField:
      return HostKind::UI_InputField;
    case Kind::Canvas:
      return HostKind::UI_Canvas;
    case Kind::Camera:
      return HostKind::Camera;
    case Kind::ParticleSystem:
      return HostKind::ParticleSystem;
    case Kind::Light:
      return HostKind::Light;
    default:
      return std::nullopt;
  }
}
}  // namespace

std::string MiniLuaInjection::ObjectTypeName(InjectionType kind) {
  if (auto host = HostKindOf(kind)) return runtime::LuaInjection::ObjectType(*host)->FullName();
  switch (kind) {
    case Kind::UI_TextPicMixed:
      return "Kestrin.MiniRuntime.MiniTextPicMixed";
    case Kind::UI_Tree:
      return "Kestrin.MiniRuntime.MiniTree";
    case Kind::UI_ListView:
      return "Kestrin.MiniRuntime.MiniListView";
    default:
      return {};
  }
}

const engine::TypeInfo* MiniLuaInjection::ObjectType(InjectionType kind) {
  if (auto host = HostKindOf(kind)) return runtime::LuaInjection::ObjectType(*host);
  std::string name = ObjectTypeName(kind);
  // The mini widgets by name: a widget type not registered takes no object.
  return name.empty() ? nullptr : engine::TypeRegistry::Global().Resolve(name);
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
