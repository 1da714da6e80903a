#pragma once
// The hub of the outside-SDK bridges.

#include "engine/core/object.h"
#include "runtime/core/root/kestrin_component.h"
#include "runtime/sdk/analytics/tga_helper.h"

namespace kestrin::runtime {

class SDKComponent : public KestrinComponent {
  KESTRIN_OBJECT(SDKComponent, KestrinComponent)

 public:
  // The analytics bridge; null when the boot scene has none.
  TGAHelper* GetTGAHelper() const { return m_TGAHelper.Get(); }

  engine::Ref<TGAHelper> m_TGAHelper;

  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::runtime
