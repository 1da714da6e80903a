/*
 * Caches assets and scenes under a path key and counts their users. An asynchronous load puts a
 * record in loading_, asks the bundle manager for the folder's bundle, starts the engine read when
 * the bundle is ready and moves the record to loaded_ when the read ends; LoadSync does this in
 * one call. Each synchronous load and each delivered callback takes one reference. At count 0 a
 * record joins unload_ but also stays in loaded_, so a new load can revive it until its countdown
 * ends. Update must run regularly, since polling, callback delivery and the countdown happen
 * there.
 */
#include "mini_runtime/assets/mini_asset_load_manager.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/bundles.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/io/folders.h"
#include "engine/lua/lua.h"
#include "mini_runtime/assets/callback_errors.h"
#include "mini_runtime/core/mini_assembly.h"
#include "mini_runtime/core/mini_kestrin_exception.h"
#include "mini_runtime/core/mini_txt.h"

namespace kestrin::mini {
namespace {

engine::Engine& CurrentEngine() { return engine::Engine::Current(); }

// "Sprite" is looked up as "Engine.Sprite".
const engine::TypeInfo& LoadType(const std::string& typeName) {
  // The framework's own type names ("Sound", "LuaAsset"...) name no engine class: untyped.
  const engine::TypeInfo* type = MiniAssembly::GetType("Engine." + typeName);
  return type ? *type : engine::Object::StaticType();
}

}  // namespace

// The bundle manager is made in editor mode too, though loads do not use it there. The mode is
// fixed for the life of the cache, because it decides the form of the keys.
MiniAssetLoadManager::MiniAssetLoadManager(bool editorResourceMode, int unloadDelayFrames,
                                           int loadedMaxNumToCleanMemory)
    : editorMode_(editorResourceMode),
      unloadDelay_(unloadDelayFrames),
      maxClean_(loadedMaxNumToCleanMemory),
      bundles_(std::make_shared<MiniABLoadManager>()) {}

MiniAssetLoadManager::~MiniAssetLoadManager() = default;

// ---- keys and existence --------------------------------------------------------------

std::string MiniAssetLoadManager::GetAssetSuffix(const std::string& typeName) const {
  // Bundles are asked for an asset by its plain name. Only the editor's files on disk need a
  // suffix, and an unknown type name gets none.
  if (!editorMode_) return "";
  std::optional<MiniDefinitions::AssetType> type = MiniDefinitions::ParseAssetType(typeName);
  return type ? std::string(MiniDefinitions::AssetSuffix(*type)) : "";
}

std::string MiniAssetLoadManager::GetAssetPath(const std::string& typeName, const std::string& abPath,
                                               const std::string& assetName) const {
  // This is the key of all the record tables. Outside editor mode it carries no suffix, so
  // "Assets/UI" and "Icon" give "Assets/UI/Icon" whatever the type name, and two type names then
  // share one record.
  return MiniTxt::FormatWith("{0}/{1}{2}", abPath, assetName, GetAssetSuffix(typeName));
}

std::string MiniAssetLoadManager::GetAssetAbsoluteFullPath(const std::string& typeName, const std::string& abPath,
                                                           const std::string& assetName) const {
  std::string data = CurrentEngine().folders().DataPath();
  // Cuts the last six characters so that the folder is not doubled: "/game/Assets" becomes
  // "/game/", and with "Assets/UI" that gives "/game/Assets/UI". A shorter data path gives an
  // empty prefix.
  std::string folder = data.substr(0, data.size() >= 6 ? data.size() - 6 : 0) + abPath;
  std::string suffix = GetAssetSuffix(typeName);
  std::error_code ec;
  // Tried first: the folder argument plus suffix may itself name the file, in which case the asset
  // name plays no part.
  if (std::filesystem::is_regular_file(folder + suffix, ec)) return folder + suffix;
  std::string found;
  // Counts the matches in the whole subtree. Errors go to `ec` instead of being thrown, so a
  // missing folder simply ends the search with no match.
  int hits = 0;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec) && it->path().filename() == assetName + suffix) {
      found = it->path().generic_string();
      ++hits;
    }
  // The name must be unique below the folder; with two matches the choice would depend on the
  // directory order, so the file counts as not found.
  return hits == 1 ? found : "";
}

