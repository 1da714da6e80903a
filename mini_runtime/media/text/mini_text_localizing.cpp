/*
 * Keeps the texts on an object showing the string that Lua returns for a key. Start subscribes to
 * the language event, finds the text components and does a first refresh; later refreshes come
 * from that event or from a changed key, and all of them pass through RefreshLocalizedText.
 * OnDestroy ends the subscription.
 */
#include "mini_runtime/media/text/mini_text_localizing.h"

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/lua/lua.h"
#include "mini_runtime/core/mini_localization_component.h"
#include "mini_runtime/core/mini_root.h"
#include "mini_runtime/lua/mini_lua_component.h"

namespace kestrin::mini {

const engine::TypeInfo& MiniTextLocalizing::StaticType() {
  using T = MiniTextLocalizing;
  static const engine::TypeInfo type = engine::TypeInfo::Make<T>(
      "Kestrin.MiniRuntime.MiniTextLocalizing",
      [](engine::TypeBuilder<T>& t) { t.Field("m_LocalizingKeyName", &T::m_LocalizingKeyName); });
  return type;
}

void MiniTextLocalizing::Start() {
  if (MiniEventComponent* events = MiniRoot::Event()) {
    // The handler holds a reference it can test instead of a bare `this`, so an event that arrives
    // once the object is gone does nothing.
    engine::Ref<MiniTextLocalizing> self(this);
    handler_ = MiniEventComponent::Handler(
        [self](const engine::lua::Value& sender, const engine::lua::Value&, const std::shared_ptr<MiniEventParams>&) {
          if (MiniTextLocalizing* text = self.Get()) text->RefreshLocalizedText(sender);
        });
    events->Subscribe(MiniEventCmd::TextLocalizingRefresh, engine::lua::Value::LightUserdata(this), handler_);
    subscribed_ = true;
  }
  // Found before the refresh below, which writes through both references.
  text_ = GetComponent<engine::Text>();
  meshText_ = GetComponent<engine::MeshText>();
  RefreshLocalizedText(engine::lua::Value());
}

void MiniTextLocalizing::OnDestroy() {
  MiniEventComponent* events = MiniRoot::Event();
  // Unsubscribing repeats the command, owner pointer and handler given in Start. It is skipped
  // when Start found no event component or the event manager no longer exists.
  if (subscribed_ && events && events->EventManager())
    events->Unsubscribe(MiniEventCmd::TextLocalizingRefresh, engine::lua::Value::LightUserdata(this), handler_);
  subscribed_ = false;
}

void MiniTextLocalizing::SetLocalizingKeyName(const std::string& key) {
  // An unchanged key costs no Lua call. Before Start the text references are still empty, so a new
  // key can update the stored value but is shown by Start's own refresh.
  if (key == m_LocalizingKeyName) return;
  m_LocalizingKeyName = key;
  RefreshLocalizedText(engine::lua::Value());
}

void MiniTextLocalizing::RefreshLocalizedText(const engine::lua::Value& sender) {
  MiniLocalizationComponent* localization = MiniRoot::Localization();
  // A nil sender passes; any other must equal the localisation's own event sender, and is turned
  // away when there is no localisation.
  if (!sender.IsNil() && !(localization && sender == localization->EventSender())) return;
  if (m_LocalizingKeyName.empty() || !localization) return;
  MiniLuaComponent* lua = MiniRoot::Lua();
  if (!lua || !lua->LuaLocalizingCSEventDelegate().IsValid()) return;
  language_ = localization->GetLanguage();
  // An answer that does not read as a string becomes empty and blanks the texts, unlike the early
  // returns above, which keep the last value.
  value_ = lua->LuaLocalizingCSEventDelegate().Call<engine::lua::Value>(m_LocalizingKeyName).AsString().value_or("");
  if (engine::Text* text = text_.Get()) text->text = value_;
  if (engine::MeshText* meshText = meshText_.Get()) meshText->text = value_;
}

void MiniTextLocalizing::BindLua(engine::lua::State& lua) {
  using T = MiniTextLocalizing;
  engine::lua::Class<T>(lua, "Kestrin.MiniRuntime.MiniTextLocalizing")
      .Base<engine::Behaviour>()
      .Property("LocalizingKeyName", &T::LocalizingKeyName,
                [](T& self, const std::string& key) { self.SetLocalizingKeyName(key); })
      .Property("LocalizingValue", &T::LocalizingValue)
      .Property("Language", &T::Language);
}

}  // namespace kestrin::mini
