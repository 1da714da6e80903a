/*
 * Turns the text and kind of an injection record into what a script receives. ObjectType maps a
 * kind to the engine type its object must have, and UsesObj tells object kinds from value kinds.
 * ToInt32, ToFloat and ToBoolean parse the value kinds by the same pattern: trim, check the form
 * strictly, convert, and throw KestrinException on text that does not fit. The record's fields are
 * described once and shared by serialisation and the Lua binding.
 */
#include "runtime/lua/lua_injection.h"

#include <charconv>
#include <cmath>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/lua/lua.h"
#include "engine/render/render_components.h"
#include "engine/text/mesh_text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/list_view.h"
#include "engine/ui/widgets.h"
#include "runtime/core/kestrin_exception.h"
#include "runtime/core/log/txt.h"

namespace kestrin::runtime {
namespace {

using Kind = LuaInjection::InjectionType;

// Fixed ASCII tests, so parsing does not depend on the locale and bytes above 127 are simply not
// matched.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Returns a view into the caller's text without copying, so the text must outlive the result. Text
// made only of spaces gives an empty view.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// The callers pass the untrimmed text, so the message shows the value as it was entered. Being
// noreturn, it can also end ToBoolean without a return value.
[[noreturn]] void NotConvertible(std::string_view text, const char* type) {
  throw KestrinException(Txt::Format("注入值 '{0}' 不能转换为 {1}。", std::string(text), type));
}

// Digits from `at`; returns how many.
size_t Digits(std::string_view text, size_t at) {
  // A start at or past the end gives 0, so callers may pass the position after a sign or a point
  // without testing it first.
  size_t count = 0;
  while (at + count < text.size() && IsDigit(text[at + count])) ++count;
  return count;
}

// [sign] (digits [. digits] | . digits) [(e|E) [sign] digits], nothing else: no
// hexadecimal, no infinity, no NaN.
bool IsDecimalNumber(std::string_view text) {
  // For "-1.5e3" the position moves to 1 after the sign, 2 after the whole part, 4 after the
  // fraction and 6 after the exponent, which is the length, so the text is accepted.
  size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  size_t whole = Digits(text, at);
  at += whole;
  size_t fraction = 0;
  if (at < text.size() && text[at] == '.') {
    fraction = Digits(text, at + 1);
    at += 1 + fraction;
  }
  // One side of the point may be empty but not both: "5." and ".5" pass, "." and "-" do not.
  if (whole == 0 && fraction == 0) return false;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    size_t exponent = Digits(text, at);
    // An exponent mark needs at least one digit, so "1e" and "1e+" are refused.
    if (exponent == 0) return false;
    at += exponent;
  }
  // Leftover text fails here, for example the "f" of "1.5f" or the second point of "1.2.3".
  return at == text.size();
}

// The second argument must already be in lower case, since only the first is folded. Only A to Z
// are folded.
bool EqualsIgnoringCase(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
    if (c != lower[i]) return false;
  }
  return true;
}

}  // namespace

const engine::TypeInfo* LuaInjection::ObjectType(InjectionType kind) {
  using namespace engine;
  // There is no default label, so a compiler that warns about unhandled enumerators can point out
  // a new kind. The return after the switch covers a number that matches no enumerator.
  switch (kind) {
    case Kind::SceneObject:
      return &GameObject::StaticType();
    case Kind::SpriteRenderer:
      return &SpriteRenderer::StaticType();
    case Kind::Tilemap:
      return &Tilemap::StaticType();
    case Kind::UI_Text:
      return &Text::StaticType();
    case Kind::UI_Image:
      return &Image::StaticType();
    case Kind::UI_Button:
      return &Button::StaticType();
    case Kind::UI_Scrollbar:
      return &Scrollbar::StaticType();
    case Kind::UI_ScrollRect:
      return &ScrollRect::StaticType();
    case Kind::UI_Toggle:
      return &Toggle::StaticType();
    case Kind::UI_Slider:
      return &Slider::StaticType();
    case Kind::UI_Dropdown:
      return &Dropdown::StaticType();
    case Kind::UI_InputField:
      return &InputField::StaticType();
    case Kind::UI_Canvas:
      return &Canvas::StaticType();
    case Kind::Camera:
      return &Camera::StaticType();
    case Kind::ParticleSystem:
      return &ParticleSystem::StaticType();
    case Kind::Light:
      return &Light::StaticType();
    case Kind::Transform:
      return &Transform::StaticType();
    // The kind's name differs from the engine type here: ScrollView stands for a ListView, while
    // UI_ScrollRect is the plain ScrollRect.
    case Kind::ScrollView:
      return &ListView::StaticType();
    case Kind::CanvasGroup:
      return &CanvasGroup::StaticType();
    case Kind::UI_MeshText:
      return &MeshText::StaticType();
    case Kind::UI_MeshTextInputField:
      return &MeshInputField::StaticType();
    case Kind::UI_MeshTextDropdown:
      return &MeshDropdown::StaticType();
    case Kind::UI_MeshTextWorld:
      return &WorldText::StaticType();
    // LuaBehaviour is grouped with the value kinds only because it has no engine type to report.
    // It does use the object, which is why UsesObj names it separately.
    case Kind::LuaBehaviour:
    case Kind::Int32:
    case Kind::Float:
    case Kind::String:
    case Kind::Boolean:
      return nullptr;
  }
  return nullptr;
}

