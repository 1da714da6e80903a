#pragma once
// The account and play-time services of one store; stubs on this platform.

#include "runtime/core/components/kestrin_component.h"

namespace kestrin::runtime {

class TapHelper : public KestrinComponent {
  KESTRIN_OBJECT(TapHelper, KestrinComponent)

 public:
  // Nothing on this platform.
  void Init();

  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::runtime
