#pragma once
// The marker on every template instance of the mini runtime. Its destruction, however it
// comes, releases the instance's share of the template; a copy of a marked instance (its
// fields copied with it) registers itself.

#include <string>

#include "engine/core/component.h"
#include "engine/lua/fwd.h"
#include "mini_runtime/lua/mini_lua_behaviour.h"

namespace kestrin::mini {

class MiniPrefabInstanceGOBehaviour : public engine::Behaviour {
  KESTRIN_OBJECT(MiniPrefabInstanceGOBehaviour, engine::Behaviour)

 public:
  int InstanceID = -1;
  std::string ABPath;
  std::string AssetName;
  // When this is the last instance, its template is released at once, not after the delay.
  bool RightNowDestroyOnAsset = false;
  engine::Ref<MiniLuaBehaviour> LuaBehaviour;

  static void BindLua(engine::lua::State& lua);

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace kestrin::mini
