#pragma once
// One value a mini Lua behaviour puts into its Lua instance table under `Name`: a scene
// object or one of its parts, another behaviour's class, or a plain value written as
// text in `Variant`.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/type_builder.h"
#include "engine/lua/fwd.h"

namespace kestrin::mini {

struct MiniLuaInjection {
  enum class InjectionType : int32_t {
    GameObject = 0,
    LuaBehaviour = 1,
    Int32 = 2,
    Float = 3,
    String = 4,
    Boolean = 5,
    SpriteRenderer = 6,
    Tilemap = 7,
    UI_Text = 8,
    UI_TextMeshPro = 9,
    UI_TextPicMixed = 10,
    UI_Image = 11,
    UI_Button = 12,
    UI_Scrollbar = 13,
    UI_ScrollRect = 14,
    UI_Toggle = 15,
    UI_Slider = 16,
    UI_Dropdown = 17,
    UI_InputField = 18,
    UI_Tree = 19,
    Canvas = 20,
    Camera = 21,
    ParticleSystem = 22,
    Light = 23,
    UI_ListView = 24,
  };
  static constexpr size_t kKindCount = 25;

  std::string Comment;
  InjectionType InjectionTypeName = InjectionType::GameObject;
  std::string Name;  // the field of the instance table
  engine::Ref<engine::Object> Obj;
  std::string Variant;  // the text of a plain value
  std::string InfoEx;   // a component type name, or the script name of an injected behaviour
  bool ExtendsEnabled = false;
  std::vector<std::string> Extends;

  // The type each kind has on the Lua side, by kind.
  static const std::array<std::string, kKindCount>& LuaInjectionType();
  // The full type name an object kind (6 to 24) asks `Obj` to be; empty for the others.
  // The kinds the host knows too take the host's types.
  static std::string ObjectTypeName(InjectionType kind);
  // That type, when it is registered; null for the other kinds.
  static const engine::TypeInfo* ObjectType(InjectionType kind);

  static void DescribeRecord(engine::MemberList<MiniLuaInjection>& list);
  static void BindLua(engine::lua::State& lua);
};

// A value the scripts bind themselves; the runtime only keeps it.
struct MiniLuaBindValue {
  enum class BindValueType : int32_t { Int32 = 0, Float = 1, String = 2, Boolean = 3, Table = 4, Array = 5 };

  std::string Comment;
  BindValueType BindValueTypeName = BindValueType::Int32;
  std::string Name;
  std::string Variant;
  std::string OnInjections;

  // "number", "number", "string", "boolean", "table", "array", by type.
  static const std::array<std::string, 6>& LuaBindValueType();

  static void DescribeRecord(engine::MemberList<MiniLuaBindValue>& list);
  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::mini
