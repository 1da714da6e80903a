#pragma once
// The entry point of the store's in-app review prompt.

#include "runtime/core/components/kestrin_component.h"

namespace kestrin::runtime {

class AppReviewHelper : public KestrinComponent {
  KESTRIN_OBJECT(AppReviewHelper, KestrinComponent)

 public:
  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::runtime
