#pragma once
// Template instancing: templates come out of the asset cache (under the type name
// "GameObject"), are instantiated under a parent, marked with a PrefabInstanceGOBehaviour,
// and hand the caller's Lua parameters to their Lua behaviour. One record per template in
// use counts its live instances plus the requests still waiting; when the count returns to
// 0 the record goes and the template is released in the asset cache, whoever destroyed
// the last instance (the marker reports its own destruction).
//
// A request that yields no instance (a missing template, an asset that is no template, a
// request without a callback) keeps no count: a synchronous one answers null, an
// asynchronous one calls back with null. Asynchronous requests are served in a frame
// step, never during the call. Callback failures follow CallbackPass. Main thread only.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/lua/value.h"
#include "runtime/resources/common/load_callback.h"
#include "runtime/resources/common/ordered_map.h"

namespace kestrin::runtime {

class AssetComponent;
class AssetLoadManager;

class PrefabLoadManager {
 public:
  // Receives (abPath, assetName, instance or null).
  using PrefabLoadOverCallback = LoadCallback<const std::string&, const std::string&, engine::GameObject*>;

  // The type name templates are cached under: the engine's scene-object type.
  static constexpr const char* kTemplateTypeName = "GameObject";

  struct PrefabObject {
    std::string ABPath;
    std::string AssetName;
    std::string AssetPath;  // the template's asset cache key
    // Waiting requests still to serve in the pass under way.
    int LockCallbackCount = 0;
    // The waiting requests, in request order; the three lists run in parallel.
    std::vector<PrefabLoadOverCallback> PrefabLoadOverCallbackList;
    std::vector<engine::lua::Table> PrefabLoadLuaTableParamList;
    std::vector<engine::Ref<engine::Transform>> PrefabInstancingGOParentList;
    // The template once loaded; the record holds one reference to it in the asset cache.
    engine::Ref<engine::Object> Asset;
    int RefCount = 0;  // live instances plus waiting requests
    std::set<int> GOInstanceIDs;

    static void BindLua(engine::lua::State& lua);
  };
  using Record = std::shared_ptr<PrefabObject>;

  // Without a cache: Fatal "AssetLoadManager 无效。" and nothing loads. Without an asset
  // component in the registry: Fatal "Asset component 无效。".
  explicit PrefabLoadManager(std::shared_ptr<AssetLoadManager> assets);
  ~PrefabLoadManager();
  PrefabLoadManager(const PrefabLoadManager&) = delete;
  PrefabLoadManager& operator=(const PrefabLoadManager&) = delete;

  // An instance now, under `parent`, with zero local position and rotation and unit
  // scale; null when the template cannot be had. An inactive parent gets an instance
  // whose components have all been created.
  engine::GameObject* LoadSync(const std::string& abPath, const std::string& assetName, engine::Transform* parent,
                               const engine::lua::Table& luaParams = {});
  // The same at a later frame step; `overCallback` receives the instance.
  void LoadAsync(const std::string& abPath, const std::string& assetName, engine::Transform* parent,
                 const engine::lua::Table& luaParams = {}, PrefabLoadOverCallback overCallback = nullptr);
  // The frame step: serves requests for templates that are loaded already.
  void Update();
  // Registers an instance made outside the manager (a copy of a registered instance).
  void AddAssetRef(const std::string& abPath, const std::string& assetName, engine::GameObject* go);
  // Destroys the object; for a registered instance also releases its count, and with the
  // last one the template (at once with `rightNow`, else after the cache's delay).
  void Destroy(engine::GameObject* go, bool rightNow = false);
  // Takes back the first waiting request with this callback; no instance is made for it.
  void RemoveCallBack(const std::string& abPath, const std::string& assetName,
                      const PrefabLoadOverCallback& overCallback);

  const OrderedMap<std::string, Record>& LoadedList() const { return loaded_; }
  const OrderedMap<int, Record>& GOInstanceIDList() const { return byInstance_; }
  const std::vector<Record>& ReadyPrefabList() const { return ready_; }
  const std::shared_ptr<AssetLoadManager>& GetAssetLoadManager() const { return assets_; }

  static void BindLua(engine::lua::State& lua);

 private:
  std::string Key(const std::string& abPath, const std::string& assetName) const;
  bool IsCurrent(const Record& record) const;
  void OnPrefabAssetLoaded(const std::weak_ptr<PrefabObject>& record, engine::Object* asset);
  void FlushPrefabCallbacks(const Record& record);
  engine::GameObject* InstantiatePrefab(PrefabObject& record, engine::Transform* parent,
                                        const engine::lua::Table& luaParams);
  // A record whose count reached 0 leaves the table and gives its template back.
  void DropIfUnused(const Record& record, bool rightNow);

  std::shared_ptr<AssetLoadManager> assets_;
  engine::Ref<AssetComponent> component_;
  OrderedMap<std::string, Record> loaded_;
  std::vector<Record> ready_;
  // The record whose requests are being answered; it may have left the table already.
  Record answering_;
  OrderedMap<int, Record> byInstance_;
  std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

}  // namespace kestrin::runtime
