#pragma once
// The mini game's asset cache. Every asset and scene is cached under its key
// (GetAssetPath), counted, and unloaded only after UnloadAssetDelayFrameNum frames
// without a reference (scenes at once). Preloads run one per frame and only while nothing
// else loads; after more than LoadedMaxNumToCleanMemery asynchronous loads an idle cache
// asks for a memory collection. Bundles come from the bundle manager it owns.
//
// References: every LoadSync that gives an asset and every load callback that is called
// with one holds one reference, given back with Unload. A failed load gives back the
// bundle reference it took; callbacks waiting for it are called with no asset in the
// next callback pass and hold nothing.
//
// Callback passes follow callback_errors.h. Main thread only; the tables keep insertion
// order.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/bundle_requests.h"
#include "engine/core/object.h"
#include "engine/lua/fwd.h"
#include "mini_runtime/assets/mini_ab_load_manager.h"
#include "mini_runtime/core/mini_definitions.h"
#include "runtime/resources/common/load_callback.h"
#include "runtime/resources/common/ordered_map.h"

namespace kestrin::mini {

class MiniAssetLoadManager {
 public:
  struct AssetObject;
  using Record = std::shared_ptr<AssetObject>;
  // Copies of a callback are equal, and so are callbacks made from one Lua function, so
  // that a caller can take back a request (RemoveCallBack).
  using MiniAssetLoadOverCallback = runtime::LoadCallback<const Record&, engine::Object*>;
  using MiniAssetUnloadOverCallback = std::function<void(const Record& assetObject)>;

  struct AssetObject {
    std::string TypeName, ABPath, AssetName, AssetPath;
    MiniOriginType Origin = MiniOriginType::None;
    bool IsScene = false;
    int LockCallbackCount = 0;
    std::vector<MiniAssetLoadOverCallback> AssetLoadOverCallbackList;
    std::vector<MiniAssetUnloadOverCallback> AssetUnloadOverCallbackList;
    int InstanceID = 0;
    std::shared_ptr<engine::AssetRequest> AssetRequest;  // an asset load in progress
    std::shared_ptr<engine::SceneRequest> SceneRequest;  // a scene load in progress
    engine::Ref<engine::Object> Asset;
    bool IsWeak = true;
    int RefCount = 0;
    int UnloadTickNum = 0;
    bool completingSync = false;  // a LoadSync is finishing the record: start nothing for it
    bool HasRequest() const { return AssetRequest || SceneRequest; }
  };

  struct PreloadAssetObject {
    std::string TypeName, ABPath, AssetName, AssetPath;
    bool IsScene = false;
    bool IsWeak = true;
    MiniAssetLoadOverCallback AssetLoadOverCallback;
  };

  // `editorResourceMode` is fixed for the cache's life.
  MiniAssetLoadManager(bool editorResourceMode, int unloadDelayFrames, int loadedMaxNumToCleanMemory);
  ~MiniAssetLoadManager();
  MiniAssetLoadManager(const MiniAssetLoadManager&) = delete;
  MiniAssetLoadManager& operator=(const MiniAssetLoadManager&) = delete;

  // The cache key: "<abPath>/<assetName><suffix>", the suffix only in editor resource mode.
  std::string GetAssetPath(const std::string& typeName, const std::string& abPath, const std::string& assetName) const;
  // The type's project-file suffix in editor resource mode, else "".
  std::string GetAssetSuffix(const std::string& typeName) const;
  // Outside editor resource mode: whether the manifest lists the folder's bundle; in it,
  // whether the project file exists.
  bool IsFileExist(const std::string& typeName, const std::string& abPath, const std::string& assetName) const;
  // Editor resource mode: the project file of the asset ("<project>/<abPath>/<name><suffix>",
  // else the one file of that name below the folder), or "" when there is none or several.
  std::string GetAssetAbsoluteFullPath(const std::string& typeName, const std::string& abPath,
                                       const std::string& assetName) const;

