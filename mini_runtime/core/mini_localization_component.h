#pragma once
// The mini game's language. Leaving a mini game keeps it, so the next entry starts from
// the last one until the enter road sets its own.

#include <string>

#include "engine/lua/lua.h"
#include "mini_runtime/core/mini_definitions.h"
#include "mini_runtime/core/mini_kestrin_component.h"

namespace kestrin::mini {

class MiniLocalizationComponent : public MiniKestrinComponent {
  KESTRIN_OBJECT(MiniLocalizationComponent, MiniKestrinComponent)

 public:
  using Language = MiniDefinitions::Language;

  Language GetLanguage() const { return m_Language; }
  Language RuntimeLastLanguage() const { return m_RuntimeLastLanguage; }
  // The device's language as a member of the same name (device Chinese is
  // ChineseSimplified, Portuguese PortuguesePortugal); Unspecified when there is none.
  Language SystemLanguage() const;

  // Makes `language` current. The previous language is remembered as the last one, or
  // ChineseSimplified when `launchSet` (the enter road). While the mini Lua host has an
  // environment, its "__MINI_RELATE_LOCALIZATION_TABLE_DATA" is read afresh and called;
  // a Lua error of it passes to the caller and nothing is fired. Then TextLocalizingRefresh
  // is queued on MiniRoot.Event (when there is one) for its next drain. Unspecified raises
  // MiniKestrinException "Language 无效。" and changes nothing.
  void SetLanguage(Language language, bool launchSet);
  // The sender its refresh events carry: the component as the scripts see it, or its
  // address while the mini Lua host has no environment.
  engine::lua::Value EventSender() const;

  static void BindLua(engine::lua::State& lua);

  // Serialised.
  Language m_Language = Language::Unspecified;

 private:
  Language m_RuntimeLastLanguage = Language::ChineseSimplified;
};

}  // namespace kestrin::mini
