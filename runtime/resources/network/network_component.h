#pragma once
// The network component: HTTP requests and the server configuration.

#include "runtime/core/root/kestrin_component.h"

namespace kestrin::runtime {

class NetworkComponent : public KestrinComponent {
  KESTRIN_OBJECT(NetworkComponent, KestrinComponent)

 public:
  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::runtime
