#pragma once
// A mini framework component with nothing of its own: it registers like every other.

#include "engine/lua/fwd.h"
#include "mini_runtime/core/mini_kestrin_component.h"

namespace kestrin::mini {

class MiniTableComponent final : public MiniKestrinComponent {
  KESTRIN_OBJECT(MiniTableComponent, MiniKestrinComponent)

 public:
  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::mini
