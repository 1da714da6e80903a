#pragma once
// The asset cache: reference-counted assets and scenes out of the bundles of the bundle
// loader (or, in the editor resource mode, out of the game's source files).
//
// An asset is addressed by a type name, the asset folder of its bundle ("abPath") and its
// asset name; the cache key is "{abPath}/{assetName}{suffix}", the suffix being the
// editor's file suffix of the type (empty outside the editor resource mode). Only two
// type names change what happens: "Scene" (a scene, loaded additively by name) and
// "Sprite" (a synchronous load asks the bundle for a sprite).
//
// Holders: every load returned, and every load callback served, counts one holder and
// must be balanced by one Unload. When the last holder releases an asset it waits in the
// unload table for its delay, counted in frame steps: the asset delay (3600 by default)
// plus one per entry already waiting, or the scene delay (60) for a scene. It is unloaded,
// and its bundle reference released, in the (delay + 2)-th step after the release; a
// load in between reuses it.
//
// Callbacks run in a frame step, never inside the call that asked, except the unload
// callback of an immediate release. A load callback receives (abPath, assetName, asset);
// failures, asynchronous ones included, answer null at a later frame step and count no
// holder. Callback failures follow CallbackPass.
//
// Tables are visited in insertion order. Main thread only.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/bundle_requests.h"
#include "engine/core/object.h"
#include "engine/lua/fwd.h"
#include "runtime/resources/assets/editor_assets.h"
#include "runtime/resources/common/load_callback.h"
#include "runtime/resources/common/ordered_map.h"

namespace kestrin::engine {
class AssetBundle;
class Scene;
}  // namespace kestrin::engine

namespace kestrin::runtime {

class ABLoadManager;
class AssetComponent;

class AssetLoadManager {
 public:
  using AssetLoadOverCallback = LoadCallback<const std::string&, const std::string&, engine::Object*>;
  using AssetUnloadOverCallback = LoadCallback<const std::string&, const std::string&>;

  // The asynchronous operation of a loading entry: an asset request on an open bundle, a
  // scene load, or an editor source read.
  struct LoadRequest {
    std::shared_ptr<engine::AssetRequest> asset;
    std::shared_ptr<engine::SceneRequest> scene;
    std::shared_ptr<EditorAssets::Request> editor;
    explicit operator bool() const { return asset || scene || editor; }
    bool isDone() const;
  };

  struct AssetObject {
    std::string TypeName;  // of the first request
    std::string ABPath;
    std::string AssetName;  // for a scene, the scene name
    std::string AssetPath;  // the cache key
    bool IsScene = false;
    // Load callbacks still to run in the callback pass under way.
    int LockCallbackCount = 0;
    std::vector<AssetLoadOverCallback> AssetLoadOverCallbackList;
    std::vector<AssetUnloadOverCallback> AssetUnloadOverCallbackList;
    int InstanceID = 0;  // of the asset object; not used for scenes
    LoadRequest Request;
    engine::Ref<engine::Object> Asset;  // null for scenes
    // A weak asset is unloaded when nothing holds it; a resident one stays loaded.
    bool IsWeak = true;
    int RefCount = 0;
    // The countdown in frame steps while in the unload table; negative: unload now.
    int UnloadTickNum() const;

    static void BindLua(engine::lua::State& lua);

   private:
    friend class AssetLoadManager;
    const AssetLoadManager* owner_ = nullptr;
    std::weak_ptr<const bool> ownerAlive_;  // the scripts may keep an entry beyond its cache
    bool holdsBundle_ = false;              // a bundle reference was taken for this entry
    bool syncCompleting_ = false;           // a synchronous load is finishing this loading entry
    // The unload table: an entry is either scheduled (its countdown implied by the pass
    // count) or watched (evaluated at every pass, its countdown held in `tick_`).
    bool inUnload_ = false;
    bool scheduled_ = false;
    bool watched_ = false;
    uint64_t unloadSeq_ = 0;  // table order
    uint64_t dueAt_ = 0;      // the pass that finds it due
    uint64_t lastPass_ = 0;   // the last pass that visited it
    int tick_ = 0;
  };
  using Entry = std::shared_ptr<AssetObject>;
  using Table = OrderedMap<std::string, Entry>;

