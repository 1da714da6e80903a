#pragma once
// The event bus component.

#include "runtime/core/root/kestrin_component.h"

namespace kestrin::runtime {

class EventComponent : public KestrinComponent {
  KESTRIN_OBJECT(EventComponent, KestrinComponent)

 public:
  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::runtime
