#pragma once
// Pointer relays: a pass-through that hands pointer events on to another object, and a
// click relay that calls a Lua function on a button click or the P key.

#include <functional>

#include "engine/core/component.h"
#include "engine/lua/fwd.h"
#include "engine/lua/value.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/widgets.h"

namespace kestrin::runtime {

class UiPierceButton final : public engine::Behaviour,
                             public engine::IPointerClickHandler,
                             public engine::IPointerDownHandler,
                             public engine::IPointerExitHandler,
                             public engine::IPointerUpHandler {
  KESTRIN_OBJECT(UiPierceButton, engine::Behaviour)

 public:
  // Receives every event of the four kinds; unset or destroyed: nothing is passed on.
  engine::Ref<engine::GameObject> target;

  void OnPointerClick(engine::PointerEventData& event) override;
  void OnPointerDown(engine::PointerEventData& event) override;
  void OnPointerExit(engine::PointerEventData& event) override;
  void OnPointerUp(engine::PointerEventData& event) override;

  static void BindLua(engine::lua::State& lua);
};

class UIArrangeElement final : public engine::Behaviour {
  KESTRIN_OBJECT(UIArrangeElement, engine::Behaviour)

 public:
  static constexpr int kKeyP = 112;
  engine::Ref<engine::Button> button;
  std::function<void()> clickCallback;

  // clickCallback := the table's function "ClickCallback" (empty when it is missing).
  void SetLuaCallback(const engine::lua::Table& callbackTable);

  static void BindLua(engine::lua::State& lua);

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Invoke() {
    if (clickCallback) clickCallback();
  }
};

}  // namespace kestrin::runtime