bool MiniAssetLoadManager::IsFileExist(const std::string& typeName, const std::string& abPath,
                                       const std::string& assetName) const {
  // Outside editor mode this only tells whether the manifest lists the folder's bundle. An asset
  // missing inside that bundle shows up later, as a failed load.
  if (!editorMode_) return bundles_->IsABExist(abPath);
  return !GetAssetAbsoluteFullPath(typeName, abPath, assetName).empty();
}

// ---- records ---------------------------------------------------------------------------

MiniAssetLoadManager::Record MiniAssetLoadManager::MakeRecord(const std::string& typeName, const std::string& abPath,
                                                              const std::string& assetName) const {
  auto record = std::make_shared<AssetObject>();
  record->TypeName = typeName;
  record->ABPath = abPath;
  record->AssetName = assetName;
  record->AssetPath = GetAssetPath(typeName, abPath, assetName);
  record->IsScene = typeName == "Scene";
  return record;
}

// Null is the normal result for a scene, which is started in the engine and has no asset object.
// Callers therefore test IsScene before they take null for a failure.
engine::Object* MiniAssetLoadManager::LoadFromBundle(engine::AssetBundle* bundle, const AssetObject& record) const {
  if (!bundle) return nullptr;
  if (record.IsScene) {
    CurrentEngine().bundles().LoadScene(record.AssetName);
    return nullptr;
  }
  return bundle->LoadAsset(record.AssetName, LoadType(record.TypeName));
}

// Makes a finished record findable for its release: scenes by name through scenes_, assets by
// instance ID. The asset is dereferenced unchecked, so callers must have ruled out null for
// anything but a scene.
void MiniAssetLoadManager::Adopt(const Record& record) {
  if (record->IsScene) {
    scenes_.push_back(record);
    return;
  }
  record->InstanceID = record->Asset.Get()->GetInstanceID();
  byInstance_[record->InstanceID] = record;
}

// Two keys can lead to the same engine object, and Adopt lets the later record take over the ID
// entry. The comparison keeps an older record from erasing the entry of the newer one.
void MiniAssetLoadManager::Forget(const Record& record) {
  if (record->IsScene) {
    std::erase(scenes_, record);
  } else if (auto it = byInstance_.find(record->InstanceID); it != byInstance_.end() && it->second == record) {
    byInstance_.erase(it);
  }
  record->Asset.Reset();
}

// A record is listed once however many callbacks it has waiting, since one visit in the flush runs
// them all.
void MiniAssetLoadManager::QueueCallbacks(const Record& record) {
  if (std::find(loadedCallbacks_.begin(), loadedCallbacks_.end(), record) == loadedCallbacks_.end())
    loadedCallbacks_.push_back(record);
}

// Ends a load that produced nothing: the record leaves loading_, its bundle reference goes back,
// and its callbacks move to failed_. They get their null asset in the next flush and not here,
// because this can run in the middle of a bundle callback or a synchronous load.
void MiniAssetLoadManager::FailLoad(const Record& record) {
  if (const Record* loading = loading_.Find(record->AssetPath); loading && *loading == record)
    loading_.Erase(record->AssetPath);
  record->AssetRequest.reset();
  record->SceneRequest.reset();
  if (!editorMode_) bundles_->Unload(record->ABPath);
  FailedLoad failed{record, {}};
  failed.callbacks.swap(record->AssetLoadOverCallbackList);
  record->LockCallbackCount = 0;
  if (!failed.callbacks.empty()) failed_.push_back(std::move(failed));
}

// ---- loading ---------------------------------------------------------------------------