  struct PreloadAssetObject {
    std::string TypeName, ABPath, AssetName, AssetPath;
    bool IsScene = false;
    bool IsWeak = true;
    LoadCallback<const std::string&, const std::string&, engine::Object*> AssetLoadOverCallback;
  };

  // Looks the asset component up (missing: Fatal "Asset Component 无效。" and no bundle
  // loader, so that nothing loads) and creates the bundle loader.
  AssetLoadManager(bool editorResourceMode, bool checkBundleName, int unloadAssetDelay, int unloadSceneDelay,
                   int collectThreshold);
  ~AssetLoadManager();
  AssetLoadManager(const AssetLoadManager&) = delete;
  AssetLoadManager& operator=(const AssetLoadManager&) = delete;

  // The asset now, counting one holder; null when there is none (with "资源不存在!!..."
  // under StrictCheck). Finishes an asynchronous load of the same asset in flight; its
  // waiting callbacks still run at the next frame step.
  engine::Object* LoadSync(const std::string& typeName, const std::string& abPath, const std::string& assetName);
  // `overCallback` runs at a later frame step with the asset (counting one holder) or null.
  void LoadAsync(const std::string& typeName, const std::string& abPath, const std::string& assetName,
                 AssetLoadOverCallback overCallback);
  // Queues a background load; at most one starts per frame step, and only while nothing
  // else loads. For an asset loaded or loading already only the weak flag is set; a weak
  // unreferenced one goes back into the unload table.
  void PreLoadAsync(const std::string& typeName, const std::string& abPath, const std::string& assetName,
                    AssetLoadOverCallback overCallback, bool isWeak = true);
  // Releases one holder of the asset; a template instance (a scene object the cache does
  // not hold) is destroyed instead. `overCallback` runs when the asset is unloaded;
  // `rightNow` unloads it during the call when this was the last holder.
  void Unload(engine::Object* asset, AssetUnloadOverCallback overCallback = nullptr, bool rightNow = false);
  // The same for a loaded scene, found by name.
  void Unload(const engine::Scene* scene, AssetUnloadOverCallback overCallback = nullptr, bool rightNow = false);
  // Unloads every weak entry of the unload table that nothing holds or waits for.
  void ForceUnloadUnusedAssets();
  // Whether the manifest lists the bundle (the asset inside is not looked up); false in
  // the editor resource mode.
  bool IsFileExist(const std::string& typeName, const std::string& abPath, const std::string& assetName) const;

  // Registers an object loaded elsewhere as a loaded entry with one holder. A key that is
  // cached already raises KestrinException.
  void AddAsset(const std::string& typeName, const std::string& abPath, const std::string& assetName,
                engine::Object* asset);
  // One more holder of a loaded entry (missing: "AssetLoadManager 追加引用计数错误 : {key}"
  // under StrictCheck).
  void AddAssetRef(const std::string& typeName, const std::string& abPath, const std::string& assetName);
  // Takes back the first waiting request with this callback (a failed one whose null
  // answer is still due included); it is not called.
  void RemoveCallBack(const std::string& typeName, const std::string& abPath, const std::string& assetName,
                      const AssetLoadOverCallback& overCallback);
  // The frame step: preloads, the callbacks of loaded entries, finished loads, the unload
  // countdown, then the bundle loader's step.
  void Update();
  // The editor suffix of a type name; "" outside the editor resource mode.
  std::string GetAssetSuffix(const std::string& typeName) const;
  std::string GetKey(const std::string& typeName, const std::string& abPath, const std::string& assetName) const;

  void SetUnloadAssetDelayFrameNum(int frames) { unloadAssetDelay_ = frames; }
  void SetUnloadSceneDelayFrameNum(int frames) { unloadSceneDelay_ = frames; }
  void SetLoadedMaxNumToCleanMemery(int loads) { collectThreshold_ = loads; }