// A null ObjectType alone does not mean that the kind ignores Obj, so callers should ask here.
bool LuaInjection::UsesObj(InjectionType kind) { return kind == Kind::LuaBehaviour || ObjectType(kind) != nullptr; }

int32_t LuaInjection::ToInt32(std::string_view text) {
  std::string_view number = Trim(text);
  // Skips one optional sign. For " +42 " the trimmed text is "+42", the digits start at 1 and two
  // are counted, which equals 3 - 1.
  size_t at = !number.empty() && (number[0] == '+' || number[0] == '-') ? 1 : 0;
  // The whole rest must be digits, so "4.0" and "+-5" are refused. The second test refuses an
  // empty text and a lone sign, which also makes reading number[0] below valid.
  if (Digits(number, at) != number.size() - at || number.size() == at) NotConvertible(text, "Int32");
  // from_chars takes a minus sign but no plus sign.
  std::string_view digits = number[0] == '+' ? number.substr(1) : number;
  int32_t value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Digits alone do not ensure the range: "2147483647" converts, while "2147483648" makes
  // from_chars report an error and throws.
  if (error != std::errc() || end != digits.data() + digits.size()) NotConvertible(text, "Int32");
  return value;
}

float LuaInjection::ToFloat(std::string_view text) {
  std::string_view number = Trim(text);
  // The form is checked first because from_chars also accepts words such as "inf" and "nan". The
  // check refuses empty text too, so number[0] below exists.
  if (!IsDecimalNumber(number)) NotConvertible(text, "Float");
  std::string_view digits = number[0] == '+' ? number.substr(1) : number;
  float value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Underflow rounds to zero, as a decimal text too small for a float does.
  if (error == std::errc::result_out_of_range && end == digits.data() + digits.size()) {
    double wide = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), wide);
    if (std::fabs(wide) < 1.0) return wide < 0 ? -0.0f : 0.0f;
  }
  if (error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value))
    NotConvertible(text, "Float");
  return value;
}

// Accepts only the two words, in any letter case and with spaces around them: " TRUE " is true,
// while "1", "yes" and an empty text throw.
bool LuaInjection::ToBoolean(std::string_view text) {
  std::string_view word = Trim(text);
  if (EqualsIgnoringCase(word, "true")) return true;
  if (EqualsIgnoringCase(word, "false")) return false;
  NotConvertible(text, "Boolean");
}

namespace {
// The record's serialised members, which scripts read but do not write.
constexpr auto kInjectionFields = [](auto& fields) {
  // A generic lambda, since its two users pass different list types: DescribeRecord the
  // serialiser's member list, BindLua the Lua class's fields. A member added here reaches both
  // under the same name.
  fields.ReadOnlyField("Comment", &LuaInjection::Comment)
      .ReadOnlyField("InjectionTypeName", &LuaInjection::InjectionTypeName)
      .ReadOnlyField("Name", &LuaInjection::Name)
      .ReadOnlyField("Obj", &LuaInjection::Obj)
      .ReadOnlyField("Variant", &LuaInjection::Variant)
      .ReadOnlyField("InfoEx", &LuaInjection::InfoEx);
};
}  // namespace

void LuaInjection::DescribeRecord(engine::MemberList<LuaInjection>& list) { kInjectionFields(list); }

void LuaInjection::BindLua(engine::lua::State& lua) {
  using I = LuaInjection;
  // The enumerator names are spelled out by hand, so a new kind must be added here for scripts to
  // see it, and in ObjectType if it refers to an engine object.
  engine::lua::Class<I>(lua, "Kestrin.Runtime.LuaInjection")
      .Enum<Kind>("InjectionType", {{"SceneObject", Kind::SceneObject},
                                    {"LuaBehaviour", Kind::LuaBehaviour},
                                    {"Int32", Kind::Int32},
                                    {"Float", Kind::Float},
                                    {"String", Kind::String},
                                    {"Boolean", Kind::Boolean},
                                    {"SpriteRenderer", Kind::SpriteRenderer},
                                    {"Tilemap", Kind::Tilemap},
                                    {"UI_Text", Kind::UI_Text},
                                    {"UI_Image", Kind::UI_Image},
                                    {"UI_Button", Kind::UI_Button},
                                    {"UI_Scrollbar", Kind::UI_Scrollbar},
                                    {"UI_ScrollRect", Kind::UI_ScrollRect},
                                    {"UI_Toggle", Kind::UI_Toggle},
                                    {"UI_Slider", Kind::UI_Slider},
                                    {"UI_Dropdown", Kind::UI_Dropdown},
                                    {"UI_InputField", Kind::UI_InputField},
                                    {"UI_Canvas", Kind::UI_Canvas},
                                    {"Camera", Kind::Camera},
                                    {"ParticleSystem", Kind::ParticleSystem},
                                    {"Light", Kind::Light},
                                    {"Transform", Kind::Transform},
                                    {"ScrollView", Kind::ScrollView},
                                    {"CanvasGroup", Kind::CanvasGroup},
                                    {"UI_MeshText", Kind::UI_MeshText},
                                    {"UI_MeshTextInputField", Kind::UI_MeshTextInputField},
                                    {"UI_MeshTextDropdown", Kind::UI_MeshTextDropdown},
                                    {"UI_MeshTextWorld", Kind::UI_MeshTextWorld}})
      .Fields(kInjectionFields);
}

}  // namespace kestrin::runtime
