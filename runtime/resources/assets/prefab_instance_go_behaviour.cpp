#include "runtime/resources/assets/prefab_instance_go_behaviour.h"

#include "engine/core/game_object.h"
#include "engine/lua/lua.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/resources/assets/asset_component.h"
#include "runtime/resources/assets/prefab_load_manager.h"

namespace kestrin::runtime {

namespace {
using B = PrefabInstanceGOBehaviour;
constexpr auto kFields = [](auto& fields) {
  fields.Field("InstanceID", &B::InstanceID)
      .Field("ABPath", &B::ABPath)
      .Field("AssetName", &B::AssetName)
      .Field("RightNowDestroyOnAsset", &B::RightNowDestroyOnAsset)
      .ReadOnlyField("LuaBehaviour", &B::LuaBehaviour);
};
}  // namespace

const engine::TypeInfo& PrefabInstanceGOBehaviour::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<B>("Kestrin.Runtime.PrefabInstanceGOBehaviour", kFields);
  return type;
}

namespace {
PrefabLoadManager* Loader() {
  auto* asset = KestrinComponentsGroup::Find<AssetComponent>();
  return asset ? asset->GetPrefabLoadManager() : nullptr;
}
}  // namespace

void PrefabInstanceGOBehaviour::Awake() {
  if (ABPath.empty() || AssetName.empty()) return;
  InstanceID = gameObject()->GetInstanceID();
  if (PrefabLoadManager* loader = Loader()) loader->AddAssetRef(ABPath, AssetName, gameObject());
}

void PrefabInstanceGOBehaviour::OnDestroy() {
  if (PrefabLoadManager* loader = Loader()) loader->Destroy(gameObject(), RightNowDestroyOnAsset);
}

void PrefabInstanceGOBehaviour::BindLua(engine::lua::State& lua) {
  engine::lua::Class<B>(lua, "Kestrin.Runtime.PrefabInstanceGOBehaviour").Base<engine::Behaviour>().Fields(kFields);
}

}  // namespace kestrin::runtime
