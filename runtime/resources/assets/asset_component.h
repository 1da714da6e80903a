#pragma once
// The asset facade (Root.Asset): templates, assets, scenes and bundles are loaded and
// released here. It owns the asset cache (asset_load_manager.h), which sits on the bundle
// loader, and the template loader (prefab_load_manager.h), and drives both each frame.
//
// Every operation checks its arguments first: a missing text, an asset folder that does
// not start with "Assets" (case-sensitive) or a missing parent or callback logs the error
// naming the operation and the argument and does nothing else (no callback runs).

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/lua/value.h"
#include "runtime/core/components/kestrin_component.h"
#include "runtime/core/components/launcher_component.h"
#include "runtime/resources/assets/asset_load_manager.h"
#include "runtime/resources/assets/prefab_load_manager.h"

namespace kestrin::runtime {

class AssetComponent : public KestrinComponent {
  KESTRIN_OBJECT(AssetComponent, KestrinComponent)

 public:
  AssetComponent();
  ~AssetComponent() override;

  // Reads the bundle manifest (the bundles and their dependencies); at start-up and after
  // a hot update.
  void LoadManifest();
  // The asset now (one holder, balanced by UnloadAsset), or null.
  engine::Object* LoadAssetSync(const std::string& typeName, const std::string& abPath, const std::string& assetName);
  // `overCallback` runs at a later frame step with (abPath, assetName, asset or null).
  void LoadAssetAsync(const std::string& typeName, const std::string& abPath, const std::string& assetName,
                      AssetLoadManager::AssetLoadOverCallback overCallback);
  // Queues a background load; `overCallback` may be none. A resident preload (isWeak
  // false) stays loaded after its holders released it.
  void PreLoadAssetAsync(const std::string& typeName, const std::string& abPath, const std::string& assetName,
                         AssetLoadManager::AssetLoadOverCallback overCallback, bool isWeak = true);
  // Releases one holder (null: a warning). `overCallback` runs when the asset is unloaded;
  // `rightNow` unloads the last holder's asset during the call.
  void UnloadAsset(engine::Object* asset, AssetLoadManager::AssetUnloadOverCallback overCallback = nullptr,
                   bool rightNow = false);
  void UnloadAsset(const engine::Scene* scene, AssetLoadManager::AssetUnloadOverCallback overCallback = nullptr,
                   bool rightNow = false);
  // Unloads every unreferenced asset waiting in the unload table, then collects garbage.
  void ForceUnloadUnusedAssets();
  // Whether the manifest lists the bundle; false for an empty argument.
  bool IsFileExist(const std::string& typeName, const std::string& abPath, const std::string& assetName);
  // An instance of the template under `parent`, with the Lua parameters handed to its Lua
  // behaviour; null when there is none.
  engine::GameObject* LoadPrefabSync(const std::string& abPath, const std::string& assetName, engine::Transform* parent,
                                     const engine::lua::Table& luaParams = {});
  // The same at a later frame step: `overCallback` receives (abPath, assetName, instance).
  void LoadPrefabAsync(const std::string& abPath, const std::string& assetName, engine::Transform* parent,
                       const engine::lua::Table& luaParams, PrefabLoadManager::PrefabLoadOverCallback overCallback);
  // Destroys an instance and releases its template reference.
  void DestroyPrefabSync(engine::GameObject* go, bool rightNow = false);

  // Settings; they also reach the live cache.
  void SetUnloadAssetDelayFrameNum(int frames);
  void SetUnloadSceneDelayFrameNum(int frames);
  void SetLoadedMaxNumToCleanMemery(int loads);
  // Missing assets and reference errors are logged while on (the default).
  bool StrictCheck() const { return strictCheck_; }
  void SetStrictCheck(bool value) { strictCheck_ = value; }

  // Null when the launcher was missing at creation.
  AssetLoadManager* GetAssetLoadManager() const { return assets_.get(); }
  PrefabLoadManager* GetPrefabLoadManager() const { return prefabs_.get(); }

  static void BindLua(engine::lua::State& lua);

  // Serialised settings; the boot scene may set them.
  int m_UnloadAssetDelayFrameNum = 3600;
  int m_UnloadSceneDelayFrameNum = 60;
  int m_LoadedMaxNumToCleanMemery = 50;

 protected:
  // Also follows the launcher's low-memory announcement.
  void OnCreate() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool CheckLoadArguments(const char* operation, const std::string& typeName, const std::string& abPath,
                          const std::string& assetName, bool detailed);
  bool CheckPrefabArguments(const char* operation, const std::string& abPath, const std::string& assetName,
                            engine::Transform* parent);

  std::shared_ptr<PrefabLoadManager> prefabs_;
  std::shared_ptr<AssetLoadManager> assets_;
  bool strictCheck_ = true;
  engine::Ref<LauncherComponent> launcher_;
  int lowMemorySubscription_ = 0;
};

}  // namespace kestrin::runtime
