#pragma once
// The group of skeletal-animation shells.

#include "runtime/core/components/kestrin_component.h"

namespace kestrin::runtime {

class RuntimeSpineGroupComponent : public KestrinComponent {
  KESTRIN_OBJECT(RuntimeSpineGroupComponent, KestrinComponent)

 public:
  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::runtime
