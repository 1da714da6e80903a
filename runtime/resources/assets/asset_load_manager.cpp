/*
 * Caches loaded assets and scenes by key, shares one entry between callers who ask for the same
 * thing, and unloads entries some passes after their last holder lets go. An asynchronous load
 * sits in loading_ until PollLoadingAssets finds its request done, then moves to loaded_ and runs
 * its callbacks; a synchronous load can finish the same entry early. A failed load moves its
 * callbacks to failed_, where the next flush answers them with null. Releases put the entry in
 * unload_, and ProcessUnloadList later frees it if it is weak, unreferenced and has no callback
 * waiting. Update drives preloads, callbacks, polling and countdown, so asynchronous work depends
 * on it being called regularly.
 */
#include "runtime/resources/assets/asset_load_manager.h"

#include <algorithm>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/bundle_assets.h"
#include "engine/assets/bundles.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/lua/lua.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/kestrin_exception.h"
#include "runtime/core/log/log.h"
#include "runtime/core/log/txt.h"
#include "runtime/resources/assets/asset_component.h"
#include "runtime/resources/assets/unload_target.h"
#include "runtime/resources/bundles/ab_load_manager.h"

namespace kestrin::runtime {
namespace {

// Tries the named object kinds in turn. A null object fails the casts too and yields an empty
// string, so the error path that uses this needs no check of its own.
std::string NameOf(engine::Object* object) {
  if (auto* go = dynamic_cast<engine::GameObject*>(object)) return go->name();
  if (auto* component = dynamic_cast<engine::Component*>(object)) return component->name();
  if (auto* data = dynamic_cast<engine::DataAsset*>(object)) return data->name();
  if (auto* bundle = dynamic_cast<engine::AssetBundle*>(object)) return bundle->name();
  return "";
}

}  // namespace

// At most one handle decides, tried in the order asset, scene, editor. A request with no handle
// set reports false, so an entry still waiting for its bundle does not look finished.
bool AssetLoadManager::LoadRequest::isDone() const {
  if (asset) return asset->isDone();
  if (scene) return scene->isDone();
  return editor && editor->done;
}

// Lua can hold an entry longer than the manager lives, so owner_ is followed only while
// ownerAlive_ has not expired. After that the last stored tick_ is the answer. While the manager
// lives it must be asked, because tick_ is out of date for a scheduled entry.
int AssetLoadManager::AssetObject::UnloadTickNum() const {
  return owner_ && !ownerAlive_.expired() ? owner_->TickOf(*this) : tick_;
}

AssetLoadManager::AssetLoadManager(bool editorResourceMode, bool checkBundleName, int unloadAssetDelay,
                                   int unloadSceneDelay, int collectThreshold)
    : unloadAssetDelay_(unloadAssetDelay),
      unloadSceneDelay_(unloadSceneDelay),
      collectThreshold_(collectThreshold),
      editorResourceMode_(editorResourceMode),
      checkBundleName_(checkBundleName) {
  if (editorResourceMode_) editor_ = std::make_unique<EditorAssets>(engine::Engine::Current());
  component_ = KestrinComponentsGroup::Find<AssetComponent>();
  if (!component_) {
    Log::Fatal("Asset Component 无效。");
    return;
  }
  // Not reached when the component is missing, which leaves ab_ null. That is why the loading and
  // releasing code tests ab_ before using it.
  ab_ = std::make_shared<ABLoadManager>(pass_);
}

AssetLoadManager::~AssetLoadManager() = default;

// Without a component the strict checks count as on, so errors are still logged.
bool AssetLoadManager::StrictCheck() const { return !component_ || component_->StrictCheck(); }

std::string AssetLoadManager::GetAssetSuffix(const std::string& typeName) const {
  return editorResourceMode_ ? EditorAssets::GetAssetSuffix(typeName) : "";
}

// Builds the cache key: path "ui/icons" and name "sword" give "ui/icons/sword" when the suffix is
// empty. Outside editor mode the suffix is empty for all types, so two requests that differ only
// in type share one entry, and the load that created the entry fixes its TypeName.
std::string AssetLoadManager::GetKey(const std::string& typeName, const std::string& abPath,
                                     const std::string& assetName) const {
  return Txt::FormatWith("{0}/{1}{2}", abPath, assetName, GetAssetSuffix(typeName));
}

// The entry comes back with no holder and in no table; the caller registers it. Key parts must not
// change afterwards, since AssetPath is what the tables are later searched and erased by.
AssetLoadManager::Entry AssetLoadManager::NewEntry(const std::string& typeName, const std::string& abPath,
                                                   const std::string& assetName) {
  auto entry = std::make_shared<AssetObject>();
  entry->TypeName = typeName;
  entry->ABPath = abPath;
  entry->AssetName = assetName;
  entry->AssetPath = GetKey(typeName, abPath, assetName);
  entry->IsScene = typeName == "Scene";
  entry->owner_ = this;
  entry->ownerAlive_ = alive_;
  return entry;
}

// Watch is needed because the entry may be counting down: the next pass then sees the new holder
// and takes it out of the unload table. Until that pass it stays listed there although it is in
// use.
void AssetLoadManager::AddHolder(const Entry& entry) {
  ++entry->RefCount;
  Watch(entry);
}

// An entry made resident while it waits for unloading must be looked at again, so a real change
// goes through Watch. An unchanged flag returns early and spares that visit.
void AssetLoadManager::SetWeak(const Entry& entry, bool weak) {
  if (entry->IsWeak == weak) return;
  entry->IsWeak = weak;
  Watch(entry);
}

// Erases the loading slot only if it holds this very entry, so another entry under the same key is
// left alone. Pass a reference that does not live in loading_, because the erase would destroy it
// before loaded_ is set.
void AssetLoadManager::MoveToLoaded(const Entry& entry) {
  if (const Entry* loading = loading_.Find(entry->AssetPath); loading && *loading == entry)
    loading_.Erase(entry->AssetPath);
  loaded_.Set(entry->AssetPath, entry);
}

// An entry owns at most one bundle reference, recorded in holdsBundle_. Clearing the flag before
// the release makes a second call harmless, so the failure and unload paths can both call this
// without giving the reference back twice.
void AssetLoadManager::ReleaseBundleOf(AssetObject& entry) {
  if (!entry.holdsBundle_ || !ab_) return;
  entry.holdsBundle_ = false;
  ab_->ReleaseBundle(ABLoadManager::ToBundleName(entry.ABPath), true);
}

// Compares the entry itself and not just the key, so an entry that has been replaced under its key
// does not count as loading.
bool AssetLoadManager::IsLoading(const Entry& entry) const {
  const Entry* loading = loading_.Find(entry->AssetPath);
  return loading && *loading == entry;
}

// Takes the entry out of the loading and unload tables and gives back its bundle reference, but
// calls nobody. The callbacks are swapped into failed_ and get null from FlushLoadedCallbacks, so
// a caller of LoadAsync is not called back from inside that call. It also works for an entry that
// was never put in loading_. The entry must be the caller's own copy, as it is used after the
// erase.
void AssetLoadManager::FailLoading(const Entry& entry) {
  if (IsLoading(entry)) loading_.Erase(entry->AssetPath);
  DropFromUnload(*entry);
  entry->Request = {};
  ReleaseBundleOf(*entry);
  FailedRequest failed{entry->AssetPath, entry->ABPath, entry->AssetName, {}};
  failed.callbacks.swap(entry->AssetLoadOverCallbackList);
  entry->LockCallbackCount = 0;
  failed_.push_back(std::move(failed));
}

// Returns null for a scene even when the load was started, so callers test IsScene before they
// take null for a failure.
engine::Object* AssetLoadManager::LoadFromBundle(engine::AssetBundle& bundle, AssetObject& entry) {
  if (entry.IsScene) {
    engine::Engine::Current().bundles().LoadScene(entry.AssetName);
    return nullptr;
  }
  const engine::TypeInfo& type =
      entry.TypeName == "Sprite" ? engine::Sprite::StaticType() : engine::Object::StaticType();
  return bundle.LoadAsset(entry.AssetName, type);
}

// ---- loading ---------------------------------------------------------------------------

engine::Object* AssetLoadManager::LoadSync(const std::string& typeName, const std::string& abPath,
                                           const std::string& assetName) {
  // The work sits in LoadSyncImpl because that function calls itself again when the tables change
  // under it; those repeats stay inside this one scope.
  CallbackPass::Scope scope(*pass_);
  engine::Object* asset = LoadSyncImpl(typeName, abPath, assetName);
  scope.Finish();
  return asset;
}

// Handles three states of the key: loaded (add a holder and return), loading (finish that entry
// now), and unknown (load and cache a new entry). In each successful case the caller ends up with
// one reference, to be given back through Unload. Scenes return null even on success.
engine::Object* AssetLoadManager::LoadSyncImpl(const std::string& typeName, const std::string& abPath,
                                               const std::string& assetName) {
  std::string key = GetKey(typeName, abPath, assetName);
  if (const Entry* loaded = loaded_.Find(key)) {
    // Keeps a shared copy, so the entry does not depend on the table slot it was found in.
    Entry entry = *loaded;
    AddHolder(entry);
    return entry->Asset.Get();
  }
  std::string bundleName = ABLoadManager::ToBundleName(abPath);
  if (const Entry* loading = loading_.Find(key)) {
    Entry entry = *loading;
    // The request already exists, so its result is taken over and the request dropped. With
    // Request empty, PollLoadingAssets will not collect the same entry a second time.
    if (entry->Request) {
      if (entry->Request.asset) entry->Asset = entry->Request.asset->asset();
      if (entry->Request.editor) entry->Asset = entry->Request.editor->asset;
      entry->Request = {};
    } else if (!editorResourceMode_ && ab_) {
      // The asynchronous load still waits for its bundle: open it now. The loading entry
      // keeps the reference it took; the one taken here goes back at once.
      entry->syncCompleting_ = true;
      engine::AssetBundle* bundle = ab_->LoadSync(abPath);
      entry->syncCompleting_ = false;
      // A callback of the open may have finished (or failed) the entry meanwhile: this load
      // then finds it where that left it.
      if (const Entry* still = loading_.Find(key); !still || *still != entry) {
        ab_->ReleaseBundle(bundleName, true);
        return LoadSyncImpl(typeName, abPath, assetName);
      }
      if (!bundle) {
        Log::Error("Bundle加载失败: " + abPath);
        // The reference is given back when the open failed too, so each LoadSync of a bundle on
        // this path is matched by one release. FailLoading then returns the separate one that the
        // entry holds.
        ab_->ReleaseBundle(bundleName, true);
        FailLoading(entry);
        return nullptr;
      }
      entry->Asset = LoadFromBundle(*bundle, *entry);
      ab_->ReleaseBundle(bundleName, true);
    }
    if (entry->IsScene) {
      scenes_.push_back(entry);
      MoveToLoaded(entry);
      // Callbacks from earlier LoadAsync calls are still in the entry's list. Queuing it in
      // pending_ gets them called by the next flush; without this they would wait for good, since
      // polling no longer sees the entry.
      pending_.push_back(entry);
      AddHolder(entry);
      return nullptr;
    }
    if (engine::Object* asset = entry->Asset.Get()) {
      // byId_ is how Unload gets from an asset pointer back to its entry, so an asset must be
      // registered here before it is handed out.
      entry->InstanceID = asset->GetInstanceID();
      byId_[entry->InstanceID] = entry;
      MoveToLoaded(entry);
      pending_.push_back(entry);
      AddHolder(entry);
      return asset;
    }
    FailLoading(entry);
  } else {
    Entry entry = NewEntry(typeName, abPath, assetName);
    if (editorResourceMode_) {
      if (entry->IsScene)
        editor_->LoadScene(abPath, assetName);
      else
        entry->Asset = editor_->Load(key, typeName, abPath, assetName);
    } else if (ab_ && ab_->IsABExist(abPath)) {
      engine::AssetBundle* bundle = ab_->LoadSync(abPath);
      // The open may have run callbacks that cached the key meanwhile: this load joins
      // that entry, which holds a bundle reference of its own.
      if (loaded_.Contains(key) || loading_.Contains(key)) {
        ab_->ReleaseBundle(bundleName, true);
        return LoadSyncImpl(typeName, abPath, assetName);
      }
      if (!bundle) {
        ab_->ReleaseBundle(bundleName, true);
        Log::Error("Bundle加载失败:" + abPath);
        return nullptr;
      }
      // From here the entry owns the reference that LoadSync took, and it is given back when the
      // entry is unloaded, or below if no asset came out of the bundle.
      entry->holdsBundle_ = true;
      entry->Asset = LoadFromBundle(*bundle, *entry);
    }
    if (entry->IsScene) {
      scenes_.push_back(entry);
      // The entry is new, so the caller is its first and only holder.
      entry->RefCount = 1;
      loaded_.Set(key, entry);
      return nullptr;
    }
    if (engine::Object* asset = entry->Asset.Get()) {
      entry->InstanceID = asset->GetInstanceID();
      byId_[entry->InstanceID] = entry;
      entry->RefCount = 1;
      loaded_.Set(key, entry);
      return asset;
    }
    // The entry was not cached and is about to go, so its bundle reference has to be returned
    // here.
    ReleaseBundleOf(*entry);
  }
  if (StrictCheck())
    Log::Error("资源不存在!!: AssetType:" + typeName + ", AssetName:" + assetName + ", ABPath:" + abPath);
  return nullptr;
}

void AssetLoadManager::LoadAsync(const std::string& typeName, const std::string& abPath, const std::string& assetName,
                                 AssetLoadOverCallback overCallback) {
  CallbackPass::Scope scope(*pass_);
  LoadAsyncImpl(typeName, abPath, assetName, std::move(overCallback));
  scope.Finish();
}

// Does not call the callback directly on any path: a loaded key queues it for the next flush, a
// loading key adds it to that entry's list, and a failure sends it through failed_. No reference
// is counted yet; InvokeLoadCallbacks adds one as it delivers each non-empty callback.
void AssetLoadManager::LoadAsyncImpl(const std::string& typeName, const std::string& abPath,
                                     const std::string& assetName, AssetLoadOverCallback overCallback) {
  std::string key = GetKey(typeName, abPath, assetName);
  if (const Entry* loaded = loaded_.Find(key)) {
    Entry entry = *loaded;
    entry->AssetLoadOverCallbackList.push_back(std::move(overCallback));
    pending_.push_back(entry);
    // A waiting callback stops the countdown of an entry that is due to be unloaded, so the next
    // pass has to look at it.
    Watch(entry);
    return;
  }
  if (const Entry* loading = loading_.Find(key)) {
    (*loading)->AssetLoadOverCallbackList.push_back(std::move(overCallback));
    return;
  }
  Entry entry = NewEntry(typeName, abPath, assetName);
  entry->AssetLoadOverCallbackList.push_back(std::move(overCallback));
  if (editorResourceMode_) {
    loading_.Set(key, entry);
    entry->Request.editor = entry->IsScene ? editor_->LoadSceneAsync(abPath, assetName)
                                           : editor_->LoadAsync(key, typeName, abPath, assetName);
    return;
  }
  if (ab_ && ab_->IsABExist(abPath)) {
    // The entry must be in loading_ before the bundle is asked for. OnBundleReadyForAsset ignores
    // entries it cannot find there, so a callback arriving during the call would otherwise be
    // lost.
    loading_.Set(key, entry);
    entry->holdsBundle_ = true;
    // The bundle callback may arrive after the entry is gone or the manager destroyed. The weak
    // entry does not prolong its life, and alive is tested before the captured this is used.
    std::weak_ptr<AssetObject> weak = entry;
    std::weak_ptr<const bool> alive = alive_;
    ab_->LoadBundleAsync(
        ABLoadManager::ToBundleName(abPath),
        [this, weak, alive](engine::AssetBundle* bundle) {
          if (!alive.expired()) OnBundleReadyForAsset(weak, bundle);
        },
        true);
    return;
  }
  if (StrictCheck()) Log::Error("AssetLoadManager.LoadAsync异步加载错误！{0}", key);
  // The entry was not put in loading_, but this still moves its callback to failed_, so the caller
  // gets null on the next flush instead of no answer.
  FailLoading(entry);
}

// Second half of LoadAsyncImpl: once the bundle is open, starts the request that PollLoadingAssets
// waits for. By then the entry may have been finished, failed or replaced by other calls, so it is
// checked against loading_ before anything is changed.
void AssetLoadManager::OnBundleReadyForAsset(const std::weak_ptr<AssetObject>& weak, engine::AssetBundle* bundle) {
  Entry entry = weak.lock();
  // A synchronous load finishing the entry loads the asset itself.
  if (!entry || entry->syncCompleting_) return;
  const Entry* loading = loading_.Find(entry->AssetPath);
  bool current = loading && *loading == entry;
  if (!bundle) {
    if (StrictCheck()) Log::Error("AssetLoadManager.LoadAsync异步加载错误！{0}", entry->AssetPath);
    if (current) FailLoading(entry);
    return;
  }
  // A late callback must not disturb an entry that is no longer the loading one, nor replace a
  // request that is already running.
  if (!current || entry->Request) return;
  if (entry->IsScene) {
    entry->Request.scene = engine::Engine::Current().bundles().LoadSceneAsync(entry->AssetName);
    if (!entry->Request.scene) FailLoading(entry);
  } else if (!entry->Asset) {
    entry->Request.asset = bundle->LoadAssetAsync(entry->AssetName);
  }
}

// A key already loaded or loading only has its weak flag updated; a new one is queued, and
// DrainPreloadQueue starts it when nothing else is loading. Preloading by itself adds no holder.
void AssetLoadManager::PreLoadAsync(const std::string& typeName, const std::string& abPath,
                                    const std::string& assetName, AssetLoadOverCallback overCallback, bool isWeak) {
  std::string key = GetKey(typeName, abPath, assetName);
  const Entry* found = loaded_.Find(key);
  if (!found) found = loading_.Find(key);
  if (found) {
    Entry entry = *found;
    SetWeak(entry, isWeak);
    // A loading one waits there without counting down until it has loaded.
    if (isWeak && entry->RefCount == 0 && !entry->inUnload_) AddToUnload(entry, entry->tick_);
    return;
  }
  preloads_.push_back({typeName, abPath, assetName, key, typeName == "Scene", isWeak, std::move(overCallback)});
}

void AssetLoadManager::AddAsset(const std::string& typeName, const std::string& abPath, const std::string& assetName,
                                engine::Object* asset) {
  std::string key = GetKey(typeName, abPath, assetName);
  // Adding a key twice is an error even while the first is still loading. The check comes before
  // anything is stored, so the tables are unchanged when it throws.
  if (loaded_.Contains(key) || loading_.Contains(key)) throw KestrinException("AssetLoadManager 资源已缓存 : " + key);
  Entry entry = NewEntry(typeName, abPath, assetName);
  // The caller counts as the first holder and has to release it like a loaded asset. No bundle
  // reference is taken here.
  entry->RefCount = 1;
  if (entry->IsScene) {
    scenes_.push_back(entry);
  } else if (asset) {
    entry->Asset = asset;
    entry->InstanceID = asset->GetInstanceID();
    byId_[entry->InstanceID] = entry;
  }
  loaded_.Set(key, entry);
}

// Works for loaded entries only; a key that is still loading counts as an error and gets no
// reference.
void AssetLoadManager::AddAssetRef(const std::string& typeName, const std::string& abPath,
                                   const std::string& assetName) {
  std::string key = GetKey(typeName, abPath, assetName);
  if (const Entry* loaded = loaded_.Find(key))
    AddHolder(*loaded);
  else if (StrictCheck())
    Log::Error("AssetLoadManager 追加引用计数错误 : {0}", key);
}

// Takes back one registration, the first that matches, so a callback registered twice is still
// called once. Callbacks of a failed load have left the entry, which is why failed_ is searched as
// well.
void AssetLoadManager::RemoveCallBack(const std::string& typeName, const std::string& abPath,
                                      const std::string& assetName, const AssetLoadOverCallback& overCallback) {
  if (!overCallback) return;
  std::string key = GetKey(typeName, abPath, assetName);
  const Entry* found = loaded_.Find(key);
  if (!found) found = loading_.Find(key);
  if (found) {
    Entry entry = *found;
    auto& list = entry->AssetLoadOverCallbackList;
    if (auto it = std::find(list.begin(), list.end(), overCallback); it != list.end()) {
      // LockCallbackCount marks the front part of the list that the running pass will call. With 3
      // locked out of 5, removing index 1 lowers it to 2, while removing index 4 leaves it at 3.
      // Without the adjustment the pass would go on into callbacks added later.
      if (it - list.begin() < entry->LockCallbackCount) --entry->LockCallbackCount;
      list.erase(it);
      // If that was the last waiting callback, a weak entry without holders can count down again.
      Watch(entry);
      return;
    }
  }
  for (FailedRequest& failed : failed_) {
    if (failed.key != key) continue;
    if (auto it = std::find(failed.callbacks.begin(), failed.callbacks.end(), overCallback);
        it != failed.callbacks.end()) {
      failed.callbacks.erase(it);
      return;
    }
  }
}

bool AssetLoadManager::IsFileExist(const std::string&, const std::string& abPath, const std::string&) const {
  // Asks for the bundle only, not for the asset inside it, and is false in editor mode.
  return !editorResourceMode_ && ab_ && ab_->IsABExist(abPath);
}

// ---- releasing -------------------------------------------------------------------------

void AssetLoadManager::Unload(engine::Object* asset, AssetUnloadOverCallback overCallback, bool rightNow) {
  if (!asset) return;
  CallbackPass::Scope scope(*pass_);
  // An object unknown to byId_ is not a cached asset: a game object living in a scene is destroyed
  // as an instance, and other objects are reported under strict checking.
  auto found = byId_.find(asset->GetInstanceID());
  if (found == byId_.end()) {
    auto* go = dynamic_cast<engine::GameObject*>(asset);
    if (go && go->scene())
      go->world().Destroy(go);
    else if (StrictCheck())
      Log::Error("AssetLoadManager Destroy 无GameObject name=" + NameOf(asset) + " type=" + asset->Type().FullName());
  } else if (Entry entry = found->second; entry->Asset.Get() != asset) {
    Log::Error("AssetLoadManager Destroy 错误 ! assetName:{0}", entry->AssetPath);
  } else {
    // The number of entries already waiting is added to the delay so that a burst of releases is
    // spread out. With a delay of 10 and an empty table, three assets released together get 10, 11
    // and 12 and fall due on successive passes. The entry is a local copy, because an immediate
    // unload erases its byId_ slot.
    UnloadImpl(entry, unloadAssetDelay_ + static_cast<int>(unload_.size()), std::move(overCallback), rightNow);
  }
  scope.Finish();
}

void AssetLoadManager::Unload(const engine::Scene* scene, AssetUnloadOverCallback overCallback, bool rightNow) {
  if (!scene) return;
  CallbackPass::Scope scope(*pass_);
  // Scenes are found by name, the first match winning, and use a fixed delay that does not grow
  // with the table.
  auto found = std::find_if(scenes_.begin(), scenes_.end(),
                            [&](const Entry& entry) { return entry->AssetName == scene->name(); });
  if (found != scenes_.end()) UnloadImpl(*found, unloadSceneDelay_, std::move(overCallback), rightNow);
  scope.Finish();
}

void AssetLoadManager::UnloadImpl(const Entry& entry, int delay, AssetUnloadOverCallback overCallback, bool rightNow) {
  // A release with no holder left is refused, so that a later load is not spent on it.
  if (entry->RefCount <= 0) {
    if (StrictCheck()) Log::Error("AssetLoadManager Destroy 引用计数错误 ! assetName:{0}", entry->AssetPath);
    return;
  }
  // Only the release that drops the last holder goes on. If the entry is still in the table from
  // an earlier release, its old countdown continues, and neither the new delay nor the callback of
  // this call is used.
  if (--entry->RefCount > 0 || entry->inUnload_) return;
  // A tick below zero means due now, so the pass run below can free the entry at once. That pass
  // is an ordinary one and counts all other waiting entries down by one as well.
  int tick = rightNow ? -1 : delay;
  if (overCallback) entry->AssetUnloadOverCallbackList.push_back(std::move(overCallback));
  AddToUnload(entry, tick);
  if (tick < 0) ProcessUnloadList();
}

// Frees what the entry holds. Both callers first erase it from loaded_ and unload_, so a callback
// that loads the same key again starts a fresh entry instead of finding this one.
void AssetLoadManager::UnloadAssetObject(const Entry& entry) {
  if (entry->IsScene) {
    if (editorResourceMode_)
      editor_->UnloadSceneAsync(entry->AssetName);
    else
      engine::Engine::Current().bundles().UnloadSceneAsync(entry->AssetName);
    std::erase(scenes_, entry);
  } else {
    // The id may meanwhile belong to another entry, for example when the same asset was added
    // under a second key, so it is erased only if it still leads here.
    if (auto found = byId_.find(entry->InstanceID); found != byId_.end() && found->second == entry) byId_.erase(found);
  }
  ReleaseBundleOf(*entry);
  entry->Asset.Reset();
  if (editorResourceMode_ && !entry->IsScene) editor_->Release(entry->AssetPath);
  std::vector<AssetUnloadOverCallback> callbacks;
  // Callbacks run last, from a local list, when the entry is already emptied. They can change the
  // manager's tables without upsetting this loop.
  callbacks.swap(entry->AssetUnloadOverCallbackList);
  for (const AssetUnloadOverCallback& callback : callbacks)
    if (callback) pass_->Run([&] { callback(entry->ABPath, entry->AssetName); });
}

// Frees unused entries without waiting for their countdown. Entries that are still loading or have
// callbacks waiting stay in the table, and those in use or resident are taken out of it.
void AssetLoadManager::ForceUnloadUnusedAssets() {
  CallbackPass::Scope scope(*pass_);
  // Works on a copy, because unload callbacks can change unload_ during the loop. For the same
  // reason inUnload_ is tested again for each entry.
  std::vector<Entry> entries;
  for (const auto& [key, entry] : unload_) entries.push_back(entry);
  for (const Entry& entry : entries) {
    if (!entry->inUnload_) continue;
    bool unreferenced = entry->IsWeak && entry->RefCount <= 0;
    if (unreferenced && entry->AssetLoadOverCallbackList.empty() && !IsLoading(entry)) {
      loaded_.Erase(entry->AssetPath);
      DropFromUnload(*entry);
      UnloadAssetObject(entry);
    } else if (!unreferenced) {
      entry->tick_ = 0;
      DropFromUnload(*entry);
    }
  }
  scope.Finish();
}

// ---- the unload table ------------------------------------------------------------------
//
// A pass of the countdown counts every waiting entry down by one. Rather than visiting
// every entry, an entry that counts down undisturbed is scheduled for the pass in which
// it falls due, its countdown implied by the number of passes made; only entries that are
// due, or that changed since they were scheduled (a new holder, a waiting callback, a
// changed weak flag), are visited. A pass in which nothing expires costs nothing per
// waiting entry.

int AssetLoadManager::TickOf(const AssetObject& entry) const {
  if (entry.inUnload_ && entry.scheduled_)
    return static_cast<int>(static_cast<int64_t>(entry.dueAt_) - 2 - static_cast<int64_t>(unloadPasses_));
  return entry.tick_;
}

// Puts the entry in the table and on the watched list, so the next pass looks at it and schedules
// it. A delay of n expires on pass n + 2 from here: with 0, the first pass schedules it and the
// second frees it. unloadSeq_ records the order of arrival, which ProcessUnloadList keeps.
void AssetLoadManager::AddToUnload(const Entry& entry, int tick) {
  entry->inUnload_ = true;
  entry->scheduled_ = false;
  entry->unloadSeq_ = ++unloadSeq_;
  entry->tick_ = tick;
  unload_.Set(entry->AssetPath, entry);
  if (!entry->watched_) {
    entry->watched_ = true;
    watched_.push_back(entry);
  }
}

void AssetLoadManager::DropFromUnload(AssetObject& entry) {
  if (!entry.inUnload_) return;
  // While it is in the table, the table lists it under its key.
  unload_.Erase(entry.AssetPath);
  // Left in the due and watched lists, where the next pass passes over it.
  entry.inUnload_ = false;
  entry.scheduled_ = false;
}

// Marks a waiting entry for a visit in the next pass. The implied countdown must be written to
// tick_ before scheduled_ is cleared, or it would be lost. An entry due at pass 5 and watched
// after pass 2 gets tick_ 1; pass 3 then schedules it for 3 + 0 + 2, again pass 5, so watching
// alone does not delay it.
void AssetLoadManager::Watch(const Entry& entry) {
  if (!entry->inUnload_) return;
  if (entry->scheduled_) {
    entry->tick_ = TickOf(*entry);
    entry->scheduled_ = false;
  }
  if (entry->watched_) return;
  entry->watched_ = true;
  watched_.push_back(entry);
}

// tickAfterPass is the value the entry has once the current pass is over. With 2 in pass 1 it
// falls due at 1 + 2 + 2 = 5: passes 2, 3 and 4 bring it to -1, and pass 5 finds it below zero. An
// older place in due_ is left behind and skipped there.
void AssetLoadManager::Schedule(const Entry& entry, int tickAfterPass) {
  entry->scheduled_ = true;
  entry->dueAt_ = static_cast<uint64_t>(static_cast<int64_t>(unloadPasses_) + tickAfterPass + 2);
  due_[entry->dueAt_].push_back(entry);
}

void AssetLoadManager::ProcessUnloadList() {
  if (unload_.empty()) {
    // Whatever the lists still name has left the table.
    for (const Entry& entry : watched_) entry->watched_ = false;
    watched_.clear();
    due_.clear();
    return;
  }
  uint64_t pass = ++unloadPasses_;
  std::vector<Entry> visit;
  // Takes the lists over into a local one, reusing the memory kept in scratch_. Unload callbacks
  // can start another pass or watch more entries, and those then go to watched_ without touching
  // the list being walked.
  visit.swap(scratch_);
  visit.clear();
  visit.swap(watched_);
  for (const Entry& entry : visit) entry->watched_ = false;
  if (auto due = due_.find(pass); due != due_.end()) {
    for (const Entry& entry : due->second) {
      // due_ can hold outdated places: entries that left the table, were watched since, or were
      // scheduled anew for another pass. Only one that is still scheduled for exactly this pass
      // counts.
      if (!entry->inUnload_ || !entry->scheduled_ || entry->dueAt_ != pass) continue;
      // Its countdown as this pass finds it.
      entry->tick_ = static_cast<int>(static_cast<int64_t>(entry->dueAt_) - 1 - static_cast<int64_t>(pass));
      entry->scheduled_ = false;
      visit.push_back(entry);
    }
    due_.erase(due);
  }
  // Watched and due entries come from two lists; sorting by arrival makes entries freed in the
  // same pass go in the order they were released.
  std::sort(visit.begin(), visit.end(), [](const Entry& a, const Entry& b) { return a->unloadSeq_ < b->unloadSeq_; });
  for (const Entry& entry : visit) {
    // An entry can be in the list twice, as both watched and due. lastPass_ ensures that it is
    // counted down once per pass, and the other tests skip those that an earlier callback removed
    // or that are already scheduled.
    if (!entry->inUnload_ || entry->scheduled_ || entry->lastPass_ == pass) continue;
    entry->lastPass_ = pass;
    bool unreferenced = entry->IsWeak && entry->RefCount <= 0;
    if (unreferenced && entry->AssetLoadOverCallbackList.empty() && !IsLoading(entry)) {
      if (entry->tick_ < 0) {
        // The entry leaves both tables before it is unloaded, as UnloadAssetObject runs callbacks
        // that may ask for the same key.
        loaded_.Erase(entry->AssetPath);
        DropFromUnload(*entry);
        UnloadAssetObject(entry);
      } else {
        Schedule(entry, entry->tick_ - 1);
      }
    } else if (!unreferenced) {
      // In use again, or resident.
      entry->tick_ = 0;
      DropFromUnload(*entry);
    } else if (!entry->watched_) {
      // Weak and unreferenced with callbacks waiting, or still loading: it stays without
      // counting down.
      entry->watched_ = true;
      watched_.push_back(entry);
    }
  }
  visit.clear();
  scratch_.swap(visit);
}

// ---- the frame step --------------------------------------------------------------------

void AssetLoadManager::Update() {
  CallbackPass::Scope scope(*pass_);
  // Queued callbacks are delivered before the unload pass, so an entry that was waiting for
  // unloading has its new holder counted by the time that pass looks at it.
  DrainPreloadQueue();
  FlushLoadedCallbacks();
  PollLoadingAssets();
  ProcessUnloadList();
  if (ab_) ab_->Update();
  scope.Finish();
}

void AssetLoadManager::DrainPreloadQueue() {
  // Preloads give way to other loads: one is started only when nothing is loading, and at most one
  // per step.
  if (!loading_.empty()) return;
  while (!preloads_.empty()) {
    PreloadAssetObject preload = std::move(preloads_.front());
    preloads_.pop_front();
    if (const Entry* loaded = loaded_.Find(preload.AssetPath)) {
      SetWeak(*loaded, preload.IsWeak);
      // An entry that is already loaded costs no step, so the loop goes on until it has started a
      // load.
      continue;
    }
    if (const Entry* loading = loading_.Find(preload.AssetPath)) {
      SetWeak(*loading, preload.IsWeak);
      return;
    }
    LoadAsyncImpl(preload.TypeName, preload.ABPath, preload.AssetName, std::move(preload.AssetLoadOverCallback));
    // LoadAsyncImpl returns nothing, so the entry is looked up again to set its weak flag. If the
    // load failed at once it is in neither table and there is nothing to mark.
    const Entry* started = loading_.Find(preload.AssetPath);
    if (!started) started = loaded_.Find(preload.AssetPath);
    if (started) SetWeak(*started, preload.IsWeak);
    return;
  }
}

// Calls the locked front part of the list. Each real callback gets one reference before it runs,
// so it may release the asset straight away; an empty one gets none. Callbacks added meanwhile go
// to the back, beyond the locked count, and wait for a later flush.
void AssetLoadManager::InvokeLoadCallbacks(const Entry& entry) {
  auto& list = entry->AssetLoadOverCallbackList;
  entry->LockCallbackCount = std::min(entry->LockCallbackCount, static_cast<int>(list.size()));
  // One at a time from the front: a callback taken back during the pass is not called.
  while (entry->LockCallbackCount > 0 && !list.empty()) {
    AssetLoadOverCallback callback = std::move(list.front());
    list.erase(list.begin());
    --entry->LockCallbackCount;
    if (!callback) continue;
    AddHolder(entry);
    pass_->Run([&] { callback(entry->ABPath, entry->AssetName, entry->Asset.Get()); });
  }
  entry->LockCallbackCount = 0;
  // Holders and waiting callbacks may both have changed, and either decides whether an entry in
  // the unload table keeps counting down.
  Watch(entry);
}

void AssetLoadManager::FlushLoadedCallbacks() {
  // Failed loads answer null one callback at a time from the front, so that one taken
  // back during the pass is not called; failures added during it wait for the next.
  size_t failedNow = failed_.size();
  for (size_t i = 0; i < failedNow; ++i) {
    while (!failed_[i].callbacks.empty()) {
      AssetLoadOverCallback callback = std::move(failed_[i].callbacks.front());
      failed_[i].callbacks.erase(failed_[i].callbacks.begin());
      // Copies: a callback that fails another load grows the list.
      std::string abPath = failed_[i].abPath, assetName = failed_[i].assetName;
      if (callback) pass_->Run([&] { callback(abPath, assetName, nullptr); });
    }
  }
  failed_.erase(failed_.begin(), failed_.begin() + static_cast<std::ptrdiff_t>(failedNow));
  if (pending_.empty()) return;
  // Callbacks can append to pending_, so a copy is walked and only as many entries as it held are
  // erased from the front afterwards.
  std::vector<Entry> batch(pending_.begin(), pending_.end());
  // The counts are fixed for the whole batch before the first callback runs, so a callback added
  // by one entry's turn to a later entry waits as well. An entry queued twice is emptied on its
  // first turn and has a count of 0 on its second.
  for (const Entry& entry : batch) entry->LockCallbackCount = static_cast<int>(entry->AssetLoadOverCallbackList.size());
  for (const Entry& entry : batch) InvokeLoadCallbacks(entry);
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(batch.size()));
  // Waits until no load is running and more than collectThreshold_ loads have been completed by
  // polling; with a threshold of 20, the 21st is the first that allows it.
  if (loading_.empty() && loadsSinceCollect_ > collectThreshold_) {
    loadsSinceCollect_ = 0;
    engine::Engine::Current().CollectGarbage();
  }
}

