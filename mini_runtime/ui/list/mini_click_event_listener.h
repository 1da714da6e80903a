#pragma once
// A click relay on a UI object: its pointer-click handler hands the object to the one
// single-click handler set on it.

#include <functional>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/lua/fwd.h"

namespace kestrin::mini {

class MiniClickEventListener : public engine::Behaviour {
  KESTRIN_OBJECT(MiniClickEventListener, engine::Behaviour)

 public:
  using ClickHandler = std::function<void(engine::GameObject*)>;

  // The relay on `object`, added when there is none.
  static MiniClickEventListener* Get(engine::GameObject& object);
  void SetClickEventHandler(ClickHandler handler) { onClick_ = std::move(handler); }
  // The pointer click: the handler, when one is set, receives this object.
  void OnPointerClick();

  static void BindLua(engine::lua::State& lua);

 private:
  ClickHandler onClick_;
};

}  // namespace kestrin::mini