  // The asset now, with one reference; null for a scene (loaded additively and counted),
  // an asset that does not exist, or a failed load (nothing then stays counted).
  engine::Object* LoadSync(const std::string& typeName, const std::string& abPath, const std::string& assetName);
  // Calls `callback` in a later callback pass (never inside this call) with the asset and
  // one reference. Nothing, and no call, when the asset does not exist.
  void LoadAsync(const std::string& typeName, const std::string& abPath, const std::string& assetName,
                 MiniAssetLoadOverCallback callback);
  // A record that exists takes `isWeak` (and, weak and unreferenced, waits to unload);
  // otherwise the preload is queued. The callback is called only for a queued preload.
  void PreLoadAsync(const std::string& typeName, const std::string& abPath, const std::string& assetName,
                    MiniAssetLoadOverCallback callback, bool isWeak);
  // Gives back one reference of a cached asset; at 0 it waits the delay (none for
  // `rightNow`), then is unloaded and `callback` is called. An object the cache does not
  // know is destroyed when it is a scene object; a release at count 0 is ignored.
  void Unload(engine::Object* asset, MiniAssetUnloadOverCallback callback, bool rightNow);
  // The same for the cached scene of that name, always unloaded at once at count 0.
  void UnloadScene(const std::string& sceneName, MiniAssetUnloadOverCallback callback);
  // Unloads every unreferenced weak record at once, runs a memory collection and calls
  // `callback` at the next frame step.
  void ForceUnloadUnusedAssets(std::function<void()> callback);
  // Registers an asset obtained elsewhere with one reference; MiniKestrinException
  // "AssetPath 已存在。" when the key is loaded already.
  void AddAsset(const std::string& typeName, const std::string& abPath, const std::string& assetName,
                engine::Object* asset);
  // One more reference of a loaded record; nothing otherwise.
  void AddAssetRef(const std::string& typeName, const std::string& abPath, const std::string& assetName);
  // Takes back the first waiting copy of `callback` from the loaded, else loading, record
  // of that key (or from a failed load whose callbacks are still due): it is never called.
  // The count is not touched; none, or a key not cached, does nothing.
  void RemoveCallBack(const std::string& typeName, const std::string& abPath, const std::string& assetName,
                      const MiniAssetLoadOverCallback& callback);

  // Preloads, callback pass, finished loads, unload countdowns, then the bundle manager.
  void Update();

  Record GetLoadingAssetObjectFromList(const std::string& typeName, const std::string& abPath,
                                       const std::string& assetName) const;
  Record GetLoadedAssetObjectFromList(const std::string& typeName, const std::string& abPath,
                                      const std::string& assetName) const;
  Record GetUnLoadAssetObjectFromList(const std::string& typeName, const std::string& abPath,
                                      const std::string& assetName) const;

  void SetUnloadAssetDelayFrameNum(int value) { unloadDelay_ = value; }
  void SetLoadedMaxNumToCleanMemery(int value) { maxClean_ = value; }
  bool EditorResourceMode() const { return editorMode_; }
  MiniABLoadManager& ABLoadManager() { return *bundles_; }
  const std::shared_ptr<MiniABLoadManager>& SharedABLoadManager() const { return bundles_; }
  const runtime::OrderedMap<std::string, Record>& LoadingList() const { return loading_; }
  const runtime::OrderedMap<std::string, Record>& LoadedList() const { return loaded_; }
  const runtime::OrderedMap<std::string, Record>& UnloadList() const { return unload_; }
  const std::deque<PreloadAssetObject>& PreloadedAsyncList() const { return preloads_; }
  const std::vector<Record>& Scenes() const { return scenes_; }
  int LoadedNum() const { return loadedNum_; }

  static void BindLua(engine::lua::State& lua);

 private:
  struct FailedLoad {
    Record record;
    std::vector<MiniAssetLoadOverCallback> callbacks;
  };

  Record MakeRecord(const std::string& typeName, const std::string& abPath, const std::string& assetName) const;
  // The asset of the record from its open bundle, or a scene loaded additively (null).
  engine::Object* LoadFromBundle(engine::AssetBundle* bundle, const AssetObject& record) const;
  void OnBundleReadyForAsset(const Record& record, engine::AssetBundle* bundle);
  // A load that ended without an asset: out of the loading table, its bundle reference
  // given back, its callbacks due with no asset in the next pass.
  void FailLoad(const Record& record);
  void Adopt(const Record& record);
  void Forget(const Record& record);
  void QueueCallbacks(const Record& record);
  void InvokeLoadCallbacks(const Record& record, class CallbackErrors& errors);
  void UnloadAssetObject(const Record& record);
  void Release(const Record& record, MiniAssetUnloadOverCallback callback, bool rightNow);

  void DrainPreloadQueue();
  void FlushLoadedCallbacks();
  void PollLoadingAssets();
  void ProcessUnloadList();

  bool editorMode_;
  int unloadDelay_;
  int maxClean_;
  std::shared_ptr<MiniABLoadManager> bundles_;
  runtime::OrderedMap<std::string, Record> loading_, loaded_, unload_;
  std::deque<PreloadAssetObject> preloads_;
  std::vector<Record> loadedCallbacks_;
  std::vector<FailedLoad> failed_;
  std::unordered_map<int, Record> byInstance_;
  std::vector<Record> scenes_;
  std::vector<Record> scratch_;
  int loadedNum_ = 0;
};

}  // namespace kestrin::mini
