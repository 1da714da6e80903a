#pragma once
// The ad mediation bridge.

#include "runtime/core/components/kestrin_component.h"

namespace kestrin::runtime {

class MAXHelper : public KestrinComponent {
  KESTRIN_OBJECT(MAXHelper, KestrinComponent)

 public:
  // Starts the ad mediation SDK. The SDK connection is not built yet: it does nothing.
  void Init();

  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::runtime