engine::Object* MiniAssetLoadManager::LoadSync(const std::string& typeName, const std::string& abPath,
                                               const std::string& assetName) {
  // Outside editor mode this also refuses each load made before the manifest was read.
  if (!IsFileExist(typeName, abPath, assetName)) return nullptr;
  std::string key = GetAssetPath(typeName, abPath, assetName);
  if (const Record* found = loaded_.Find(key)) {
    // This may revive a record that waits in unload_; the next unload pass sees the count above 0
    // and takes it off that list.
    ++(*found)->RefCount;
    return (*found)->Asset.Get();
  }
  // An asynchronous load of the same key is under way. It is finished here, and its callbacks stay
  // queued for the next flush.
  if (const Record* found = loading_.Find(key)) {
    // Copied because `found` points into loading_, and the entry is erased below.
    Record record = *found;
    if (record->AssetRequest) {
      record->Asset = record->AssetRequest->asset();
      record->AssetRequest.reset();
    } else if (record->SceneRequest) {
      record->SceneRequest.reset();  // the scene keeps loading in the engine
    } else if (!editorMode_) {
      // Completing the bundle now can run the callback that LoadAsync registered for this record.
      // The flag makes OnBundleReadyForAsset ignore it; otherwise it would start a second read of
      // the same asset.
      record->completingSync = true;
      engine::AssetBundle* bundle = bundles_->LoadSync(abPath);
      record->Asset = LoadFromBundle(bundle, *record);
      bundles_->Unload(abPath);  // the record keeps the reference of its asynchronous load
      record->completingSync = false;
    }
    if (!record->IsScene && !record->Asset.Get()) {
      FailLoad(record);
      return nullptr;
    }
    Adopt(record);
    loading_.Erase(key);
    loaded_.Set(key, record);
    QueueCallbacks(record);
    // The reference of this synchronous caller. Each queued callback adds its own when it runs.
    ++record->RefCount;
    return record->Asset.Get();
  }
  Record record = MakeRecord(typeName, abPath, assetName);
  if (editorMode_) {
    record->Origin = MiniOriginType::Editor;
  } else {
    engine::AssetBundle* bundle = bundles_->LoadSync(abPath);
    record->Asset = LoadFromBundle(bundle, *record);
    if (const MiniABLoadManager::Record* ab = bundles_->FindLoaded(MiniABLoadManager::GetABFormatPath(abPath)))
      record->Origin = (*ab)->Origin;
  }
  if (!record->IsScene && !record->Asset.Get()) {
    // The bundle reference is taken even when the load yields nothing, so it has to be given back
    // here.
    if (!editorMode_) bundles_->Unload(abPath);
    return nullptr;
  }
  Adopt(record);
  record->RefCount = 1;
  loaded_.Set(key, record);
  return record->Asset.Get();
}

void MiniAssetLoadManager::LoadAsync(const std::string& typeName, const std::string& abPath,
                                     const std::string& assetName, MiniAssetLoadOverCallback callback) {
  // An unknown file ends the call without running the callback.
  if (!IsFileExist(typeName, abPath, assetName)) return;
  std::string key = GetAssetPath(typeName, abPath, assetName);
  if (const Record* found = loaded_.Find(key)) {
    (*found)->AssetLoadOverCallbackList.push_back(std::move(callback));
    // Even for a loaded asset the callback waits for the next flush, so it never runs inside the
    // caller's own LoadAsync call.
    QueueCallbacks(*found);
    return;
  }
  // Joins the load in progress: one read and one bundle reference serve all the callbacks of the
  // key.
  if (const Record* found = loading_.Find(key)) {
    (*found)->AssetLoadOverCallbackList.push_back(std::move(callback));
    return;
  }
  Record record = MakeRecord(typeName, abPath, assetName);
  record->AssetLoadOverCallbackList.push_back(std::move(callback));
  // Must come before the bundle request. A bundle that is loaded already calls back at once, and
  // OnBundleReadyForAsset ignores a record it cannot find in loading_.
  loading_.Set(key, record);
  if (editorMode_) {
    record->Origin = MiniOriginType::Editor;
    if (record->IsScene) record->SceneRequest = CurrentEngine().bundles().LoadSceneAsync(record->AssetName);
    return;
  }
  // A weak pointer, so the waiting bundle callback does not keep a dropped record alive.
  std::weak_ptr<AssetObject> weak = record;
  bundles_->LoadAsync(abPath, [this, weak](const MiniABLoadManager::Record&, engine::AssetBundle* bundle) {
    if (Record waiting = weak.lock()) OnBundleReadyForAsset(waiting, bundle);
  });
  std::string name = MiniABLoadManager::GetABFormatPath(abPath);
  // Looked up after the request, which may have loaded the bundle or started its read. A bundle in
  // neither table leaves Origin as it was.
  const MiniABLoadManager::Record* ab = bundles_->FindLoaded(name);
  if (!ab) ab = bundles_->FindLoading(name);
  if (ab) record->Origin = (*ab)->Origin;
}

