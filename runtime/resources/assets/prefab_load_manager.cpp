#include "runtime/resources/assets/prefab_load_manager.h"

#include <algorithm>
#include <map>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/world.h"
#include "engine/lua/lua.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/log/log.h"
#include "runtime/resources/assets/asset_component.h"
#include "runtime/resources/assets/asset_load_manager.h"
#include "runtime/resources/assets/prefab_instance_go_behaviour.h"
#include "runtime/resources/assets/prefab_lua_behaviour.h"

namespace kestrin::runtime {
namespace {

void RemoveClone(engine::GameObject& instance) {
  std::string name = instance.name();
  for (size_t at; (at = name.find("(Clone)")) != std::string::npos;) name.erase(at, 7);
  instance.SetName(std::move(name));
}

}  // namespace

PrefabLoadManager::PrefabLoadManager(std::shared_ptr<AssetLoadManager> assets) : assets_(std::move(assets)) {
  if (!assets_) {
    Log::Fatal("AssetLoadManager 无效。");
    return;
  }
  component_ = KestrinComponentsGroup::Find<AssetComponent>();
  if (!component_) Log::Fatal("Asset component 无效。");
}

PrefabLoadManager::~PrefabLoadManager() = default;

std::string PrefabLoadManager::Key(const std::string& abPath, const std::string& assetName) const {
  return assets_->GetKey(kTemplateTypeName, abPath, assetName);
}

bool PrefabLoadManager::IsCurrent(const Record& record) const {
  const Record* listed = loaded_.Find(record->AssetPath);
  return listed && *listed == record;
}

void PrefabLoadManager::DropIfUnused(const Record& record, bool rightNow) {
  if (record->RefCount < 0) Log::Error("PrefabLoadMgr Destroy 引用计数错误！ assetName:{0}", record->AssetName);
  if (record->RefCount > 0) return;
  if (IsCurrent(record)) loaded_.Erase(record->AssetPath);
  if (engine::Object* asset = record->Asset.Get()) {
    record->Asset.Reset();
    assets_->Unload(asset, nullptr, rightNow);
  }
}

// ---- requests --------------------------------------------------------------------------

engine::GameObject* PrefabLoadManager::LoadSync(const std::string& abPath, const std::string& assetName,
                                                engine::Transform* parent, const engine::lua::Table& luaParams) {
  if (!assets_) return nullptr;
  CallbackPass::Scope scope(*assets_->Pass());
  std::string key = Key(abPath, assetName);
  engine::GameObject* instance = nullptr;
  if (const Record* found = loaded_.Find(key)) {
    Record record = *found;
    ++record->RefCount;
    if (!record->Asset) {
      // Its asynchronous load is in flight: a reference of our own for this instance; the
      // load in flight brings the record's.
      engine::Object* asset = assets_->LoadSync(kTemplateTypeName, abPath, assetName);
      record->Asset = asset;
      instance = InstantiatePrefab(*record, parent, luaParams);
      record->Asset.Reset();
      if (asset) assets_->Unload(asset, nullptr, false);
    } else {
      instance = InstantiatePrefab(*record, parent, luaParams);
    }
    if (!instance) {
      --record->RefCount;
      DropIfUnused(record, false);
    }
  } else {
    auto record = std::make_shared<PrefabObject>();
    record->ABPath = abPath;
    record->AssetName = assetName;
    record->AssetPath = key;
    record->RefCount = 1;
    // Listed before the load, which may run callbacks that ask for the same template:
    // they find this record and wait for the template it brings.
    loaded_.Set(key, record);
    record->Asset = assets_->LoadSync(kTemplateTypeName, abPath, assetName);
    // A failed load leaves the table, as an asynchronous one does, so that asking again
    // loads again; those requests are answered at the next step.
    if (!record->Asset && IsCurrent(record)) loaded_.Erase(key);
    if (!record->PrefabLoadOverCallbackList.empty()) ready_.push_back(record);
    instance = InstantiatePrefab(*record, parent, luaParams);
    if (!instance) {
      --record->RefCount;
      DropIfUnused(record, false);
    }
  }
  scope.Finish();
  return instance;
}

void PrefabLoadManager::LoadAsync(const std::string& abPath, const std::string& assetName, engine::Transform* parent,
                                  const engine::lua::Table& luaParams, PrefabLoadOverCallback overCallback) {
  if (!assets_) return;
  CallbackPass::Scope scope(*assets_->Pass());
  std::string key = Key(abPath, assetName);
  Record record;
  bool created = false;
  if (const Record* found = loaded_.Find(key)) {
    record = *found;
  } else {
    record = std::make_shared<PrefabObject>();
    record->ABPath = abPath;
    record->AssetName = assetName;
    record->AssetPath = key;
    loaded_.Set(key, record);
    created = true;
  }
  record->PrefabLoadOverCallbackList.push_back(std::move(overCallback));
  record->PrefabLoadLuaTableParamList.push_back(luaParams);
  record->PrefabInstancingGOParentList.push_back(parent);
  ++record->RefCount;
  // Only a new record loads: a listed one has its template, or its load is under way,
  // even when a pass answering its requests has taken its count to 0 for the moment.
  if (created) {
    std::weak_ptr<PrefabObject> weak = record;
    std::weak_ptr<const bool> alive = alive_;
    assets_->LoadAsync(kTemplateTypeName, abPath, assetName,
                       [this, weak, alive](const std::string&, const std::string&, engine::Object* asset) {
                         if (!alive.expired()) OnPrefabAssetLoaded(weak, asset);
                       });
  } else if (record->Asset) {
    ready_.push_back(record);
  }
  scope.Finish();
}

void PrefabLoadManager::OnPrefabAssetLoaded(const std::weak_ptr<PrefabObject>& weak, engine::Object* asset) {
  Record record = weak.lock();
  // Every request went while the template loaded: its reference goes back at once.
  if (!record || !IsCurrent(record)) {
    if (asset) assets_->Unload(asset, nullptr, false);
    return;
  }
  // A failed load leaves the table first, so that a request made while its waiting ones
  // are answered loads the template again.
  if (!asset) loaded_.Erase(record->AssetPath);
  record->Asset = asset;
  record->LockCallbackCount = static_cast<int>(record->PrefabLoadOverCallbackList.size());
  FlushPrefabCallbacks(record);
}

void PrefabLoadManager::Update() {
  if (!assets_ || ready_.empty()) return;
  CallbackPass::Scope scope(*assets_->Pass());
  std::vector<Record> batch(ready_.begin(), ready_.end());
  for (const Record& record : batch)
    record->LockCallbackCount = static_cast<int>(record->PrefabLoadOverCallbackList.size());
  for (const Record& record : batch) FlushPrefabCallbacks(record);
  ready_.erase(ready_.begin(), ready_.begin() + static_cast<std::ptrdiff_t>(batch.size()));
  scope.Finish();
}

void PrefabLoadManager::FlushPrefabCallbacks(const Record& record) {
  auto& callbacks = record->PrefabLoadOverCallbackList;
  auto& params = record->PrefabLoadLuaTableParamList;
  auto& parents = record->PrefabInstancingGOParentList;
  Record outer = std::exchange(answering_, record);
  record->LockCallbackCount = std::min(record->LockCallbackCount, static_cast<int>(callbacks.size()));
  // One at a time from the front: a request taken back during the pass is not served.
  while (record->LockCallbackCount > 0 && !callbacks.empty()) {
    PrefabLoadOverCallback callback = std::move(callbacks.front());
    engine::lua::Table luaParams = std::move(params.front());
    engine::Ref<engine::Transform> parent = parents.front();
    callbacks.erase(callbacks.begin());
    params.erase(params.begin());
    parents.erase(parents.begin());
    --record->LockCallbackCount;
    engine::GameObject* instance = callback ? InstantiatePrefab(*record, parent.Get(), luaParams) : nullptr;
    if (!instance) --record->RefCount;
    engine::Ref<engine::GameObject> kept(instance);
    if (callback) assets_->Pass()->Run([&] { callback(record->ABPath, record->AssetName, kept.Get()); });
  }
  record->LockCallbackCount = 0;
  answering_ = std::move(outer);
  DropIfUnused(record, false);
}

// ---- instances -------------------------------------------------------------------------

engine::GameObject* PrefabLoadManager::InstantiatePrefab(PrefabObject& record, engine::Transform* parent,
                                                         const engine::lua::Table& luaParams) {
  auto* prefab = dynamic_cast<engine::GameObject*>(record.Asset.Get());
  if (!prefab) {
    Log::Error("Load " + record.AssetPath + ", " + record.AssetName + " Prefab is not exist!");
    return nullptr;
  }
  engine::GameObject* parentObject = parent ? parent->gameObject() : nullptr;
  engine::Ref<engine::GameObject> requestedParent(parentObject);
  engine::GameObject* creationParent = parentObject && parentObject->activeInHierarchy() ? parentObject : nullptr;
  if (!creationParent && component_) creationParent = component_->gameObject();
  engine::World& world = engine::Engine::Current().world();
  engine::GameObject* instance = world.Instantiate(*prefab, creationParent);
  engine::Ref<engine::GameObject> alive(instance);
  RemoveClone(*instance);

  auto* marker = instance->AddComponent<PrefabInstanceGOBehaviour>();
  if (!instance->activeSelf()) {
    instance->SetActive(true);
    instance->SetActive(false);
  }
  int id = instance->GetInstanceID();
  marker->InstanceID = id;
  marker->ABPath = record.ABPath;
  marker->AssetName = record.AssetName;
  for (const auto& component : instance->components()) {
    auto* lua = dynamic_cast<PrefabLuaBehaviour*>(component.get());
    if (!lua) continue;
    marker->LuaBehaviour = component.get();
    // The behaviour's Lua "Awake" is script code: its failure surfaces once the instance
    // is registered.
    assets_->Pass()->Run([&] {
      lua->SetLuaParams(luaParams);
      lua->AwakeAppended(false);
    });
    break;
  }
  // The script may have destroyed the instance, or the parent asked for, there and then.
  if (!alive) return nullptr;
  parentObject = requestedParent.Get();
  record.GOInstanceIDs.insert(id);
  if (byInstance_.Contains(id)) {
    // The template carries a marker of its own, which registered the instance already.
    Log::Error("加载预制体时instanceID重复，疑似Prefab资源错误的挂载了PrefabInstanceGOBehaviour脚本。资源信息 path : " +
               record.AssetPath + ",name : " + record.AssetName);
    if (const Record* owner = byInstance_.Find(id); owner && owner->get() == &record) --record.RefCount;
  } else if (const Record* current = loaded_.Find(record.AssetPath); current && current->get() == &record) {
    byInstance_.Set(id, *current);
  }
  if (parentObject) instance->SetParent(parentObject, false);
  engine::Transform* transform = instance->transform();
  transform->SetLocalPosition({0, 0, 0});
  transform->SetLocalScale({1, 1, 1});
  transform->SetLocalRotation(engine::Quat{});
  return instance;
}

void PrefabLoadManager::AddAssetRef(const std::string& abPath, const std::string& assetName, engine::GameObject* go) {
  if (!go) return;
  const Record* found = loaded_.Find(Key(abPath, assetName));
  if (!found || byInstance_.Contains(go->GetInstanceID())) return;
  Record record = *found;
  ++record->RefCount;
  record->GOInstanceIDs.insert(go->GetInstanceID());
  byInstance_.Set(go->GetInstanceID(), record);
}

void PrefabLoadManager::Destroy(engine::GameObject* go, bool rightNow) {
  if (!go) return;
  engine::World& world = go->world();
  int id = go->GetInstanceID();
  const Record* found = byInstance_.Find(id);
  if (!found) {
    world.Destroy(go);
    return;
  }
  Record record = *found;
  if (!record->GOInstanceIDs.count(id)) {
    Log::Error("PrefabLoadMgr Destroy 错误！ assetName:{0}", record->AssetName);
    return;
  }
  CallbackPass::Scope scope(*assets_->Pass());
  --record->RefCount;
  record->GOInstanceIDs.erase(id);
  byInstance_.Erase(id);
  world.Destroy(go);
  DropIfUnused(record, rightNow);
  scope.Finish();
}

void PrefabLoadManager::RemoveCallBack(const std::string& abPath, const std::string& assetName,
                                       const PrefabLoadOverCallback& overCallback) {
  if (!overCallback) return;
  std::string key = Key(abPath, assetName);
  auto holds = [&](const Record& record) {
    const auto& callbacks = record->PrefabLoadOverCallbackList;
    return std::find(callbacks.begin(), callbacks.end(), overCallback) != callbacks.end();
  };
  // The listed record, else one that left the table after its load failed and still has
  // requests to answer.
  Record record;
  if (const Record* found = loaded_.Find(key); found && holds(*found)) {
    record = *found;
  } else if (answering_ && answering_->AssetPath == key && holds(answering_)) {
    record = answering_;
  } else {
    auto ready = std::find_if(ready_.begin(), ready_.end(),
                              [&](const Record& waiting) { return waiting->AssetPath == key && holds(waiting); });
    if (ready == ready_.end()) return;
    record = *ready;
  }
  auto& callbacks = record->PrefabLoadOverCallbackList;
  auto it = std::find(callbacks.begin(), callbacks.end(), overCallback);
  auto index = it - callbacks.begin();
  --record->RefCount;
  callbacks.erase(it);
  record->PrefabLoadLuaTableParamList.erase(record->PrefabLoadLuaTableParamList.begin() + index);
  record->PrefabInstancingGOParentList.erase(record->PrefabInstancingGOParentList.begin() + index);
  if (index < record->LockCallbackCount) --record->LockCallbackCount;
  CallbackPass::Scope scope(*assets_->Pass());
  DropIfUnused(record, false);
  scope.Finish();
}

// ---- Lua -------------------------------------------------------------------------------

void PrefabLoadManager::PrefabObject::BindLua(engine::lua::State& lua) {
  using O = PrefabObject;
  engine::lua::Class<O>(lua, "Kestrin.Runtime.PrefabLoadManager.PrefabObject")
      .Property("ABPath", [](O& self) { return self.ABPath; })
      .Property("AssetName", [](O& self) { return self.AssetName; })
      .Property("AssetPath", [](O& self) { return self.AssetPath; })
      .Property("Asset", [](O& self) { return self.Asset.Get(); })
      .Property("RefCount", [](O& self) { return self.RefCount; })
      .Property("GOInstanceIDs",
                [](O& self) { return std::vector<int>(self.GOInstanceIDs.begin(), self.GOInstanceIDs.end()); });
}

void PrefabLoadManager::BindLua(engine::lua::State& lua) {
  PrefabObject::BindLua(lua);
  using M = PrefabLoadManager;
  using F = engine::lua::Function;
  engine::lua::Class<M>(lua, "Kestrin.Runtime.PrefabLoadManager")
      .Method("LoadSync",
              [](M& self, const std::string& abPath, const std::string& assetName, engine::Transform* parent,
                 engine::lua::Table luaParams) { return self.LoadSync(abPath, assetName, parent, luaParams); })
      .Params({"abPath", "assetName", "parent", "luaParams"})
      .Method("LoadAsync",
              [](M& self, const std::string& abPath, const std::string& assetName, engine::Transform* parent,
                 engine::lua::Table luaParams, F callback) {
                self.LoadAsync(abPath, assetName, parent, luaParams, PrefabLoadOverCallback::FromLua(callback));
              })
      .Params({"abPath", "assetName", "parent", "luaParams", "onLoaded"})
      // A step asked for from a load callback does nothing (see ABLoadManager's).
      .Method("Update",
              [](M& self) {
                if (!self.assets_ || !self.assets_->Pass()->Active()) self.Update();
              })
      .Method("AddAssetRef", &M::AddAssetRef)
      .Params({"abPath", "assetName", "instance"})
      .Method("Destroy", [](M& self, engine::GameObject* go, bool rightNow) { self.Destroy(go, rightNow); })
      .Params({"instance", "rightNow"})
      .Method("RemoveCallBack",
              [](M& self, const std::string& abPath, const std::string& assetName, F callback) {
                self.RemoveCallBack(abPath, assetName, PrefabLoadOverCallback::FromLua(callback));
              })
      .Params({"abPath", "assetName", "onLoaded"})
      .Property("LoadedList",
                [](M& self) {
                  std::map<std::string, Record> copy;
                  for (const auto& [key, record] : self.LoadedList()) copy.emplace(key, record);
                  return copy;
                })
      .Property("GOInstanceIDList",
                [](M& self) {
                  std::map<int, Record> copy;
                  for (const auto& [id, record] : self.GOInstanceIDList()) copy.emplace(id, record);
                  return copy;
                })
      .Property("AssetLoadManager", [](M& self) { return self.GetAssetLoadManager(); });
}

}  // namespace kestrin::runtime
