#include "mini_runtime/mini_registry.h"

#include "engine/core/type_info.h"
#include "mini_runtime/assets/mini_ab_load_manager.h"
#include "mini_runtime/assets/mini_asset_component.h"
#include "mini_runtime/assets/mini_asset_load_manager.h"
#include "mini_runtime/assets/mini_path.h"
#include "mini_runtime/core/mini_assembly.h"
#include "mini_runtime/core/mini_definitions.h"
#include "mini_runtime/core/mini_kestrin_components_group.h"
#include "mini_runtime/core/mini_launcher_component.h"
#include "mini_runtime/core/mini_localization_component.h"
#include "mini_runtime/core/mini_log.h"
#include "mini_runtime/core/mini_root.h"
#include "mini_runtime/core/mini_timer.h"
#include "mini_runtime/core/mini_txt.h"
#include "mini_runtime/lua/mini_encryption.h"
#include "mini_runtime/lua/mini_lua_component.h"
#include "mini_runtime/media/mini_scene_component.h"
#include "mini_runtime/ui/mini_ui_component.h"

namespace kestrin::mini {

void RegisterMiniTypes() {
  engine::TypeRegistry& registry = engine::TypeRegistry::Global();
  for (const engine::TypeInfo* type : {
           &MiniRoot::StaticType(),
           &MiniKestrinComponent::StaticType(),
           &MiniLauncherComponent::StaticType(),
           &MiniAssetComponent::StaticType(),
           &MiniLuaComponent::StaticType(),
           &MiniLocalizationComponent::StaticType(),
           &MiniUIComponent::StaticType(),
           &MiniSceneComponent::StaticType(),
       })
    registry.Add(*type);
}

void BindMiniRuntime(engine::lua::State& lua) {
  MiniLog::BindLua(lua);
  MiniTxt::BindLua(lua);
  MiniTimer::BindLua(lua);
  MiniDefinitions::BindLua(lua);
  MiniAssembly::BindLua(lua);
  MiniEncryption::BindLua(lua);
  MiniPath::BindLua(lua);
  MiniKestrinComponent::BindLua(lua);
  MiniKestrinComponentsGroup::BindLua(lua);
  MiniRoot::BindLua(lua);
  MiniLauncherComponent::BindLua(lua);
  MiniABLoadManager::BindLua(lua);
  MiniAssetLoadManager::BindLua(lua);
  MiniAssetComponent::BindLua(lua);
  MiniLuaComponent::BindLua(lua);
  MiniLocalizationComponent::BindLua(lua);
  MiniUIComponent::BindLua(lua);
  MiniSceneComponent::BindLua(lua);
}

}  // namespace kestrin::mini