void MiniAssetLoadManager::OnBundleReadyForAsset(const Record& record, engine::AssetBundle* bundle) {
  const Record* loading = loading_.Find(record->AssetPath);
  // The record may have failed, finished or been replaced under the same key while the bundle was
  // loading, so it must still be the current entry.
  if (!loading || *loading != record || record->completingSync) return;
  if (!bundle) {
    FailLoad(record);
    return;
  }
  if (record->HasRequest()) return;
  if (record->IsScene) {
    record->SceneRequest = CurrentEngine().bundles().LoadSceneAsync(record->AssetName);
    if (!record->SceneRequest) FailLoad(record);
  } else if (!record->Asset.Get()) {
    record->AssetRequest = bundle->LoadAssetAsync(record->AssetName, LoadType(record->TypeName));
  }
}

void MiniAssetLoadManager::PreLoadAsync(const std::string& typeName, const std::string& abPath,
                                        const std::string& assetName, MiniAssetLoadOverCallback callback, bool isWeak) {
  std::string key = GetAssetPath(typeName, abPath, assetName);
  const Record* found = loaded_.Find(key);
  if (!found) found = loading_.Find(key);
  // For a known key only the weak flag changes; no callback is queued and no reference taken.
  if (found) {
    Record record = *found;
    record->IsWeak = isWeak;
    // An idle record that was kept as non-weak is not in unload_, so turning it weak has to put it
    // back there, or nothing would ever unload it.
    if (isWeak && record->RefCount == 0 && !unload_.Contains(key)) unload_.Set(key, record);
    return;
  }
  preloads_.push_back(
      PreloadAssetObject{typeName, abPath, assetName, key, typeName == "Scene", isWeak, std::move(callback)});
}

// Puts an object made elsewhere under a key, with one reference for the caller. A null asset is
// stored as well but gets no instance ID entry. A key that is already loaded raises an exception
// instead of being replaced.
void MiniAssetLoadManager::AddAsset(const std::string& typeName, const std::string& abPath,
                                    const std::string& assetName, engine::Object* asset) {
  std::string key = GetAssetPath(typeName, abPath, assetName);
  if (loaded_.Contains(key)) throw MiniKestrinException("AssetPath 已存在。");
  Record record = MakeRecord(typeName, abPath, assetName);
  record->Asset = asset;
  record->RefCount = 1;
  if (record->IsScene || asset) Adopt(record);
  loaded_.Set(key, record);
}

void MiniAssetLoadManager::AddAssetRef(const std::string& typeName, const std::string& abPath,
                                       const std::string& assetName) {
  if (const Record* found = loaded_.Find(GetAssetPath(typeName, abPath, assetName))) ++(*found)->RefCount;
}