// Works in stages because moving entries and running callbacks both change loading_, which must
// not happen while it is being walked. Finished entries are gathered first, then moved to loaded_,
// and only then called back.
void AssetLoadManager::PollLoadingAssets() {
  if (loading_.empty()) return;
  std::vector<Entry> collected;
  Entry failed;
  for (const auto& [key, entry] : loading_) {
    // An entry without a request is still waiting for its bundle.
    if (!entry->Request || !entry->Request.isDone()) continue;
    if (entry->IsScene) {
      engine::Scene* scene = entry->Request.scene ? entry->Request.scene->scene() : entry->Request.editor->scene;
      if (!scene) {
        failed = entry;
        break;
      }
      scenes_.push_back(entry);
    } else {
      entry->Asset = entry->Request.asset ? entry->Request.asset->asset() : entry->Request.editor->asset.Get();
      if (!entry->Asset) {
        failed = entry;
        break;
      }
      entry->InstanceID = entry->Asset->GetInstanceID();
      byId_[entry->InstanceID] = entry;
    }
    // With the result stored in the entry, the request is no longer needed; a loaded entry does
    // not carry one.
    entry->Request = {};
    collected.push_back(entry);
  }
  // A load that came to nothing ends the visit for this frame.
  if (failed) {
    Log::Error("AssetLoadManager assetObj.Asset Null : {0}", failed->AssetPath);
    FailLoading(failed);
  }
  // All entries are moved and their counts locked before any callback runs, so a callback asking
  // for another asset finished in this step finds it loaded.
  for (const Entry& entry : collected) {
    MoveToLoaded(entry);
    ++loadsSinceCollect_;
    entry->LockCallbackCount = static_cast<int>(entry->AssetLoadOverCallbackList.size());
  }
  for (const Entry& entry : collected) InvokeLoadCallbacks(entry);
}

