#pragma once
// The tracking-permission bridge; the prompt is not used on this platform.

#include "runtime/core/components/kestrin_component.h"

namespace kestrin::runtime {

class ATTHelper : public KestrinComponent {
  KESTRIN_OBJECT(ATTHelper, KestrinComponent)

 public:
  // False: there is no prompt to start on this platform.
  bool Init();

  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::runtime