void MiniAssetLoadManager::RemoveCallBack(const std::string& typeName, const std::string& abPath,
                                          const std::string& assetName, const MiniAssetLoadOverCallback& callback) {
  if (!callback) return;
  std::string key = GetAssetPath(typeName, abPath, assetName);
  const Record* found = loaded_.Find(key);
  if (!found) found = loading_.Find(key);
  if (found) {
    auto& list = (*found)->AssetLoadOverCallbackList;
    if (auto it = std::find(list.begin(), list.end(), callback); it != list.end()) {
      // During a pass the lock count tells how many callbacks at the front of the list belong to
      // it. With a count of 2, removing the first one lowers it to 1; otherwise the third, which
      // was added later, would be drawn into the pass.
      if (it - list.begin() < (*found)->LockCallbackCount) --(*found)->LockCallbackCount;
      list.erase(it);
      return;
    }
  }
  // Callbacks of a failed load have left their record and wait here until the next flush, so they
  // can still be withdrawn.
  for (FailedLoad& failed : failed_) {
    if (failed.record->AssetPath != key) continue;
    if (auto it = std::find(failed.callbacks.begin(), failed.callbacks.end(), callback); it != failed.callbacks.end()) {
      failed.callbacks.erase(it);
      return;
    }
  }
}

MiniAssetLoadManager::Record MiniAssetLoadManager::GetLoadingAssetObjectFromList(const std::string& typeName,
                                                                                 const std::string& abPath,
                                                                                 const std::string& assetName) const {
  const Record* found = loading_.Find(GetAssetPath(typeName, abPath, assetName));
  return found ? *found : nullptr;
}
MiniAssetLoadManager::Record MiniAssetLoadManager::GetLoadedAssetObjectFromList(const std::string& typeName,
                                                                                const std::string& abPath,
                                                                                const std::string& assetName) const {
  const Record* found = loaded_.Find(GetAssetPath(typeName, abPath, assetName));
  return found ? *found : nullptr;
}
MiniAssetLoadManager::Record MiniAssetLoadManager::GetUnLoadAssetObjectFromList(const std::string& typeName,
                                                                                const std::string& abPath,
                                                                                const std::string& assetName) const {
  const Record* found = unload_.Find(GetAssetPath(typeName, abPath, assetName));
  return found ? *found : nullptr;
}

// ---- releasing -------------------------------------------------------------------------

void MiniAssetLoadManager::Release(const Record& record, MiniAssetUnloadOverCallback callback, bool rightNow) {
  // A release past 0 would let a later load reach 0 while held: ignored.
  if (record->RefCount <= 0) return;
  // Only the release that brings the count to 0 and newly lists the record goes further. Other
  // releases drop their callback, and a record that is still listed keeps its old countdown.
  if (--record->RefCount != 0 || unload_.Contains(record->AssetPath)) return;
  // The list size is added to spread unloads over several passes: with a delay of 3600 and two
  // records waiting, the third starts at 3602. Immediate releases and scenes get -1, which the
  // pass below acts on at once.
  record->UnloadTickNum = rightNow || record->IsScene ? -1 : unloadDelay_ + static_cast<int>(unload_.size());
  if (callback) record->AssetUnloadOverCallbackList.push_back(std::move(callback));
  unload_.Set(record->AssetPath, record);
  if (record->UnloadTickNum < 0) ProcessUnloadList();
}

void MiniAssetLoadManager::Unload(engine::Object* asset, MiniAssetUnloadOverCallback callback, bool rightNow) {
  if (!asset) return;
  auto it = byInstance_.find(asset->GetInstanceID());
  if (it == byInstance_.end()) {
    // An instance made from a cached template, not a cached asset.
    if (auto* go = dynamic_cast<engine::GameObject*>(asset); go && go->scene()) go->world().Destroy(go);
    return;
  }
  // Copied because an immediate release erases the map entry that `it` points to.
  Record record = it->second;
  Release(record, std::move(callback), rightNow);
}

void MiniAssetLoadManager::UnloadScene(const std::string& sceneName, MiniAssetUnloadOverCallback callback) {
  for (const Record& record : scenes_)
    if (record->AssetName == sceneName) {
      // Copied because the release can remove the record from scenes_ while the loop still refers
      // to it. Returning right after also avoids going on with a changed list.
      Record found = record;
      Release(found, std::move(callback), true);
      return;
    }
}

