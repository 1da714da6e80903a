/*
 * Registers two button components with the engine's type system and with Lua, and adjusts their
 * lifecycle: one cancels its press when disabled, the other switches its toggle's transitions off
 * on waking. Both overrides also call their base class, and the order of the two steps matters.
 */
#include "mini_runtime/media/text/mini_buttons.h"

#include "engine/core/type_builder.h"
#include "engine/lua/lua.h"

namespace kestrin::mini {

namespace {
constexpr auto kSwitchFields = [](auto& fields) {
  fields.Field("m_Label", &MiniSwitchButton::m_Label).Field("m_TMPLabel", &MiniSwitchButton::m_TMPLabel);
};
}  // namespace

const engine::TypeInfo& MiniButtonScale::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<MiniButtonScale>("Kestrin.MiniRuntime.MiniButtonScale");
  return type;
}

void MiniButtonScale::OnDisable() {
  // Runs before the base class's own disabling, so the press is dropped before that teardown
  // begins.
  CancelPress();
  BtnTweenComponent::OnDisable();
}

void MiniButtonScale::BindLua(engine::lua::State& lua) {
  engine::lua::Class<MiniButtonScale>(lua, "Kestrin.MiniRuntime.MiniButtonScale").Base<runtime::BtnTweenComponent>();
}

const engine::TypeInfo& MiniSwitchButton::StaticType() {
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<MiniSwitchButton>("Kestrin.MiniRuntime.MiniSwitchButton", kSwitchFields);
  return type;
}

void MiniSwitchButton::Awake() {
  Toggle::Awake();
  // Set after the base Awake, so these values replace whatever transitions the toggle was
  // configured with.
  transition = engine::SelectableTransition::None;
  toggleTransition = engine::ToggleTransition::None;
}

// The setters only store the reference; switching the toggle changes neither label here, so
// scripts must update the text themselves.
void MiniSwitchButton::BindLua(engine::lua::State& lua) {
  using S = MiniSwitchButton;
  engine::lua::Class<S>(lua, "Kestrin.MiniRuntime.MiniSwitchButton")
      .Base<engine::Toggle>()
      .Property(
          "Label", [](S& self) { return self.m_Label.Get(); },
          [](S& self, engine::Text* label) { self.m_Label = label; })
      .Property(
          "TMPLabel", [](S& self) { return self.m_TMPLabel.Get(); },
          [](S& self, engine::MeshText* label) { self.m_TMPLabel = label; });
}

}  // namespace kestrin::mini
