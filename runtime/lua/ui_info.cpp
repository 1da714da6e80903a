#include "runtime/lua/ui_info.h"

#include "engine/lua/lua.h"

namespace kestrin::runtime {

void UIInfo::BindLua(engine::lua::State& lua) {
  using engine::lua::Table;
  engine::lua::Class<UIInfo>(lua, "Kestrin.Runtime.UIInfo")
      .Property(
          "UIType", [](UIInfo& self) { return self.UIType; }, [](UIInfo& self, runtime::UIType v) { self.UIType = v; })
      .Field("ABPath", &UIInfo::ABPath)
      .Field("AssetName", &UIInfo::AssetName)
      .Field("IsModal", &UIInfo::IsModal)
      .Field("ZOrder", &UIInfo::ZOrder)
      .Field("Priority", &UIInfo::Priority)
      .Field("LuaParams", &UIInfo::LuaParams)
      .Property(
          "uiLayerType", [](UIInfo& self) { return self.uiLayerType; },
          [](UIInfo& self, UILayerType v) { self.uiLayerType = v; });
}

}  // namespace kestrin::runtime