// Expects the record to be out of loaded_ and unload_ already, so an unload callback that loads
// the same key starts a new record. The callbacks get the old record with its asset reference
// already cleared.
void MiniAssetLoadManager::UnloadAssetObject(const Record& record) {
  if (record->IsScene) CurrentEngine().bundles().UnloadSceneAsync(record->AssetName);
  if (!editorMode_) bundles_->Unload(record->ABPath);
  Forget(record);
  std::vector<MiniAssetUnloadOverCallback> callbacks;
  callbacks.swap(record->AssetUnloadOverCallbackList);
  for (const auto& callback : callbacks)
    if (callback) callback(record);
}

// Ignores the countdown: idle weak records go now, and revived or non-weak ones only leave the
// list. An idle record with load callbacks still waiting is left alone, as its users are about to
// take references.
void MiniAssetLoadManager::ForceUnloadUnusedAssets(std::function<void()> callback) {
  std::vector<Record> waiting;
  for (const auto& [key, record] : unload_) waiting.push_back(record);
  for (const Record& record : waiting) {
    if (record->IsWeak && record->RefCount == 0 && record->AssetLoadOverCallbackList.empty()) {
      loaded_.Erase(record->AssetPath);
      unload_.Erase(record->AssetPath);
      UnloadAssetObject(record);
    } else if (record->RefCount > 0 || !record->IsWeak) {
      record->UnloadTickNum = 0;
      unload_.Erase(record->AssetPath);
    }
  }
  engine::Engine& engine = CurrentEngine();
  engine.CollectGarbage();
  // The callback runs in this posted step, after the second collection, and also when there was
  // nothing to unload.
  engine.Post([&engine, callback = std::move(callback)] {
    engine.CollectGarbage();
    if (callback) callback();
  });
}

// ---- per-frame steps -------------------------------------------------------------------

void MiniAssetLoadManager::Update() {
  // Preloads start only while nothing else is loading, so they are looked at first. Bundles come
  // last, so references given back by the unload step are seen in the same update, and asset reads
  // started by a finished bundle are polled in the next one.
  DrainPreloadQueue();
  FlushLoadedCallbacks();
  PollLoadingAssets();
  ProcessUnloadList();
  bundles_->Update();
}

void MiniAssetLoadManager::DrainPreloadQueue() {
  // Starts at most one preload per update. Entries that are loaded by now cost nothing and are
  // skipped in the same call.
  while (loading_.empty() && !preloads_.empty()) {
    PreloadAssetObject preload = std::move(preloads_.front());
    preloads_.pop_front();
    if (const Record* loaded = loaded_.Find(preload.AssetPath)) {
      (*loaded)->IsWeak = preload.IsWeak;
      continue;
    }
    if (const Record* loading = loading_.Find(preload.AssetPath)) {
      (*loading)->IsWeak = preload.IsWeak;
      return;
    }
    LoadAsync(preload.TypeName, preload.ABPath, preload.AssetName,
              preload.AssetLoadOverCallback ? preload.AssetLoadOverCallback
                                            : MiniAssetLoadOverCallback([](const Record&, engine::Object*) {}));
    const Record* made = loading_.Find(preload.AssetPath);
    // The record is missing from both tables when the file does not exist or the load failed at
    // once.
    if (!made) made = loaded_.Find(preload.AssetPath);
    if (made) (*made)->IsWeak = preload.IsWeak;
    return;
  }
}

