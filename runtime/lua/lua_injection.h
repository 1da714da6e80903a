#pragma once
// One reference that a Lua behaviour injects into its Lua instance table under `Name`:
// a part of the scene (an object or one of its components), a sub-behaviour's class, or a
// plain value written as text in `Variant`.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/type_builder.h"
#include "engine/lua/fwd.h"

namespace kestrin::runtime {

struct LuaInjection {
  enum class InjectionType : int32_t {
    SceneObject = 0,
    LuaBehaviour = 1,
    Int32 = 2,
    Float = 3,
    String = 4,
    Boolean = 5,
    SpriteRenderer = 6,
    Tilemap = 7,
    UI_Text = 8,
    UI_Image = 9,
    UI_Button = 10,
    UI_Scrollbar = 11,
    UI_ScrollRect = 12,
    UI_Toggle = 13,
    UI_Slider = 14,
    UI_Dropdown = 15,
    UI_InputField = 16,
    UI_Canvas = 17,
    Camera = 18,
    ParticleSystem = 19,
    Light = 20,
    Transform = 21,
    ScrollView = 22,
    CanvasGroup = 23,
    UI_MeshText = 24,
    UI_MeshTextInputField = 25,
    UI_MeshTextDropdown = 26,
    UI_MeshTextWorld = 27,
  };

  std::string Comment;  // editor note
  InjectionType InjectionTypeName = InjectionType::SceneObject;
  std::string Name;  // the key in the instance table
  engine::Ref<engine::Object> Obj;
  std::string Variant;  // the text of a plain value
  std::string InfoEx;   // for a sub-behaviour: the script name it must carry

  // The engine type an object kind stands for (kind 0 is the scene object itself); null
  // for the plain-value kinds and for kind 1, whose object is a Lua behaviour.
  static const engine::TypeInfo* ObjectType(InjectionType kind);
  // Whether the kind reads `Obj` (0, 1 and 6 to 27).
  static bool UsesObj(InjectionType kind);

  // The plain-value conversions, in the invariant culture; each throws KestrinException
  // naming the value and the type for a text that does not convert (empty text included).
  // Int32: an optional sign and decimal digits, white space around them, within 32 bits.
  static int32_t ToInt32(std::string_view text);
  // Float: a decimal number with an optional exponent, white space around it, finite as a
  // single-precision float.
  static float ToFloat(std::string_view text);
  // Boolean: "true" or "false" in any letter case, white space around it.
  static bool ToBoolean(std::string_view text);

  static void DescribeRecord(engine::MemberList<LuaInjection>& list);
  // Kestrin.Runtime.LuaInjection: the six fields, read-only (scripts see copies of a
  // behaviour's list), and the InjectionType enumeration.
  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::runtime
