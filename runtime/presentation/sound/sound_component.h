#pragma once
// The sound component.

#include "runtime/core/components/kestrin_component.h"

namespace kestrin::runtime {

class SoundComponent : public KestrinComponent {
  KESTRIN_OBJECT(SoundComponent, KestrinComponent)

 public:
  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::runtime
