#pragma once
// The record of an opened or queued screen: what was asked for, its queue priority, the
// parameters for its Lua class and the completion callback of an asynchronous request.
// Held by the opened screen's Lua behaviour, by the UI manager's modal slot and queue.

#include <string>

#include "engine/lua/value.h"
#include "runtime/lua/ui_types.h"
#include "runtime/resources/assets/prefab_load_manager.h"

namespace kestrin::runtime {

// The completion callback of an asynchronous request: (bundle path, asset name, instance).
using UIOverCallback = PrefabLoadManager::PrefabLoadOverCallback;

class UIInfo {
 public:
  UIInfo(runtime::UIType uiType, std::string abPath, std::string assetName, bool isModal, int priority,
         engine::lua::Table luaParams = {}, UIOverCallback overCallback = nullptr,
         runtime::UILayerType layer = runtime::UILayerType::Frist)
      : UIType(uiType),
        ABPath(std::move(abPath)),
        AssetName(std::move(assetName)),
        IsModal(isModal),
        Priority(priority),
        LuaParams(std::move(luaParams)),
        uiLayerType(layer),
        OverCallback(std::move(overCallback)) {}

  runtime::UIType UIType;
  std::string ABPath;
  std::string AssetName;
  bool IsModal;
  int ZOrder = 0;  // never set by the framework
  int Priority;
  engine::lua::Table LuaParams;
  runtime::UILayerType uiLayerType;
  UIOverCallback OverCallback;

  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::runtime
