#pragma once
// The marker the template loader puts on every instance. It reports the instance's
// destruction, however it comes, so that the template's count follows the live instances;
// a copy of a marked instance (the scripts duplicated it) registers itself.

#include <string>

#include "engine/core/component.h"
#include "engine/lua/fwd.h"

namespace kestrin::runtime {

class PrefabInstanceGOBehaviour : public engine::Behaviour {
  KESTRIN_OBJECT(PrefabInstanceGOBehaviour, engine::Behaviour)

 public:
  int InstanceID = -1;
  std::string ABPath;
  std::string AssetName;
  // The last release this instance's destruction causes gives the template back to the
  // asset cache at once, not after the cache's delay.
  bool RightNowDestroyOnAsset = false;
  // The instance's Lua behaviour, when its root object has one.
  engine::Ref<engine::Component> LuaBehaviour;

  static void BindLua(engine::lua::State& lua);

 protected:
  // A marker copied with its fields set registers its object with the template loader.
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace kestrin::runtime