void MiniAssetLoadManager::InvokeLoadCallbacks(const Record& record, CallbackErrors& errors) {
  // Limits the pass to the callbacks present when it began. With a lock count of 2 and three in
  // the list, two run and the third waits for the next flush.
  size_t count =
      std::min(static_cast<size_t>(std::max(record->LockCallbackCount, 0)), record->AssetLoadOverCallbackList.size());
  if (count == 0) return;
  // Moved out before the first call, because a callback may add to or remove from the record's
  // list. The callbacks taken here can no longer be withdrawn.
  std::vector<MiniAssetLoadOverCallback> callbacks(
      std::make_move_iterator(record->AssetLoadOverCallbackList.begin()),
      std::make_move_iterator(record->AssetLoadOverCallbackList.begin() + static_cast<std::ptrdiff_t>(count)));
  record->AssetLoadOverCallbackList.erase(
      record->AssetLoadOverCallbackList.begin(),
      record->AssetLoadOverCallbackList.begin() + static_cast<std::ptrdiff_t>(count));
  record->LockCallbackCount = 0;
  for (const auto& callback : callbacks) {
    if (!callback) continue;
    // Taken before the call, so that the callback can release the asset straight away.
    ++record->RefCount;
    errors.Run([&] { callback(record, record->Asset.Get()); });
  }
}

void MiniAssetLoadManager::FlushLoadedCallbacks() {
  if (loadedCallbacks_.empty() && failed_.empty()) return;
  CallbackErrors errors;
  std::vector<FailedLoad> failed;
  // Both lists are swapped out before their callbacks run, so loads that fail or are requested
  // from a callback wait for the next flush.
  failed.swap(failed_);
  for (const FailedLoad& load : failed)
    for (const auto& callback : load.callbacks)
      if (callback) errors.Run([&] { callback(load.record, nullptr); });
  if (!loadedCallbacks_.empty()) {
    std::vector<Record> pass;
    pass.swap(loadedCallbacks_);
    for (const Record& record : pass)
      record->LockCallbackCount = static_cast<int>(record->AssetLoadOverCallbackList.size());
    for (const Record& record : pass) InvokeLoadCallbacks(record, errors);
    // Collects garbage after many loads, but only when none is running. With a limit of 50 it
    // takes 51 finished asynchronous loads; synchronous ones are not counted.
    if (loading_.empty() && loadedNum_ > maxClean_) {
      loadedNum_ = 0;
      CurrentEngine().CollectGarbage();
    }
  }
  // Comes last, so one throwing callback does not keep the others from running.
  errors.Rethrow();
}

void MiniAssetLoadManager::PollLoadingAssets() {
  if (loading_.empty() || editorMode_) return;
  scratch_.clear();
  std::vector<Record> records;
  // Works on a copy, because FailLoad erases from loading_ during the loop.
  for (const auto& [key, record] : loading_) records.push_back(record);
  for (const Record& record : records) {
    bool done = (record->AssetRequest && record->AssetRequest->isDone()) ||
                (record->SceneRequest && record->SceneRequest->isDone());
    if (!done) continue;
    if (!record->IsScene) {
      record->Asset = record->AssetRequest->asset();
      if (!record->Asset.Get()) {
        FailLoad(record);
        break;  // the other finished loads wait for the next frame
      }
    }
    record->AssetRequest.reset();
    record->SceneRequest.reset();
    Adopt(record);
    scratch_.push_back(record);
  }
  std::vector<Record> collected;
  collected.swap(scratch_);
  // All finished records reach loaded_ before the first callback runs, so a callback that asks for
  // another asset of the same batch finds it there.
  for (const Record& record : collected) {
    loading_.Erase(record->AssetPath);
    loaded_.Set(record->AssetPath, record);
    ++loadedNum_;
    record->LockCallbackCount = static_cast<int>(record->AssetLoadOverCallbackList.size());
  }
  CallbackErrors errors;
  for (const Record& record : collected) InvokeLoadCallbacks(record, errors);
  errors.Rethrow();
}

