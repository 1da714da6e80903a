#pragma once
// The social sign-in bridge.

#include <functional>

#include "runtime/core/components/kestrin_component.h"

namespace kestrin::runtime {

class FBHelper : public KestrinComponent {
  KESTRIN_OBJECT(FBHelper, KestrinComponent)

 public:
  // Initialises the social SDK; `callback(initialised)` may be empty. The SDK connection
  // is not built yet: it does nothing and calls nothing.
  void Init(std::function<void(bool)> callback);

  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::runtime