// ---- Lua -------------------------------------------------------------------------------

namespace {

// Gives Lua a snapshot sorted by key. Later changes to the table do not show in it, but the
// entries are shared, so their fields do stay current.
std::map<std::string, AssetLoadManager::Entry> LuaTable(const AssetLoadManager::Table& table) {
  std::map<std::string, AssetLoadManager::Entry> copy;
  for (const auto& [key, entry] : table) copy.emplace(key, entry);
  return copy;
}

}  // namespace

// These properties have getters only, so scripts can look at an entry but not alter its counts.
// UnloadTickNum goes through the method because the stored field does not move while the entry is
// scheduled.
void AssetLoadManager::AssetObject::BindLua(engine::lua::State& lua) {
  using O = AssetObject;
  engine::lua::Class<O>(lua, "Kestrin.Runtime.AssetLoadManager.AssetObject")
      .Property("TypeName", [](O& self) { return self.TypeName; })
      .Property("ABPath", [](O& self) { return self.ABPath; })
      .Property("AssetName", [](O& self) { return self.AssetName; })
      .Property("AssetPath", [](O& self) { return self.AssetPath; })
      .Property("IsScene", [](O& self) { return self.IsScene; })
      .Property("InstanceID", [](O& self) { return self.InstanceID; })
      .Property("Asset", [](O& self) { return self.Asset.Get(); })
      .Property("IsWeak", [](O& self) { return self.IsWeak; })
      .Property("RefCount", [](O& self) { return self.RefCount; })
      .Property("UnloadTickNum", [](O& self) { return self.UnloadTickNum(); });
}

