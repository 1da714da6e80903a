#pragma once
// Template instancing for the mini runtime. Templates come out of the asset cache under the
// type name "GameObject"; one record per template counts its live instances plus the
// requests still waiting, and holds one reference on the template while that count is
// above 0. Every instance carries a MiniPrefabInstanceGOBehaviour marker; its Lua
// behaviours are woken deepest first, the root last with the caller's Lua parameters, and
// linked into the embedded lists that carry each frame's "Proc".
//
// A request that yields no instance keeps no count: a synchronous one answers null, an
// asynchronous one calls back with null (also when the template does not exist). A
// record at 0 leaves the table and gives its template back. Callback errors follow
// CallbackErrors: MiniKestrinException is swallowed, the first other error is raised once
// every request taken has been served. Main thread only.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/lua/value.h"
#include "runtime/resources/common/load_callback.h"
#include "runtime/resources/common/ordered_map.h"

namespace kestrin::mini {

class MiniAssetLoadManager;
class CallbackErrors;

class MiniPrefabLoadManager {
 public:
  static constexpr const char* kTemplateTypeName = "GameObject";

  struct PrefabObject;
  using Record = std::shared_ptr<PrefabObject>;
  // Receives (record, instance or null).
  using MiniPrefabLoadOverCallback = runtime::LoadCallback<const Record&, engine::GameObject*>;

  struct PrefabObject {
    std::string ABPath, AssetName, AssetPath;
    int LockCallbackCount = 0;
    // The waiting requests, in request order; the three lists run in parallel.
    std::vector<MiniPrefabLoadOverCallback> PrefabLoadOverCallbackList;
    std::vector<engine::lua::Table> PrefabLoadLuaTableParamList;
    std::vector<engine::Ref<engine::Transform>> PrefabInstancingGOParentList;
    engine::Ref<engine::Object> Asset;
    int RefCount = 0;
    std::set<int> GOInstanceIDs;

    static void BindLua(engine::lua::State& lua);
  };

  explicit MiniPrefabLoadManager(std::shared_ptr<MiniAssetLoadManager> assets);
  ~MiniPrefabLoadManager();
  MiniPrefabLoadManager(const MiniPrefabLoadManager&) = delete;
  MiniPrefabLoadManager& operator=(const MiniPrefabLoadManager&) = delete;

  // An instance now under `parent` (keeping the template's local pose), or null.
  engine::GameObject* LoadSync(const std::string& abPath, const std::string& assetName, engine::Transform* parent,
                               const engine::lua::Table& luaParams = {});
  // The same at a later frame step, never inside this call.
  void LoadAsync(const std::string& abPath, const std::string& assetName, engine::Transform* parent,
                 const engine::lua::Table& luaParams, MiniPrefabLoadOverCallback overCallback);
  // The frame step: serves the requests of templates already loaded.
  void Update();
  // Destroys the object; a live instance also gives back its share, and the last one the
  // template (at once with `rightNow`).
  void Destroy(engine::GameObject* go, bool rightNow);
  // Counts a copy of an instance made outside the manager.
  void AddAssetRef(const std::string& abPath, const std::string& assetName, engine::GameObject* go);
  // Withdraws the first waiting request with this callback.
  void RemoveCallBack(const std::string& abPath, const std::string& assetName,
                      const MiniPrefabLoadOverCallback& overCallback);

  const runtime::OrderedMap<std::string, Record>& LoadedList() const { return loaded_; }
  const runtime::OrderedMap<int, Record>& GOInstanceIDList() const { return byInstance_; }
  const std::shared_ptr<MiniAssetLoadManager>& AssetLoadManager() const { return assets_; }

  static void BindLua(engine::lua::State& lua);

 private:
  std::string Key(const std::string& abPath, const std::string& assetName) const;
  bool IsCurrent(const Record& record) const;
  Record NewRecord(const std::string& abPath, const std::string& assetName, const std::string& key);
  void OnPrefabAssetLoaded(const std::weak_ptr<PrefabObject>& record, engine::Object* asset);
  void FlushPrefabCallbacks(const Record& record, CallbackErrors& errors);
  engine::GameObject* InstantiatePrefab(PrefabObject& record, engine::Transform* parent,
                                        const engine::lua::Table& luaParams);
  void DropIfUnused(const Record& record, bool rightNow);

  std::shared_ptr<MiniAssetLoadManager> assets_;
  runtime::OrderedMap<std::string, Record> loaded_;
  std::vector<Record> ready_;  // LoadedPrefabCallbackList
  runtime::OrderedMap<int, Record> byInstance_;
  std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

}  // namespace kestrin::mini
