#pragma once
// The offerwall bridge.

#include "runtime/core/components/kestrin_component.h"

namespace kestrin::runtime {

class TapJoyHelper : public KestrinComponent {
  KESTRIN_OBJECT(TapJoyHelper, KestrinComponent)

 public:
  // Reads the offerwall configuration and connects the SDK. The SDK connection is not
  // built yet: it does nothing.
  void Init();

  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::runtime
