#pragma once
// The consent bridge.

#include "runtime/core/components/kestrin_component.h"

namespace kestrin::runtime {

class CMPHelper : public KestrinComponent {
  KESTRIN_OBJECT(CMPHelper, KestrinComponent)

 public:
  // Starts consent handling; true when it started. Consent handling is not built yet:
  // it answers false.
  bool Init();

  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::runtime
