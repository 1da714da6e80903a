#pragma once
// The bridge of a second ad network, left empty: no state and no operations.

#include "runtime/core/components/kestrin_component.h"

namespace kestrin::runtime {

class TopOnHelper : public KestrinComponent {
  KESTRIN_OBJECT(TopOnHelper, KestrinComponent)

 public:
  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::runtime
