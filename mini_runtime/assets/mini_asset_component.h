#pragma once
// The mini game's asset facade (MiniRoot.Asset): assets and scenes addressed by a type
// name ("Sprite", "LuaAsset"...), an asset folder beginning with "Assets" (its bundle) and
// a name. A refused call (empty or misplaced argument, no cache) does nothing, answers
// null or false and logs nothing. The cache is made when the component starts, from the
// mini launcher's editor resource mode then; without a launcher there is no cache.

#include <functional>
#include <memory>
#include <string>

#include "mini_runtime/assets/mini_asset_load_manager.h"
#include "mini_runtime/assets/mini_prefab_load_manager.h"
#include "mini_runtime/core/mini_kestrin_component.h"

namespace kestrin::mini {

class MiniLauncherComponent;

class MiniAssetComponent : public MiniKestrinComponent {
  KESTRIN_OBJECT(MiniAssetComponent, MiniKestrinComponent)

 public:
  using LoadCallback = MiniAssetLoadManager::MiniAssetLoadOverCallback;
  using UnloadCallback = MiniAssetLoadManager::MiniAssetUnloadOverCallback;

  MiniAssetComponent();
  ~MiniAssetComponent() override;

  // Outside editor resource mode, the bundle manager's LoadManifest (the enter road).
  void LoadManifest();
  engine::Object* LoadAssetSync(const std::string& typeName, const std::string& abPath, const std::string& assetName);
  void LoadAssetAsync(const std::string& typeName, const std::string& abPath, const std::string& assetName,
                      LoadCallback overCallback);
  void PreLoadAssetAsync(const std::string& typeName, const std::string& abPath, const std::string& assetName,
                         LoadCallback overCallback, bool isWeak);
  void UnloadAsset(engine::Object* asset, UnloadCallback overCallback, bool rightNow);
  void ForceUnloadUnusedAssets(std::function<void()> overCallback);
  void LoadSceneSync(const std::string& abPath, const std::string& sceneName);
  void LoadSceneAsync(const std::string& abPath, const std::string& sceneName, LoadCallback overCallback);
  void PreLoadSceneAsync(const std::string& abPath, const std::string& sceneName, LoadCallback overCallback,
                         bool isWeak);
  void UnloadScene(const std::string& sceneName, UnloadCallback overCallback);
  // Template instances (MiniPrefabLoadManager); a refused call (no manager, a folder not
  // beginning with "Assets", an empty name, no parent, no callback for the asynchronous
  // form) makes nothing and calls nothing.
  engine::GameObject* LoadPrefabSync(const std::string& abPath, const std::string& assetName, engine::Transform* parent,
                                     const engine::lua::Table& luaParams);
  void LoadPrefabAsync(const std::string& abPath, const std::string& assetName, engine::Transform* parent,
                       const engine::lua::Table& luaParams, MiniPrefabLoadManager::MiniPrefabLoadOverCallback callback);
  // Null before the component started, or without a launcher.
  MiniPrefabLoadManager* PrefabLoadManager() const { return prefabs_.get(); }
  bool IsAssetExist(const std::string& typeName, const std::string& abPath, const std::string& assetName) const;

  // Stored, and passed on to the cache when it exists.
  void SetUnloadAssetDelayFrameNum(int value);
  void SetLoadedMaxNumToCleanMemery(int value);
  // Whether the registry's mini launcher is in editor resource mode, read now.
  bool EditorResourceMode() const;
  MiniLauncherComponent* LauncherComponent() const { return launcher_.Get(); }
  // Null before the component started, or without a launcher.
  MiniAssetLoadManager* AssetLoadManager() const { return cache_.get(); }

  static void BindLua(engine::lua::State& lua);

  // Serialised.
  int m_UnloadAssetDelayFrameNum = 3600;
  int m_LoadedMaxNumToCleanMemery = 50;

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Ref<MiniLauncherComponent> launcher_;
  std::shared_ptr<MiniAssetLoadManager> cache_;  // shared with scripts that hold it
  std::shared_ptr<MiniPrefabLoadManager> prefabs_;
};

}  // namespace kestrin::mini