void AssetLoadManager::BindLua(engine::lua::State& lua) {
  // The table properties below hand out entries, so their class is bound as well.
  AssetObject::BindLua(lua);
  using M = AssetLoadManager;
  using F = engine::lua::Function;
  engine::lua::Class<M>(lua, "Kestrin.Runtime.AssetLoadManager")
      .Method("LoadSync", &M::LoadSync)
      .Params({"typeName", "abPath", "assetName"})
      .Method("LoadAsync",
              [](M& self, const std::string& typeName, const std::string& abPath, const std::string& assetName,
                 F callback) { self.LoadAsync(typeName, abPath, assetName, AssetLoadOverCallback::FromLua(callback)); })
      .Params({"typeName", "abPath", "assetName", "onLoaded"})
      .Method("PreLoadAsync",
              [](M& self, const std::string& typeName, const std::string& abPath, const std::string& assetName,
                 F callback, std::optional<bool> isWeak) {
                // A script that leaves out isWeak gets a weak preload, one that may be unloaded
                // when nobody holds it.
                self.PreLoadAsync(typeName, abPath, assetName, AssetLoadOverCallback::FromLua(callback),
                                  isWeak.value_or(true));
              })
      .Params({"typeName", "abPath", "assetName", "onLoaded", "isWeak"})
      .Method("Unload",
              [](M& self, UnloadTarget target, F callback, bool rightNow) {
                // Lua has a single Unload for both kinds; the target tells which C++ overload is
                // meant.
                if (target.isScene)
                  self.Unload(target.scene, AssetUnloadOverCallback::FromLua(callback), rightNow);
                else
                  self.Unload(target.asset, AssetUnloadOverCallback::FromLua(callback), rightNow);
              })
      .Params({"asset", "onUnloaded", "rightNow"})
      // A step asked for from a load callback does nothing (see ABLoadManager's).
      .Method("Update",
              [](M& self) {
                if (!self.pass_->Active()) self.Update();
              })
      .Method("ForceUnloadUnusedAssets", &M::ForceUnloadUnusedAssets)
      .Method("IsFileExist", &M::IsFileExist)
      .Params({"typeName", "abPath", "assetName"})
      .Method("AddAsset", &M::AddAsset)
      .Params({"typeName", "abPath", "assetName", "asset"})
      .Method("AddAssetRef", &M::AddAssetRef)
      .Params({"typeName", "abPath", "assetName"})
      .Method("RemoveCallBack",
              [](M& self, const std::string& typeName, const std::string& abPath, const std::string& assetName,
                 F callback) {
                self.RemoveCallBack(typeName, abPath, assetName, AssetLoadOverCallback::FromLua(callback));
              })
      .Params({"typeName", "abPath", "assetName", "onLoaded"})
      .Method("GetAssetSuffix", &M::GetAssetSuffix)
      .Params({"typeName"})
      .Property("ABLoadManager", [](M& self) { return self.SharedABLoadManager(); })
      .Property("LoadingList", [](M& self) { return LuaTable(self.LoadingList()); })
      .Property("LoadedList", [](M& self) { return LuaTable(self.LoadedList()); })
      .Property("UnloadList", [](M& self) { return LuaTable(self.UnloadList()); })
      .Property("PendingCallbackList", [](M& self) { return self.PendingCallbackList(); })
      .Property("Scenes", [](M& self) { return self.Scenes(); })
      .Property("LoadsSinceCollect", &M::LoadsSinceCollect);
}

}  // namespace kestrin::runtime
