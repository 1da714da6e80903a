#include "runtime/sdk/hub/sdk_component.h"

#include "engine/lua/lua.h"

namespace kestrin::runtime {

const engine::TypeInfo& SDKComponent::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<SDKComponent>(
      "Kestrin.Runtime.SDKComponent",
      [](engine::TypeBuilder<SDKComponent>& t) { t.Field("m_TGAHelper", &SDKComponent::m_TGAHelper); });
  return type;
}

void SDKComponent::BindLua(engine::lua::State& lua) {
  engine::lua::Class<SDKComponent>(lua, "Kestrin.Runtime.SDKComponent")
      .Base<KestrinComponent>()
      .Property("TGAHelper", &SDKComponent::GetTGAHelper);
}

}  // namespace kestrin::runtime
