/*
 * Switches the mini game's language and translates the device's language into the runtime's own
 * enumeration. A switch stores the new state first, then has Lua relate its localization table
 * data, and last fires the text refresh event, so listeners run with the new language and after
 * the Lua step. The Lua step is skipped without a Lua environment, but the event still fires when
 * an event component exists.
 */
#include "mini_runtime/core/mini_localization_component.h"

#include <array>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/system_language.h"
#include "mini_runtime/core/events/mini_event_component.h"
#include "mini_runtime/core/mini_kestrin_components_group.h"
#include "mini_runtime/core/mini_kestrin_exception.h"
#include "mini_runtime/core/mini_root.h"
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
  // The check comes before any change, so a refused call leaves both languages as they were.
  if (language == Language::Unspecified) throw MiniKestrinException("Language 无效。");
  // The old language must be saved before it is overwritten. Going from English to French leaves
  // English as the last language; a launch call records ChineseSimplified instead, whatever was
  // set before. Setting the current language again is not filtered out and repeats the whole
  // refresh.
  m_RuntimeLastLanguage = launchSet ? Language::ChineseSimplified : m_Language;
  m_Language = language;
  auto* lua = MiniKestrinComponentsGroup::GetComponent<MiniLuaComponent>();
  if (lua && lua->Env()) {
    // The global is fetched anew on every switch, so a function that scripts have defined or
    // replaced since the last one is used.
    lua->LuaRelateLocalizationTableDataFromCSEventDelegate =
        lua->GetGlobalValue<engine::lua::Function>("__MINI_RELATE_LOCALIZATION_TABLE_DATA");
    if (lua->LuaRelateLocalizationTableDataFromCSEventDelegate.IsValid())
      lua->LuaRelateLocalizationTableDataFromCSEventDelegate.Call();
  }
  if (MiniEventComponent* events = MiniRoot::Event())
    events->Fire(EventSender(), MiniEventCmd::TextLocalizingRefresh, nullptr);
}

// Yields the sender that goes with the event: the component as a bound Lua object when an
// environment exists, otherwise its bare address as light userdata.
engine::lua::Value MiniLocalizationComponent::EventSender() const {
  // The binding is used with the non-const pointer type, so the const of this method has to be
  // cast away first.
  auto* self = const_cast<MiniLocalizationComponent*>(this);
  auto* lua = MiniKestrinComponentsGroup::GetComponent<MiniLuaComponent>();
  if (!lua || !lua->Env()) return engine::lua::Value::LightUserdata(this);
  lua_State* L = lua->Env()->L();
  engine::lua::Stack<MiniLocalizationComponent*>::Push(L, self);
  engine::lua::Value sender = engine::lua::Value::FromStack(L, -1);
  // The pushed object is popped once the value has been taken, so the Lua stack returns to its
  // former height.
  lua_pop(L, 1);
  return sender;
}

// Translates by name because the two enumerations number their members differently: Japanese is 22
// in the device list and 27 in Language.
MiniLocalizationComponent::Language MiniLocalizationComponent::SystemLanguage() const {
  using Device = engine::SystemLanguage;
  // The device languages by value, as engine::SystemLanguage lists them.
  static constexpr std::array<std::string_view, 45> kDeviceNames = {
      "Afrikaans",  "Arabic",   "Basque",  "Belarusian",    "Bulgarian",  "Catalan",           "Chinese",
      "Czech",      "Danish",   "Dutch",   "English",       "Estonian",   "Faroese",           "Finnish",
      "French",     "German",   "Greek",   "Hebrew",        "Hungarian",  "Icelandic",         "Indonesian",
      "Italian",    "Japanese", "Korean",  "Latvian",       "Lithuanian", "Norwegian",         "Polish",
      "Portuguese", "Romanian", "Russian", "SerboCroatian", "Slovak",     "Slovenian",         "Spanish",
      "Swedish",    "Thai",     "Turkish", "Ukrainian",     "Vietnamese", "ChineseSimplified", "ChineseTraditional",
      "Hindi",      "Unknown",  ""};
  // Ties the table to the enumeration: "Unknown" is entry 43 here, so a member added or removed
  // before it stops the build instead of shifting names silently. Two members trading places would
  // not be noticed.
  static_assert(static_cast<size_t>(Device::Unknown) == 43);
  Device device = engine::Engine::Current().application().device().language;
  // Language has no plain Chinese or Portuguese member, so a lookup by name would end in
  // Unspecified; these two are mapped by hand.
  if (device == Device::Chinese) return Language::ChineseSimplified;
  if (device == Device::Portuguese) return Language::PortuguesePortugal;
  auto index = static_cast<size_t>(device);
  // A value beyond the table must not index it. Names without a member in Language, such as
  // "Hindi", also end in Unspecified, which SetLanguage refuses, so a caller has to check before
  // passing the result on.
  if (index >= kDeviceNames.size()) return Language::Unspecified;
  return MiniDefinitions::ParseLanguage(kDeviceNames[index]).value_or(Language::Unspecified);
}

void MiniLocalizationComponent::BindLua(engine::lua::State& lua) {
  using L = MiniLocalizationComponent;
  // The language properties are read-only to scripts; a change has to go through SetLanguage,
  // which also runs the refresh.
  engine::lua::Class<L>(lua, "Kestrin.MiniRuntime.MiniLocalizationComponent")
      .Base<MiniKestrinComponent>()
      .Property("Language", &L::GetLanguage)
      .Property("LanguageName", [](L& self) { return MiniDefinitions::LanguageName(self.GetLanguage()); })
      .Property("LanguageIndex", [](L& self) { return static_cast<int>(self.GetLanguage()); })
      .Property("RuntimeLastLanguage", &L::RuntimeLastLanguage)
      .Property("RuntimeLastLanguageName",
                [](L& self) { return MiniDefinitions::LanguageName(self.RuntimeLastLanguage()); })
      .Property("RuntimeLastLanguageIndex", [](L& self) { return static_cast<int>(self.RuntimeLastLanguage()); })
      .Property("SystemLanguage", &L::SystemLanguage)
      .Property("SystemLanguageName", [](L& self) { return MiniDefinitions::LanguageName(self.SystemLanguage()); })
      .Property("SystemLanguageIndex", [](L& self) { return static_cast<int>(self.SystemLanguage()); })
      .Method("SetLanguage", &L::SetLanguage)
      .Params({"language", "launchSet"});
}

}  // namespace kestrin::mini
