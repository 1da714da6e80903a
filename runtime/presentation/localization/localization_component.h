#pragma once
// The localisation component: languages and localised texts.

#include "runtime/core/components/kestrin_component.h"

namespace kestrin::runtime {

class LocalizationComponent : public KestrinComponent {
  KESTRIN_OBJECT(LocalizationComponent, KestrinComponent)

 public:
  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::runtime
