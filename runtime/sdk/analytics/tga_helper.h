#pragma once
// The analytics bridge.

#include <string>

#include "runtime/core/root/kestrin_component.h"
#include "runtime/sdk/analytics/tga_value.h"

namespace kestrin::runtime {

class TGAHelper : public KestrinComponent {
  KESTRIN_OBJECT(TGAHelper, KestrinComponent)

 public:
  // Sends an event. `properties` may be null; it is changed in place by the checks.
  void Track(const std::string& eventName, TgaProperties* properties, bool bConvertStringToObject);

  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::runtime
