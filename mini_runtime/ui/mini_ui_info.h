#pragma once
// The record a mini UI is opened or appended with, and the marker on every UI's root.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/lua/fwd.h"
#include "engine/lua/value.h"

namespace kestrin::mini {

class MiniPrefabInstanceGOBehaviour;

enum class MiniUIType : uint8_t { None = 0, Screen = 1, Scene = 2 };

// (abPath, assetName, the UI's Lua class or nil, the UI's root object).
using MiniUILoadOverCallback =
    std::function<void(const std::string&, const std::string&, const engine::lua::Table&, engine::GameObject*)>;

class MiniUIInfo {
 public:
  MiniUIInfo() { SetBlockingMask("Everything"); }

  MiniUIType UIType = MiniUIType::None;
  std::string ABPath;
  std::string AssetName;
  bool IsAppend = false;
  bool IsModal = false;
  int32_t ZOrder = 0;
  int32_t Priority = -1;
  bool CloseOnEscapeKeyUp = false;
  int32_t BlockingMaskValue = -1;  // all layers
  int32_t BlockingObjects = 0;
  engine::lua::Table LuaParams;
  MiniUILoadOverCallback OverCallback;

  // Layer names joined by "|": "Everything" among them sets all layers, else "Nothing" none,
  // else the mask of the named layers (unknown names add nothing).
  void SetBlockingMask(const std::string& names);

  static void BindLua(engine::lua::State& lua);
};

class MiniUIInstanceGOBehaviour : public engine::Behaviour {
  KESTRIN_OBJECT(MiniUIInstanceGOBehaviour, engine::Behaviour)

 public:
  std::shared_ptr<MiniUIInfo> UIInfo;
  // An appended UI's enclosing template instances, nearest first.
  std::vector<engine::Ref<MiniPrefabInstanceGOBehaviour>> Masters;
  bool HasMasters = false;

  static void BindLua(engine::lua::State& lua);

 protected:
  // A UI destroyed behind the manager's back leaves its lists and frees the modal slot.
  void OnDestroy() override;
};

}  // namespace kestrin::mini
