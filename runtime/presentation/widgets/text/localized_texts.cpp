/*
 * Changes what a text shows at two different stages: UICircleTextTool moves the vertices of a
 * finished layout, while CustomText replaces the string itself. Bending edits only generated
 * vertices, so a later layout needs another Bend. Localised content loads on the first OnEnable
 * outside the editor, which also fetches the Lua component that SetContent relies on.
 */
#include "runtime/presentation/widgets/text/localized_texts.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/lua/lua.h"
#include "engine/lua/math_stack.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/lua/lua_component.h"

namespace kestrin::runtime {

namespace lua = engine::lua;
using engine::Vec3;

// ---- UICircleTextTool ----

const engine::TypeInfo& UICircleTextTool::StaticType() {
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<UICircleTextTool>("UICircleTextTool", [](engine::TypeBuilder<UICircleTextTool>& t) {
        t.Field("curveValue", &UICircleTextTool::curveValue).Field("spaceCoff", &UICircleTextTool::spaceCoff);
      });
  return type;
}

void UICircleTextTool::Bend() {
  if (!textComponent_) textComponent_ = GetComponent<engine::MeshText>();
  engine::MeshText* text = textComponent_.Get();
  if (!text) return;
  // The layout has to be current before its vertices are read below.
  text->ForceMeshUpdate();
  engine::TextInfo& info = text->textInfo();
  // A radius of 0 has to stop here, as the angle below divides by it.
  if (info.characterCount == 0 || curveValue == 0) return;
  const float r = static_cast<float>(curveValue);
  for (const engine::TextCharacterInfo& c : info.characterInfo) {
    if (!c.isVisible) continue;
    auto& vertices = info.meshInfo[static_cast<size_t>(c.materialReferenceIndex)].vertices;
    size_t first = static_cast<size_t>(c.vertexIndex);
    // A quad takes four consecutive vertices; one that would run past the array is skipped.
    if (first + 4 > vertices.size()) continue;
    Vec3 bl = vertices[first], tr = vertices[first + 2];
    Vec3 centre{(bl.x + tr.x) * 0.5f, (bl.y + tr.y) * 0.5f, (bl.z + tr.z) * 0.5f};
    // The horizontal position becomes an angle from the top of the circle. With radius 100,
    // spacing 1 and a centre at x = 50, turn is -0.5 radians: the centre moves to x = 47.9 and
    // drops by 12.2. A character at x = 0 stays put, and a negative radius bends the text upwards
    // instead.
    float theta = 1.5707963f - centre.x * spaceCoff / r;
    float turn = theta - 1.5707963f;  // Rz(theta in degrees - 90)
    float cs = std::cos(turn), sn = std::sin(turn);
    for (size_t k = first; k < first + 4; ++k) {
      Vec3 d = vertices[k] - centre;
      Vec3 moved{r * std::cos(theta) + d.x * cs - d.y * sn, r * std::sin(theta) + d.x * sn + d.y * cs, d.z};
      // Subtracting the radius puts the top of the circle back on the character's own height, so
      // the text stays where it was laid out.
      vertices[k] = {moved.x, centre.y + (moved.y - r), moved.z};
    }
  }
  text->UpdateVertexData();
}

void UICircleTextTool::BindLua(lua::State& lua) {
  lua::Class<UICircleTextTool>(lua, "UICircleTextTool")
      .Base<engine::Behaviour>()
      .Field("curveValue", &UICircleTextTool::curveValue)
      .Field("spaceCoff", &UICircleTextTool::spaceCoff);
}

// ---- CustomText ----

const engine::TypeInfo& CustomText::StaticType() {
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<CustomText>("CustomText", [](engine::TypeBuilder<CustomText>& t) {
        t.Field("m_LanguageKey", &CustomText::m_LanguageKey).Field("m_Language", &CustomText::m_Language);
      });
  return type;
}

void CustomText::OnEnable() {
  MeshText::OnEnable();
  if (contentSet_) return;
  // Set before the editor check, so the first enable uses up the automatic load even in the
  // editor; enabling again does not reload the text.
  contentSet_ = true;
  if (engine::Engine::Current().application().isEditor()) return;
  luaComponent_ = KestrinComponentsGroup::GetComponent<LuaComponent>();
  SetContent();
}

// Trims the stored key in place, so LanguageKey() returns the trimmed form afterwards. An empty
// key clears the text without a lookup or an error; a failed lookup clears it and logs the key
// with the object's name.
void CustomText::SetContent() {
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  size_t b = 0, e = m_LanguageKey.size();
  while (b < e && isSpace(m_LanguageKey[b])) ++b;
  while (e > b && isSpace(m_LanguageKey[e - 1])) --e;
  m_LanguageKey = m_LanguageKey.substr(b, e - b);
  if (m_LanguageKey.empty()) {
    text = "";
    return;
  }
  std::string s;
  // The cast holds because OnEnable stores nothing but a LuaComponent in this reference.
  if (auto* luaComponent = static_cast<LuaComponent*>(luaComponent_.Get())) {
    lua::Function localize = luaComponent->GetLocalizationCSEventDelegate;
    // Without the function bound yet there is no text for the key.
    if (localize.IsValid()) s = localize.Call<std::optional<std::string>>(m_LanguageKey).value_or("");
  } else {
    engine::EngineLog::Error("<color=red> CustomText:LuaComponent is Null 获取多语言失败！！</color>");
  }
  if (!s.empty()) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
      // A backslash followed by n, two characters in the localised string, becomes one line feed.
      // A backslash before anything else, or at the very end, is kept.
      if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
        out.push_back('\n');
        ++i;
      } else {
        out.push_back(s[i]);
      }
    }
    text = std::move(out);
    return;
  }
  text = "";
  const std::string& name = gameObject()->name();
  engine::EngineLog::Error("<color=red> CustomText:Language is Null Key:" + m_LanguageKey + "  objName:" + name +
                           "</color>");
  engine::EngineLog::Error("<color=red> Key:" + m_LanguageKey + "  ObjName:" + name +
                           " 多语言获取失败，请检查Key是否配置</color>");
}

void CustomText::BindLua(lua::State& lua) {
  lua::Class<CustomText>(lua, "CustomText")
      .Base<engine::MeshText>()
      .Field("m_LanguageKey", &CustomText::m_LanguageKey)
      .Property("LanguageKey", [](CustomText& t) { return t.LanguageKey(); })
      .Property("LanguageType", &CustomText::LanguageType)
      .Method("SetContent", &CustomText::SetContent);
}

}  // namespace kestrin::runtime
