#pragma once
// Texts shaped or filled by the framework: a text bent onto a circular arc, and a text
// whose content comes from the Lua localisation function by key.

#include <string>

#include "engine/core/component.h"
#include "engine/lua/fwd.h"
#include "engine/text/mesh_text.h"

namespace kestrin::runtime {

class UICircleTextTool final : public engine::Behaviour {
  KESTRIN_OBJECT(UICircleTextTool, engine::Behaviour)

 public:
  // The arc's radius in the text's units; 0 leaves the text flat.
  int curveValue = 100;
  // Arc length per unit of horizontal distance.
  float spaceCoff = 1;

  // Lays the text out and bends each visible character's quad onto the arc.
  void Bend();

  static void BindLua(engine::lua::State& lua);

 protected:
  void Start() override { Bend(); }

 private:
  engine::Ref<engine::MeshText> textComponent_;
};

class CustomText final : public engine::MeshText {
  KESTRIN_OBJECT(CustomText, engine::MeshText)

 public:
  std::string m_LanguageKey = "";
  int m_Language = 14;

  const std::string& LanguageKey() const { return m_LanguageKey; }
  int LanguageType() const { return m_Language; }
  // (Re)loads the content from the key through the Lua localisation function.
  void SetContent();

  static void BindLua(engine::lua::State& lua);

 protected:
  void OnEnable() override;

 private:
  bool contentSet_ = false;
  engine::Ref<engine::Object> luaComponent_;
};

}  // namespace kestrin::runtime