  const Table& LoadingList() const { return loading_; }
  const Table& LoadedList() const { return loaded_; }
  const Table& UnloadList() const { return unload_; }
  const std::deque<PreloadAssetObject>& PreloadedAsyncList() const { return preloads_; }
  const std::vector<Entry>& PendingCallbackList() const { return pending_; }
  const std::unordered_map<int, Entry>& AssetsById() const { return byId_; }
  const std::vector<Entry>& Scenes() const { return scenes_; }
  int LoadsSinceCollect() const { return loadsSinceCollect_; }
  // Null when the asset component was missing.
  ABLoadManager* GetABLoadManager() const { return ab_.get(); }
  const std::shared_ptr<ABLoadManager>& SharedABLoadManager() const { return ab_; }
  const std::shared_ptr<CallbackPass>& Pass() const { return pass_; }

  static void BindLua(engine::lua::State& lua);

 private:
  struct FailedRequest {
    std::string key, abPath, assetName;
    std::vector<AssetLoadOverCallback> callbacks;
  };

  bool StrictCheck() const;
  Entry NewEntry(const std::string& typeName, const std::string& abPath, const std::string& assetName);
  engine::Object* LoadSyncImpl(const std::string& typeName, const std::string& abPath, const std::string& assetName);
  void LoadAsyncImpl(const std::string& typeName, const std::string& abPath, const std::string& assetName,
                     AssetLoadOverCallback overCallback);
  void UnloadImpl(const Entry& entry, int delay, AssetUnloadOverCallback overCallback, bool rightNow);
  // The asset or scene out of an open bundle, now.
  engine::Object* LoadFromBundle(engine::AssetBundle& bundle, AssetObject& entry);
  void OnBundleReadyForAsset(const std::weak_ptr<AssetObject>& entry, engine::AssetBundle* bundle);
  bool IsLoading(const Entry& entry) const;
  // A loading entry that came to nothing leaves the tables; what it took is released and
  // its callbacks answer null at the next frame step.
  void FailLoading(const Entry& entry);
  void ReleaseBundleOf(AssetObject& entry);
  void MoveToLoaded(const Entry& entry);
  void InvokeLoadCallbacks(const Entry& entry);
  void AddHolder(const Entry& entry);
  void SetWeak(const Entry& entry, bool weak);
  void UnloadAssetObject(const Entry& entry);

  void DrainPreloadQueue();
  void FlushLoadedCallbacks();
  void PollLoadingAssets();
  void ProcessUnloadList();

  // The unload table's bookkeeping.
  void AddToUnload(const Entry& entry, int tick);
  void DropFromUnload(AssetObject& entry);
  void Watch(const Entry& entry);
  void Schedule(const Entry& entry, int tickAfterPass);
  int TickOf(const AssetObject& entry) const;

  std::shared_ptr<CallbackPass> pass_ = std::make_shared<CallbackPass>();
  // Callbacks handed to the bundle loader, which may outlive the cache, check this first.
  std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
  int unloadAssetDelay_, unloadSceneDelay_, collectThreshold_;
  Table loading_, loaded_, unload_;
  std::deque<PreloadAssetObject> preloads_;
  engine::Ref<AssetComponent> component_;
  std::shared_ptr<ABLoadManager> ab_;
  std::vector<Entry> pending_;
  std::vector<FailedRequest> failed_;
  std::unordered_map<int, Entry> byId_;
  std::vector<Entry> scenes_;
  int loadsSinceCollect_ = 0;
  bool editorResourceMode_;
  bool checkBundleName_;  // kept for the editor facility
  std::unique_ptr<EditorAssets> editor_;

  uint64_t unloadPasses_ = 0;
  uint64_t unloadSeq_ = 0;
  // Scheduled entries by the pass they fall due in; an entry watched since then is
  // skipped when its pass comes.
  std::unordered_map<uint64_t, std::vector<Entry>> due_;
  std::vector<Entry> watched_;
  std::vector<Entry> scratch_;
};

}  // namespace kestrin::runtime
