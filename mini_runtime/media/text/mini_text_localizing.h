#pragma once
// The companion of a text control that shows what the mini game's Lua
// ("mini_ui_localizing_callback") returns for its key, refreshed when the mini language
// changes (TextLocalizingRefresh from MiniRoot.Localization). It sets the UI text and the
// text-mesh text on its object, each when present. Without the mini localisation, the
// Lua host or the bound callback a refresh keeps the last value.

#include <string>

#include "engine/core/component.h"
#include "engine/lua/fwd.h"
#include "engine/lua/value.h"
#include "engine/text/mesh_text.h"
#include "engine/ui/widgets.h"
#include "mini_runtime/core/events/mini_event_component.h"
#include "mini_runtime/core/mini_definitions.h"

namespace kestrin::mini {

class MiniTextLocalizing final : public engine::Behaviour {
  KESTRIN_OBJECT(MiniTextLocalizing, engine::Behaviour)

 public:
  const std::string& LocalizingKeyName() const { return m_LocalizingKeyName; }
  // A key that differs from the current one is stored and shown at once.
  void SetLocalizingKeyName(const std::string& key);
  const std::string& LocalizingValue() const { return value_; }
  MiniDefinitions::Language Language() const { return language_; }

  // A direct call (nil sender) or an event from MiniRoot.Localization, with a key set.
  void RefreshLocalizedText(const engine::lua::Value& sender);

  static void BindLua(engine::lua::State& lua);

  // Serialised.
  std::string m_LocalizingKeyName;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  std::string value_;
  MiniDefinitions::Language language_ = MiniDefinitions::Language::Unspecified;
  engine::Ref<engine::Text> text_;
  engine::Ref<engine::MeshText> meshText_;
  MiniEventComponent::Handler handler_;
  bool subscribed_ = false;
};

}  // namespace kestrin::mini
