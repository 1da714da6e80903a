#pragma once
// The Apple sign-in bridge.

#include "runtime/core/components/kestrin_component.h"

namespace kestrin::runtime {

class AppleHelper : public KestrinComponent {
  KESTRIN_OBJECT(AppleHelper, KestrinComponent)

 public:
  // Nothing: the sign-in manager is made on demand.
  void Init();

  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::runtime
