/*
 * Turns templates from the asset cache into live game objects and keeps a count per template that
 * decides when it goes back. Synchronous and asynchronous requests meet in InstantiatePrefab; the
 * asynchronous ones first wait in the record until the load callback or Update flushes them. A
 * request is counted when it is made, and its count passes to the instance, to be returned through
 * Destroy. Scripts run in the middle of these steps and may call back in, which is why the order
 * of the bookkeeping matters.
 */
#include "mini_runtime/assets/mini_prefab_load_manager.h"

#include <algorithm>
#include <map>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/world.h"
#include "engine/lua/lua.h"
#include "mini_runtime/assets/callback_errors.h"
#include "mini_runtime/assets/mini_asset_component.h"
#include "mini_runtime/assets/mini_asset_load_manager.h"
#include "mini_runtime/assets/mini_prefab_instance_go_behaviour.h"
#include "mini_runtime/core/mini_root.h"
#include "mini_runtime/extensions/mini_kestrin_engine_extensions.h"
#include "mini_runtime/lua/mini_lua_behaviour.h"

namespace kestrin::mini {
namespace {

using engine::GameObject;

// Searches from the start again after each cut, so repeated suffixes all go: "Panel(Clone)(Clone)"
// becomes "Panel".
void RemoveClone(GameObject& instance) {
  std::string name = instance.name();
  for (size_t at; (at = name.find("(Clone)")) != std::string::npos;) name.erase(at, 7);
  instance.SetName(std::move(name));
}

int Depth(const MiniLuaBehaviour* behaviour) {
  return MiniKestrinEngineExtensions::_GetRouteNum(*behaviour->gameObject()->transform());
}

// Depth order, deepest first, keeping hierarchy order among equals.
void SortDeepestFirst(std::vector<MiniLuaBehaviour*>& behaviours) {
  std::stable_sort(behaviours.begin(), behaviours.end(),
                   [](const auto* a, const auto* b) { return Depth(a) > Depth(b); });
}

}  // namespace

MiniPrefabLoadManager::MiniPrefabLoadManager(std::shared_ptr<MiniAssetLoadManager> assets)
    : assets_(std::move(assets)) {}

MiniPrefabLoadManager::~MiniPrefabLoadManager() = default;

std::string MiniPrefabLoadManager::Key(const std::string& abPath, const std::string& assetName) const {
  return assets_->GetAssetPath(kTemplateTypeName, abPath, assetName);
}

// Compares pointers, not keys: once a record is dropped, a later request may list a new one under
// the same path.
bool MiniPrefabLoadManager::IsCurrent(const Record& record) const {
  const Record* listed = loaded_.Find(record->AssetPath);
  return listed && *listed == record;
}

MiniPrefabLoadManager::Record MiniPrefabLoadManager::NewRecord(const std::string& abPath, const std::string& assetName,
                                                               const std::string& key) {
  auto record = std::make_shared<PrefabObject>();
  record->ABPath = abPath;
  record->AssetName = assetName;
  record->AssetPath = key;
  loaded_.Set(key, record);
  return record;
}

// Does nothing while instances or requests still count. A record already replaced under its key
// leaves the newer entry alone. Asset is cleared before Unload, so a second call cannot return the
// same reference twice.
void MiniPrefabLoadManager::DropIfUnused(const Record& record, bool rightNow) {
  if (record->RefCount > 0) return;
  if (IsCurrent(record)) loaded_.Erase(record->AssetPath);
  if (engine::Object* asset = record->Asset.Get()) {
    record->Asset.Reset();
    assets_->Unload(asset, nullptr, rightNow);
  }
}

// The count goes up before InstantiatePrefab in each branch, so that scripts releasing other
// shares meanwhile do not drop the record. With a template that cannot be loaded, a new record
// goes from 1 back to 0 and is unlisted again.
engine::GameObject* MiniPrefabLoadManager::LoadSync(const std::string& abPath, const std::string& assetName,
                                                    engine::Transform* parent, const engine::lua::Table& luaParams) {
  std::string key = Key(abPath, assetName);
  Record record;
  engine::GameObject* instance = nullptr;
  if (const Record* found = loaded_.Find(key)) {
    record = *found;
    ++record->RefCount;
    if (!record->Asset) {
      // Its asynchronous load is under way and brings the record's reference; this
      // instance takes one of its own and gives it back at once.
      engine::Object* asset = assets_->LoadSync(kTemplateTypeName, abPath, assetName);
      record->Asset = asset;
      // The destructor returns the borrowed reference even if instancing throws. Asset is emptied
      // again because the pending load will set it, along with the reference the record keeps.
      struct Back {
        MiniPrefabLoadManager& self;
        PrefabObject& record;
        engine::Object* asset;
        ~Back() {
          record.Asset.Reset();
          if (asset) self.assets_->Unload(asset, nullptr, false);
        }
      } back{*this, *record, asset};
      instance = InstantiatePrefab(*record, parent, luaParams);
    } else {
      instance = InstantiatePrefab(*record, parent, luaParams);
    }
  } else {
    record = NewRecord(abPath, assetName, key);
    record->RefCount = 1;
    record->Asset = assets_->LoadSync(kTemplateTypeName, abPath, assetName);
    instance = InstantiatePrefab(*record, parent, luaParams);
  }
  if (!instance) {
    --record->RefCount;
    DropIfUnused(record, false);
  }
  return instance;
}

// Adds the request to all three lists at the same index and counts it at once, which keeps the
// record listed while it waits. Only the request that creates the record starts a load; those that
// join while it runs are served by the same OnPrefabAssetLoaded call.
void MiniPrefabLoadManager::LoadAsync(const std::string& abPath, const std::string& assetName,
                                      engine::Transform* parent, const engine::lua::Table& luaParams,
                                      MiniPrefabLoadOverCallback overCallback) {
  std::string key = Key(abPath, assetName);
  Record record;
  bool created = false;
  if (const Record* found = loaded_.Find(key)) {
    record = *found;
  } else {
    record = NewRecord(abPath, assetName, key);
    created = true;
  }
  record->PrefabLoadOverCallbackList.push_back(std::move(overCallback));
  record->PrefabLoadLuaTableParamList.push_back(luaParams);
  record->PrefabInstancingGOParentList.push_back(parent);
  ++record->RefCount;
  if (created) {
    // The cache never calls back for a template that does not exist: its requests are
    // answered with none at the next step.
    if (!assets_->IsFileExist(kTemplateTypeName, abPath, assetName)) {
      ready_.push_back(record);
      return;
    }
    // The pending load keeps neither the record nor the manager alive; alive_ expires with the
    // manager and is tested before the captured pointer is used.
    std::weak_ptr<PrefabObject> weak = record;
    std::weak_ptr<const bool> alive = alive_;
    assets_->LoadAsync(kTemplateTypeName, abPath, assetName,
                       [this, weak, alive](const MiniAssetLoadManager::Record&, engine::Object* asset) {
                         if (!alive.expired()) OnPrefabAssetLoaded(weak, asset);
                       });
  } else if (record->Asset) {
    ready_.push_back(record);
  }
}

void MiniPrefabLoadManager::OnPrefabAssetLoaded(const std::weak_ptr<PrefabObject>& weak, engine::Object* asset) {
  Record record = weak.lock();
  // Every request was withdrawn while the template loaded: its reference goes back now.
  if (!record || !IsCurrent(record)) {
    if (asset) assets_->Unload(asset, nullptr, false);
    return;
  }
  record->Asset = asset;
  record->LockCallbackCount = static_cast<int>(record->PrefabLoadOverCallbackList.size());
  CallbackErrors errors;
  FlushPrefabCallbacks(record, errors);
  errors.Rethrow();
}

void MiniPrefabLoadManager::Update() {
  if (ready_.empty()) return;
  std::vector<Record> batch = ready_;
  // All counts are fixed before the first flush, so requests added by one record's callbacks do
  // not join this step through another record.
  for (const Record& record : batch)
    record->LockCallbackCount = static_cast<int>(record->PrefabLoadOverCallbackList.size());
  CallbackErrors errors;
  for (const Record& record : batch) FlushPrefabCallbacks(record, errors);
  // Only this batch goes: with 2 in the batch and 1 appended by a callback, the first 2 of 3 are
  // erased and the last waits for the next step.
  ready_.erase(ready_.begin(), ready_.begin() + static_cast<std::ptrdiff_t>(batch.size()));
  errors.Rethrow();
}

void MiniPrefabLoadManager::FlushPrefabCallbacks(const Record& record, CallbackErrors& errors) {
  auto& callbacks = record->PrefabLoadOverCallbackList;
  if (callbacks.empty()) return;
  auto& params = record->PrefabLoadLuaTableParamList;
  auto& parents = record->PrefabInstancingGOParentList;
  // Clamped to the list: a lock of 2 with 3 waiting takes 2 and leaves 1. A record listed twice in
  // a batch has a lock of 0 the second time and takes none.
  auto taken = static_cast<std::ptrdiff_t>(std::min<size_t>(std::max(record->LockCallbackCount, 0), callbacks.size()));
  std::vector<MiniPrefabLoadOverCallback> takenCallbacks(callbacks.begin(), callbacks.begin() + taken);
  std::vector<engine::lua::Table> takenParams(params.begin(), params.begin() + taken);
  std::vector<engine::Ref<engine::Transform>> takenParents(parents.begin(), parents.begin() + taken);
  // Taken off the record before anything runs, so callbacks can queue or withdraw requests without
  // shifting those being served. A request already taken can no longer be withdrawn.
  callbacks.erase(callbacks.begin(), callbacks.begin() + taken);
  params.erase(params.begin(), params.begin() + taken);
  parents.erase(parents.begin(), parents.begin() + taken);
  record->LockCallbackCount = 0;
  for (std::ptrdiff_t i = 0; i < taken; ++i) {
    const MiniPrefabLoadOverCallback& callback = takenCallbacks[i];
    engine::GameObject* instance = nullptr;
    if (callback) errors.Run([&] { instance = InstantiatePrefab(*record, takenParents[i].Get(), takenParams[i]); });
    if (!instance) --record->RefCount;
    engine::Ref<engine::GameObject> kept(instance);
    if (callback) errors.Run([&] { callback(record, kept.Get()); });
  }
  DropIfUnused(record, false);
}

// Creates, marks, places and registers the instance, then wakes and links its Lua behaviours. The
// caller has already counted it, so RefCount is not touched here. Null means that the record holds
// no GameObject, or that the instance was destroyed while its scripts woke.
engine::GameObject* MiniPrefabLoadManager::InstantiatePrefab(PrefabObject& record, engine::Transform* parent,
                                                             const engine::lua::Table& luaParams) {
  auto* prefab = dynamic_cast<GameObject*>(record.Asset.Get());
  if (!prefab) return nullptr;
  engine::Ref<GameObject> parentObject(parent ? parent->gameObject() : nullptr);
  // An inactive parent is not used for creation: the asset component's object stands in, and
  // SetParent moves the instance later. With no parent the instance stays there.
  GameObject* holder = parentObject && parentObject->activeInHierarchy() ? parentObject.Get() : nullptr;
  if (!holder && MiniRoot::Asset()) holder = MiniRoot::Asset()->gameObject();
  GameObject* instance = engine::Engine::Current().world().Instantiate(*prefab, holder);
  engine::Ref<GameObject> alive(instance);
  RemoveClone(*instance);
  // The marker's paths stay empty until the instance has been switched on and moved. Set earlier,
  // they would make its Awake take the instance for a copy and count it again through AddAssetRef.
  auto* marker = instance->AddComponent<MiniPrefabInstanceGOBehaviour>();
  if (!instance->activeSelf()) {
    instance->SetActive(true);
    instance->SetActive(false);
  }
  if (parentObject) instance->SetParent(parentObject.Get(), false);
  int id = instance->GetInstanceID();
  marker->InstanceID = id;
  marker->ABPath = record.ABPath;
  marker->AssetName = record.AssetName;
  // Counted before any Lua runs, so that an instance a script error leaves behind still
  // gives its share back when it is destroyed.
  record.GOInstanceIDs.insert(id);
  if (const Record* current = loaded_.Find(record.AssetPath); current && current->get() == &record)
    byInstance_.Set(id, *current);

  auto* root = instance->GetComponent<MiniLuaBehaviour>();
  std::vector<MiniLuaBehaviour*> all = instance->GetComponentsInChildren<MiniLuaBehaviour>(true);
  SortDeepestFirst(all);
  // Held as references because each AwakeAppended may run script code that destroys behaviours
  // still to come, or the whole instance.
  std::vector<engine::Ref<MiniLuaBehaviour>> order(all.begin(), all.end());
  for (const engine::Ref<MiniLuaBehaviour>& behaviour : order) {
    if (behaviour && behaviour.Get() != root) behaviour->AwakeAppended();
    if (!alive) return nullptr;
  }
  engine::Ref<MiniLuaBehaviour> rootRef(root);
  if (root) {
    marker->LuaBehaviour = root;
    root->luaParams_ = luaParams;
    root->AwakeAppended();
    if (!alive) return nullptr;
  }
  // The order is deepest first, so walking it backwards gives the shallowest first: depths 3, 2, 2
  // below a root at 1 become 2, 2, 3, with the two equals swapped. Behaviours destroyed meanwhile
  // are left out.
  if (rootRef) {
    std::vector<engine::Ref<MiniLuaBehaviour>> embedded;
    for (auto it = order.rbegin(); it != order.rend(); ++it)
      if (*it && it->Get() != rootRef.Get()) embedded.push_back(*it);
    if (!embedded.empty()) rootRef->luaBehavioursEmbedded_ = std::move(embedded);
  }
  // The nearest enclosing instance with a Lua behaviour drives this one's "Proc".
  for (GameObject* up = instance->parent(); up; up = up->parent()) {
    if (!up->GetComponent<MiniPrefabInstanceGOBehaviour>()) continue;
    auto* enclosing = up->GetComponent<MiniLuaBehaviour>();
    if (!enclosing || enclosing == rootRef.Get()) continue;
    std::vector<MiniLuaBehaviour*> list;
    for (const auto& e : enclosing->luaBehavioursEmbedded_)
      if (e) list.push_back(e.Get());
    if (rootRef) list.push_back(rootRef.Get());
    if (!list.empty()) {
      // The stable sort puts the new root after present entries of its own depth: 2, 3 plus a new
      // 2 becomes 2, new 2, 3.
      std::stable_sort(list.begin(), list.end(), [](const auto* a, const auto* b) { return Depth(a) < Depth(b); });
      enclosing->luaBehavioursEmbedded_.assign(list.begin(), list.end());
    }
    break;
  }
  return instance;
}

// Unlinks the object's Lua behaviour from the nearest enclosing instance that has one, then gives
// back the share. If the object has no Lua behaviour, own is null and the erase clears entries
// whose behaviour is gone.
void MiniPrefabLoadManager::Destroy(engine::GameObject* go, bool rightNow) {
  if (!go) return;
  auto* own = go->GetComponent<MiniLuaBehaviour>();
  for (GameObject* up = go; up; up = up->parent()) {
    if (!up->GetComponent<MiniPrefabInstanceGOBehaviour>()) continue;
    auto* enclosing = up->GetComponent<MiniLuaBehaviour>();
    if (!enclosing || enclosing == own) continue;
    auto& list = enclosing->luaBehavioursEmbedded_;
    list.erase(std::remove_if(list.begin(), list.end(), [own](const auto& e) { return e.Get() == own; }), list.end());
    break;
  }
  engine::World& world = go->world();
  int id = go->GetInstanceID();
  const Record* found = byInstance_.Find(id);
  // An object the manager does not count is just destroyed. The marker's OnDestroy also ends up
  // here when the destruction began further down in this method.
  if (!found) {
    world.Destroy(go);
    return;
  }
  // A copy, because found points into byInstance_, whose entry is erased below.
  Record record = *found;
  if (!record->GOInstanceIDs.count(id)) return;
  --record->RefCount;
  record->GOInstanceIDs.erase(id);
  // Both id entries go before world.Destroy, since the marker's OnDestroy calls this method again
  // and must find no share left to return.
  byInstance_.Erase(id);
  world.Destroy(go);
  DropIfUnused(record, rightNow);
}

// Counts only an object of a listed template that is not yet in byInstance_, so repeated calls for
// one object count once.
void MiniPrefabLoadManager::AddAssetRef(const std::string& abPath, const std::string& assetName,
                                        engine::GameObject* go) {
  if (!go) return;
  const Record* found = loaded_.Find(Key(abPath, assetName));
  if (!found || byInstance_.Contains(go->GetInstanceID())) return;
  Record record = *found;
  ++record->RefCount;
  record->GOInstanceIDs.insert(go->GetInstanceID());
  byInstance_.Set(go->GetInstanceID(), record);
}

void MiniPrefabLoadManager::RemoveCallBack(const std::string& abPath, const std::string& assetName,
                                           const MiniPrefabLoadOverCallback& overCallback) {
  if (!overCallback) return;
  const Record* found = loaded_.Find(Key(abPath, assetName));
  if (!found) return;
  Record record = *found;
  auto& callbacks = record->PrefabLoadOverCallbackList;
  auto it = std::find(callbacks.begin(), callbacks.end(), overCallback);
  if (it != callbacks.end()) {
    auto index = it - callbacks.begin();
    --record->RefCount;
    callbacks.erase(it);
    record->PrefabLoadLuaTableParamList.erase(record->PrefabLoadLuaTableParamList.begin() + index);
    record->PrefabInstancingGOParentList.erase(record->PrefabInstancingGOParentList.begin() + index);
    // A callback of one record can withdraw from another that Update has already locked: with a
    // lock of 2, removing index 1 leaves 1, while index 2 lies outside and leaves 2.
    if (index < record->LockCallbackCount) --record->LockCallbackCount;
  }
  // If this was the last share of a template still loading, the record is unlisted here and
  // OnPrefabAssetLoaded returns the reference when it arrives.
  DropIfUnused(record, false);
}

void MiniPrefabLoadManager::PrefabObject::BindLua(engine::lua::State& lua) {
  using O = PrefabObject;
  engine::lua::Class<O>(lua, "Kestrin.MiniRuntime.MiniPrefabLoadManager.PrefabObject")
      .Property("ABPath", [](O& self) { return self.ABPath; })
      .Property("AssetName", [](O& self) { return self.AssetName; })
      .Property("AssetPath", [](O& self) { return self.AssetPath; })
      .Property("LockCallbackCount", [](O& self) { return self.LockCallbackCount; })
      .Property("Asset", [](O& self) { return self.Asset.Get(); })
      .Property("RefCount", [](O& self) { return self.RefCount; })
      .Property("GOInstanceIDs",
                [](O& self) { return std::vector<int>(self.GOInstanceIDs.begin(), self.GOInstanceIDs.end()); });
}

void MiniPrefabLoadManager::BindLua(engine::lua::State& lua) {
  PrefabObject::BindLua(lua);
  using M = MiniPrefabLoadManager;
  using F = engine::lua::Function;
  engine::lua::Class<M>(lua, "Kestrin.MiniRuntime.MiniPrefabLoadManager")
      .Method("LoadSync",
              [](M& self, const std::string& abPath, const std::string& assetName, engine::Transform* parent,
                 engine::lua::Table luaParams) { return self.LoadSync(abPath, assetName, parent, luaParams); })
      .Params({"abPath", "assetName", "parent", "luaParams"})
      .Method("LoadAsync",
              [](M& self, const std::string& abPath, const std::string& assetName, engine::Transform* parent,
                 engine::lua::Table luaParams, F callback) {
                self.LoadAsync(abPath, assetName, parent, luaParams, MiniPrefabLoadOverCallback::FromLua(callback));
              })
      .Params({"abPath", "assetName", "parent", "luaParams", "overCallback"})
      .Method("Update", &M::Update)
      .Method("AddAssetRef", &M::AddAssetRef)
      .Params({"abPath", "assetName", "go"})
      .Method("Destroy", [](M& self, engine::GameObject* go, bool rightNow) { self.Destroy(go, rightNow); })
      .Params({"go", "rightNow"})
      .Method("RemoveCallBack",
              [](M& self, const std::string& abPath, const std::string& assetName, F callback) {
                // The function is wrapped anew, so finding the waiting request depends on
                // callbacks comparing equal, not on being the same wrapper.
                self.RemoveCallBack(abPath, assetName, MiniPrefabLoadOverCallback::FromLua(callback));
              })
      .Params({"abPath", "assetName", "overCallback"})
      .Property("LoadedList",
                [](M& self) {
                  // Scripts get a snapshot in key order; changing it does not touch the manager's
                  // table.
                  std::map<std::string, Record> copy;
                  for (const auto& [key, record] : self.LoadedList()) copy.emplace(key, record);
                  return copy;
                })
      .Property("GOInstanceIDList", [](M& self) {
        std::map<int, Record> copy;
        for (const auto& [id, record] : self.GOInstanceIDList()) copy.emplace(id, record);
        return copy;
      });
}

}  // namespace kestrin::mini
