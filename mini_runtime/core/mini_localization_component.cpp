#include "mini_runtime/core/mini_localization_component.h"

#include "mini_runtime/core/mini_kestrin_components_group.h"
#include "mini_runtime/core/mini_kestrin_exception.h"
#include "mini_runtime/lua/mini_lua_component.h"

namespace kestrin::mini {

const engine::TypeInfo& MiniLocalizationComponent::StaticType() {
  using L = MiniLocalizationComponent;
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<L>("Kestrin.MiniRuntime.MiniLocalizationComponent",
                                [](engine::TypeBuilder<L>& t) { t.Field("m_Language", &L::m_Language); });
  return type;
}

void MiniLocalizationComponent::SetLanguage(Language language, bool launchSet) {
  if (language == Language::Unspecified) throw MiniKestrinException("Language 无效。");
  m_RuntimeLastLanguage = launchSet ? Language::ChineseSimplified : m_Language;
  m_Language = language;
  auto* lua = MiniKestrinComponentsGroup::GetComponent<MiniLuaComponent>();
  if (!lua || !lua->Env()) return;
  lua->LuaRelateLocalizationTableDataFromCSEventDelegate =
      lua->GetGlobalValue<engine::lua::Function>("__MINI_RELATE_LOCALIZATION_TABLE_DATA");
  if (lua->LuaRelateLocalizationTableDataFromCSEventDelegate.IsValid())
    lua->LuaRelateLocalizationTableDataFromCSEventDelegate.Call();
}

void MiniLocalizationComponent::BindLua(engine::lua::State& lua) {
  using L = MiniLocalizationComponent;
  engine::lua::Class<L>(lua, "Kestrin.MiniRuntime.MiniLocalizationComponent")
      .Base<MiniKestrinComponent>()
      .Property("Language", &L::GetLanguage)
      .Property("LanguageName", [](L& self) { return MiniDefinitions::LanguageName(self.GetLanguage()); })
      .Property("LanguageIndex", [](L& self) { return static_cast<int>(self.GetLanguage()); })
      .Property("RuntimeLastLanguage", &L::RuntimeLastLanguage)
      .Property("RuntimeLastLanguageName",
                [](L& self) { return MiniDefinitions::LanguageName(self.RuntimeLastLanguage()); })
      .Property("RuntimeLastLanguageIndex", [](L& self) { return static_cast<int>(self.RuntimeLastLanguage()); })
      .Method("SetLanguage", &L::SetLanguage)
      .Params({"language", "launchSet"});
}

}  // namespace kestrin::mini