void MiniAssetLoadManager::ProcessUnloadList() {
  if (unload_.empty()) return;
  std::vector<Record> waiting;
  // Copied because unload callbacks can change the list. The check in the loop then skips records
  // that such a callback has already removed.
  for (const auto& [key, record] : unload_) waiting.push_back(record);
  for (const Record& record : waiting) {
    if (!unload_.Contains(record->AssetPath)) continue;
    // Non-weak records leave the list but stay in loaded_ at count 0, ready for the next load.
    if (record->RefCount > 0 || !record->IsWeak) {
      record->UnloadTickNum = 0;
      unload_.Erase(record->AssetPath);
    } else if (record->AssetLoadOverCallbackList.empty()) {
      // The countdown runs to -1 and the unload happens one pass later: a start value of 2 goes to
      // 1, 0 and -1, and the fourth pass unloads. A pass started by an immediate release counts as
      // well, and a record with waiting load callbacks does not count down.
      if (record->UnloadTickNum < 0) {
        loaded_.Erase(record->AssetPath);
        unload_.Erase(record->AssetPath);
        UnloadAssetObject(record);
      } else {
        --record->UnloadTickNum;
      }
    }
  }
}

// ---- Lua surface -----------------------------------------------------------------------

void MiniAssetLoadManager::BindLua(engine::lua::State& lua) {
  using M = MiniAssetLoadManager;
  using R = AssetObject;
  engine::lua::Class<R>(lua, "Kestrin.MiniRuntime.MiniAssetLoadManager.AssetObject")
      .Property("TypeName", [](R& r) { return r.TypeName; })
      .Property("ABPath", [](R& r) { return r.ABPath; })
      .Property("AssetName", [](R& r) { return r.AssetName; })
      .Property("AssetPath", [](R& r) { return r.AssetPath; })
      .Property("Origin", [](R& r) { return r.Origin; })
      .Property("IsScene", [](R& r) { return r.IsScene; })
      .Property("InstanceID", [](R& r) { return r.InstanceID; })
      .Property("Asset", [](R& r) { return r.Asset.Get(); })
      .Property("IsWeak", [](R& r) { return r.IsWeak; })
      .Property("RefCount", [](R& r) { return r.RefCount; })
      .Property("UnloadTickNum", [](R& r) { return r.UnloadTickNum; });
  // Lua gets a copy of the keys, so a script can load or unload while it walks the list.
  auto keys = [](const runtime::OrderedMap<std::string, Record>& map) {
    std::vector<std::string> names;
    for (const auto& entry : map) names.push_back(entry.first);
    return names;
  };
  engine::lua::Class<M>(lua, "Kestrin.MiniRuntime.MiniAssetLoadManager")
      .Method("GetAssetPath", &M::GetAssetPath)
      .Params({"typeName", "abPath", "assetName"})
      .Method("GetAssetSuffix", &M::GetAssetSuffix)
      .Params({"typeName"})
      .Method("IsFileExist", &M::IsFileExist)
      .Params({"typeName", "abPath", "assetName"})
      .Method("AddAssetRef", &M::AddAssetRef)
      .Params({"typeName", "abPath", "assetName"})
      .Method("RemoveCallBack",
              [](M& m, const std::string& typeName, const std::string& abPath, const std::string& assetName,
                 std::optional<engine::lua::Function> callback) {
                if (callback)
                  m.RemoveCallBack(typeName, abPath, assetName, MiniAssetLoadOverCallback::FromLua(*callback));
              })
      .Params({"typeName", "abPath", "assetName", "onLoaded"})
      .Method("GetLoadingAssetObjectFromList", &M::GetLoadingAssetObjectFromList)
      .Params({"typeName", "abPath", "assetName"})
      .Method("GetLoadedAssetObjectFromList", &M::GetLoadedAssetObjectFromList)
      .Params({"typeName", "abPath", "assetName"})
      .Method("GetUnLoadAssetObjectFromList", &M::GetUnLoadAssetObjectFromList)
      .Params({"typeName", "abPath", "assetName"})
      .Method("Update", &M::Update)
      .Property("LoadingList", [keys](M& m) { return keys(m.loading_); })
      .Property("LoadedList", [keys](M& m) { return keys(m.loaded_); })
      .Property("UnloadList", [keys](M& m) { return keys(m.unload_); })
      .Property("LoadedNum", &M::LoadedNum);
}

}  // namespace kestrin::mini
