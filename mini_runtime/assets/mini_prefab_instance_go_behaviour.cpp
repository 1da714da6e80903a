/*
 * Ties the life of an instance's game object to the count kept by the prefab load manager. Awake
 * counts a copied instance, and OnDestroy hands the object back to the manager, which finds its
 * record by instance id. The manager fills the fields itself after adding the component, so a
 * wake-up during that step finds the paths empty and counts nothing.
 */
#include "mini_runtime/assets/mini_prefab_instance_go_behaviour.h"

#include "engine/core/game_object.h"
#include "engine/lua/lua.h"
#include "mini_runtime/assets/mini_asset_component.h"
#include "mini_runtime/assets/mini_prefab_load_manager.h"
#include "mini_runtime/core/mini_root.h"

namespace kestrin::mini {
namespace {

MiniPrefabLoadManager* Manager() {
  MiniAssetComponent* asset = MiniRoot::Asset();
  return asset ? asset->PrefabLoadManager() : nullptr;
}

}  // namespace

const engine::TypeInfo& MiniPrefabInstanceGOBehaviour::StaticType() {
  using B = MiniPrefabInstanceGOBehaviour;
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<B>("Kestrin.MiniRuntime.MiniPrefabInstanceGOBehaviour", [](engine::TypeBuilder<B>& t) {
        t.Field("InstanceID", &B::InstanceID)
            .Field("ABPath", &B::ABPath)
            .Field("AssetName", &B::AssetName)
            .Field("RightNowDestroyOnAsset", &B::RightNowDestroyOnAsset)
            .Field("LuaBehaviour", &B::LuaBehaviour);
      });
  return type;
}

void MiniPrefabInstanceGOBehaviour::Awake() {
  // Only a copy of an instance arrives with its fields set.
  if (ABPath.empty() || AssetName.empty()) return;
  // The copied id still names the source object, so it is replaced with this object's own.
  InstanceID = gameObject()->GetInstanceID();
  if (MiniPrefabLoadManager* manager = Manager()) manager->AddAssetRef(ABPath, AssetName, gameObject());
}

// When the manager itself began the destruction, the id has already left its table, so this call
// gives back no second share.
void MiniPrefabInstanceGOBehaviour::OnDestroy() {
  if (MiniPrefabLoadManager* manager = Manager()) manager->Destroy(gameObject(), RightNowDestroyOnAsset);
}

void MiniPrefabInstanceGOBehaviour::BindLua(engine::lua::State& lua) {
  using B = MiniPrefabInstanceGOBehaviour;
  engine::lua::Class<B>(lua, "Kestrin.MiniRuntime.MiniPrefabInstanceGOBehaviour")
      .Base<engine::Behaviour>()
      .Property("InstanceID", [](B& b) { return b.InstanceID; })
      .Property("ABPath", [](B& b) { return b.ABPath; })
      .Property("AssetName", [](B& b) { return b.AssetName; })
      .Property(
          "RightNowDestroyOnAsset", [](B& b) { return b.RightNowDestroyOnAsset; },
          [](B& b, bool v) { b.RightNowDestroyOnAsset = v; })
      .Property("LuaBehaviour", [](B& b) { return b.LuaBehaviour.Get(); });
}

}  // namespace kestrin::mini
