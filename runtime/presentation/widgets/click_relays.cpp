/*
 * Passes pointer and key input on to other code in two independent ways. UiPierceButton sends its
 * four pointer events to the matching handlers of a target object. UIArrangeElement runs one
 * stored Lua callback from two sources: a listener that Awake puts on its button, and a key test
 * in Update. SetLuaCallback may come before or after Awake, because the callback is looked up only
 * when a click or key press arrives.
 */
#include "runtime/presentation/widgets/click_relays.h"

#include "engine/core/game_object.h"
#include "engine/core/keyboard.h"
#include "engine/core/log.h"
#include "engine/lua/lua.h"
#include "engine/lua/math_stack.h"
#include "runtime/core/log/log.h"

namespace kestrin::runtime {

namespace lua = engine::lua;
using engine::PointerEventData;

// ---- UiPierceButton ----

const engine::TypeInfo& UiPierceButton::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<UiPierceButton>(
      "Model.UiPierceButton",
      [](engine::TypeBuilder<UiPierceButton>& t) { t.Field("target", &UiPierceButton::target); });
  return type;
}

void UiPierceButton::OnPointerClick(PointerEventData& event) {
  // The target is resolved anew for each event, so if it is reassigned between a down and its up,
  // the up goes to the new object.
  engine::ExecuteEvents::Execute<engine::IPointerClickHandler>(
      target.Get(), event, [](auto& h, PointerEventData& e) { h.OnPointerClick(e); });
}
void UiPierceButton::OnPointerDown(PointerEventData& event) {
  engine::ExecuteEvents::Execute<engine::IPointerDownHandler>(target.Get(), event,
                                                              [](auto& h, PointerEventData& e) { h.OnPointerDown(e); });
}
void UiPierceButton::OnPointerExit(PointerEventData& event) {
  engine::ExecuteEvents::Execute<engine::IPointerExitHandler>(target.Get(), event,
                                                              [](auto& h, PointerEventData& e) { h.OnPointerExit(e); });
}
void UiPierceButton::OnPointerUp(PointerEventData& event) {
  engine::ExecuteEvents::Execute<engine::IPointerUpHandler>(target.Get(), event,
                                                            [](auto& h, PointerEventData& e) { h.OnPointerUp(e); });
}

void UiPierceButton::BindLua(lua::State& lua) {
  lua::Class<UiPierceButton>(lua, "Model.UiPierceButton")
      .Base<engine::Behaviour>()
      .Field("target", &UiPierceButton::target);
}

// ---- UIArrangeElement ----

const engine::TypeInfo& UIArrangeElement::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<UIArrangeElement>(
      "Kestrin.Runtime.UIArrangeElement",
      [](engine::TypeBuilder<UIArrangeElement>& t) { t.Field("button", &UIArrangeElement::button); });
  return type;
}

void UIArrangeElement::Awake() {
  // Without a button no listener is added, but Update does not use the button, so the key still
  // runs the callback.
  if (!button) {
    engine::EngineLog::Error("UIArrangeElement: no button on " + gameObject()->name());
    return;
  }
  // The listener holds a Ref instead of a bare this, since the button can outlive the component; a
  // later click then finds null and does nothing.
  engine::Ref<UIArrangeElement> self(this);
  button->onClick.AddListener([self] {
    if (UIArrangeElement* me = self.Get()) me->Invoke();
  });
}

void UIArrangeElement::Update() {
  if (engine::Keyboard::GetKeyDown(kKeyP)) Invoke();
}

void UIArrangeElement::SetLuaCallback(const lua::Table& callbackTable) {
  // Cleared first, so each early return below leaves no callback rather than the previous one.
  clickCallback = nullptr;
  if (!callbackTable.IsValid()) return;
  lua::Value found = callbackTable.Get(std::string("ClickCallback"));
  if (!found.IsFunction()) return;
  lua::Function function(found);
  clickCallback = [function] { function.Call(); };
}

void UIArrangeElement::BindLua(lua::State& lua) {
  lua::Class<UIArrangeElement>(lua, "Kestrin.Runtime.UIArrangeElement")
      .Base<engine::Behaviour>()
      .Field("button", &UIArrangeElement::button)
      .Method("SetLuaCallback", &UIArrangeElement::SetLuaCallback)
      .Params({"callbackTable"});
}

}  // namespace kestrin::runtime
