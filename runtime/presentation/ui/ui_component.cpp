#include "runtime/presentation/ui/ui_component.h"

#include "engine/lua/lua.h"

namespace kestrin::runtime {

const engine::TypeInfo& UIComponent::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<UIComponent>(
      "Kestrin.Runtime.UIComponent",
      [](engine::TypeBuilder<UIComponent>& t) { t.Field("m_ScreenUICanvas3", &UIComponent::m_ScreenUICanvas3); });
  return type;
}

void UIComponent::BindLua(engine::lua::State& lua) {
  engine::lua::Class<UIComponent>(lua, "Kestrin.Runtime.UIComponent").Base<KestrinComponent>();
}

}  // namespace kestrin::runtime
