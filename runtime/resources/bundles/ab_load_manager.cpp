#include "runtime/resources/bundles/ab_load_manager.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/assets/bundle_manifest.h"
#include "engine/assets/bundles.h"
#include "engine/core/engine.h"
#include "engine/lua/lua.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/log/log.h"
#include "runtime/resources/bundles/asset_bundle_name_util.h"
#include "runtime/resources/hotfix/hotfix_component.h"
#include "runtime/resources/paths/path.h"

namespace kestrin::runtime {
namespace {

// Opens a bundle file now; null, with an error, when it cannot be opened.
engine::AssetBundle* OpenNow(const std::string& name) {
  try {
    return engine::Engine::Current().bundles().LoadFromFile(
        ABLoadManager::ResolveBundleFile(AssetBundleNameUtil::BundleNameEncode(name)));
  } catch (const std::exception& e) {
    Log::Error(e.what());
    return nullptr;
  }
}

void LogCycle(const std::string& bundle, const std::string& dependency) {
  Log::Error("AB包依赖关系存在循环，已忽略该依赖。ab名称:{0}，依赖:{1}", bundle, dependency);
}

}  // namespace

ABLoadManager::ABLoadManager(std::shared_ptr<CallbackPass> pass) : pass_(std::move(pass)) {}

ABLoadManager::~ABLoadManager() = default;

std::string ABLoadManager::ToBundleName(const std::string& abPath) { return AssetBundleNameUtil::FormatAbPath(abPath); }

std::string ABLoadManager::ResolveBundleFile(const std::string& fileName) {
  std::string saved = Path::AB::Persistent::GetFileFullPath(fileName);
  std::error_code ec;
  if (!saved.empty() && std::filesystem::is_regular_file(saved, ec)) return saved;
  return Path::AB::Streaming::GetFileFullPath(fileName);
}

// ---- the manifest ----------------------------------------------------------------------

void ABLoadManager::LoadManifest() {
  std::string name = Path::PlatformName() + std::string(AssetBundleNameUtil::BundleExtName);
  bundleDepends_.clear();
  engine::AssetBundle* bundle = OpenNow(name);
  if (!bundle) {
    Log::Error("加载AB包{0}错误！", name);
    return;
  }
  auto* manifest = bundle->LoadAsset<engine::AssetBundleManifest>(engine::AssetBundleManifest::kAssetName);
  if (!manifest) {
    Log::Error("加载{0}.Manifest信息错误！", name);
    // Closed all the same: a manifest bundle left open could never be opened again.
    bundle->Unload();
    return;
  }
  for (const engine::BundleManifestEntry& entry : manifest->entries())
    bundleDepends_.Set(entry.name, entry.dependencies);
  bundle->Unload();
  CheckCycles();
  Log::Info("AB加载管理器中全局依赖资源数量：{0}", static_cast<int>(bundleDepends_.size()));
}

void ABLoadManager::CheckCycles() {
  // Decided on the lists as read, so that both halves of a mutual pair go.
  const OrderedMap<std::string, std::vector<std::string>> read = bundleDepends_;
  for (auto& entry : bundleDepends_) {
    const std::string& bundle = entry.first;
    std::erase_if(entry.second, [&](const std::string& dependency) {
      const std::vector<std::string>* back = read.Find(dependency);
      bool cycle = dependency == bundle || (back && std::find(back->begin(), back->end(), bundle) != back->end());
      if (cycle) LogCycle(bundle, dependency);
      return cycle;
    });
  }
}

bool ABLoadManager::IsABExist(const std::string& abPath) const { return bundleDepends_.Contains(ToBundleName(abPath)); }

bool ABLoadManager::HasBundleFile(const std::string& abPath) {
  std::string file = ResolveBundleFile(AssetBundleNameUtil::BundleNameEncode(ToBundleName(abPath)));
  std::error_code ec;
  return !file.empty() && std::filesystem::is_regular_file(engine::Engine::Current().bundles().ResolveFile(file), ec);
}

bool ABLoadManager::CheckBundleGroup(const std::string& name) const {
  auto* hotfix = KestrinComponentsGroup::Find<HotfixComponent>();
  if (!hotfix || !hotfix->BundleConfig() || hotfix->GroupManager().IsLoadedBundle(name)) return true;
  Log::Error("[BundleGroup]加载bundle时bundle组未下载, 请检查逻辑! bundle:" + name);
  return false;
}

// ---- loading ---------------------------------------------------------------------------

engine::AssetBundle* ABLoadManager::LoadSync(const std::string& abPath) {
  CallbackPass::Scope scope(*pass_);
  Record record = LoadBundleSync(ToBundleName(abPath), true);
  scope.Finish();
  return record->AB.Get();
}

void ABLoadManager::LoadAsync(const std::string& abPath, AssetBundleLoadOverCallBack callback) {
  CallbackPass::Scope scope(*pass_);
  LoadBundleAsync(ToBundleName(abPath), std::move(callback), true);
  scope.Finish();
}

void ABLoadManager::Unload(const std::string& abPath) { ReleaseBundle(ToBundleName(abPath), true); }

ABLoadManager::Record ABLoadManager::Find(const std::string& name) const {
  if (const Record* record = loaded_.Find(name)) return *record;
  if (const Record* record = loading_.Find(name)) return *record;
  if (const Record* record = ready_.Find(name)) return *record;
  return nullptr;
}

ABLoadManager::Record ABLoadManager::LoadBundleSync(const std::string& name, bool isMainBundle) {
  CallbackPass::Scope scope(*pass_);
  size_t madeBefore = created_.size();
  Record record = Find(name);
  if (!record) record = CreateSync(name, isMainBundle);
  AddBundleRef(record, isMainBundle, Road::Sync);
  // Opens in flight finish only now that every record made on the way is in its table and
  // counted: their callbacks may load or release these bundles again.
  std::vector<Record> finish;
  if (isMainBundle) finish = record->Depends;
  for (size_t i = madeBefore; i < created_.size(); ++i)
    finish.insert(finish.end(), created_[i]->Depends.begin(), created_[i]->Depends.end());
  for (const Record& depend : finish) FinishNow(depend);
  FinishNow(record);
  ReleaseUnclaimed();
  scope.Finish();
  return record;
}

ABLoadManager::Record ABLoadManager::LoadBundleAsync(const std::string& name, AssetBundleLoadOverCallBack callback,
                                                     bool isMainBundle) {
  if (name.empty()) {
    Log::Error("AssetBundle名称不为能为Null!");
    return nullptr;
  }
  CallbackPass::Scope scope(*pass_);
  CheckBundleGroup(name);
  Record record = Find(name);
  if (record) {
    AddBundleRef(record, isMainBundle, Road::Async);
    if (loaded_.Contains(name)) {
      if (callback) pass_->Run([&] { callback(record->AB.Get()); });
    } else {
      record->ABLoadOverCallbacksList.push_back(std::move(callback));
    }
  } else {
    record = CreateAsync(name, std::move(callback));
    AddBundleRef(record, isMainBundle, Road::Async);
  }
  ReleaseUnclaimed();
  scope.Finish();
  return record;
}

ABLoadManager::Record ABLoadManager::Obtain(const std::string& name, Road road) {
  if (creating_.count(name)) return nullptr;
  // Every asynchronous ask reports a missing group, for a bundle that is open already too.
  if (road == Road::Async) CheckBundleGroup(name);
  if (Record record = Find(name)) return record;
  if (road == Road::Sync) return CreateSync(name, true);
  return CreateAsync(name, nullptr);
}

// Each record enters its table after its dependencies, as the loader always ordered
// them; `creating_` stops a cycle in the lists from recursing.
ABLoadManager::Record ABLoadManager::CreateSync(const std::string& name, bool checkGroup) {
  auto record = std::make_shared<ABObject>();
  record->FormatPath = name;
  record->AB = OpenNow(name);
  if (!record->AB) {
    if (checkGroup) CheckBundleGroup(name);
    Log::Error("Bundle不存在! " + name);
  }
  creating_.insert(name);
  if (const std::vector<std::string>* depends = bundleDepends_.Find(name)) {
    for (const std::string& dependency : *depends) {
      if (Record depend = Obtain(dependency, Road::Sync))
        record->Depends.push_back(depend);
      else
        LogCycle(name, dependency);
    }
  }
  creating_.erase(name);
  loaded_.Set(name, record);
  created_.push_back(record);
  return record;
}

ABLoadManager::Record ABLoadManager::CreateAsync(const std::string& name, AssetBundleLoadOverCallBack callback) {
  auto record = std::make_shared<ABObject>();
  record->FormatPath = name;
  record->ABLoadOverCallbacksList.push_back(std::move(callback));
  creating_.insert(name);
  if (const std::vector<std::string>* depends = bundleDepends_.Find(name)) {
    record->DependLoadingCount = static_cast<int>(depends->size());
    std::weak_ptr<ABObject> parent = record;
    for (const std::string& dependency : *depends) {
      Record depend = Obtain(dependency, Road::Async);
      if (!depend) {
        LogCycle(name, dependency);
        --record->DependLoadingCount;
        continue;
      }
      record->Depends.push_back(depend);
      if (loaded_.Contains(dependency))
        OnDependencyLoaded(parent);
      else
        depend->ABLoadOverCallbacksList.push_back([this, parent](engine::AssetBundle*) { OnDependencyLoaded(parent); });
    }
  }
  creating_.erase(name);
  created_.push_back(record);
  if (static_cast<int>(loading_.size()) < MaxLoadingCount) {
    StartBundleRequest(record);
    loading_.Set(name, record);
  } else {
    ready_.Set(name, record);
  }
  return record;
}

void ABLoadManager::ReleaseUnclaimed() {
  std::vector<Record> created;
  created.swap(created_);
  for (const Record& record : created)
    if (record->RefCount == 0 && !unload_.Contains(record->FormatPath)) unload_.Set(record->FormatPath, record);
}

void ABLoadManager::FinishNow(const Record& record) {
  const std::string& name = record->FormatPath;
  if (const Record* loading = loading_.Find(name); loading && *loading == record) {
    CompleteBundleLoad(record);
  } else if (const Record* ready = ready_.Find(name); ready && *ready == record) {
    ready_.Erase(name);
    record->AB = OpenNow(name);
    loaded_.Set(name, record);
    CompleteBundleLoad(record);
  }
}

void ABLoadManager::RefreshDepends(const Record& record, Road road) {
  for (Record& depend : record->Depends) {
    if (Find(depend->FormatPath) == depend) continue;
    Record fresh = Obtain(depend->FormatPath, road);
    if (!fresh) continue;
    depend = fresh;
    bool parentOpening = !loaded_.Contains(record->FormatPath);
    if (road == Road::Async && parentOpening && !loaded_.Contains(fresh->FormatPath)) {
      ++record->DependLoadingCount;
      std::weak_ptr<ABObject> parent = record;
      fresh->ABLoadOverCallbacksList.push_back([this, parent](engine::AssetBundle*) { OnDependencyLoaded(parent); });
    }
  }
}

void ABLoadManager::AddBundleRef(const Record& record, bool isMainBundle, Road road) {
  ++record->RefCount;
  if (!isMainBundle) return;
  RefreshDepends(record, road);
  for (const Record& depend : record->Depends) ++depend->RefCount;
}

void ABLoadManager::OnDependencyLoaded(const std::weak_ptr<ABObject>& weakParent) {
  Record parent = weakParent.lock();
  if (!parent) return;
  if (parent->DependLoadingCount <= 0) {
    Log::Error("加载依赖AB错误，ab名称:{0}", parent->FormatPath);
    return;
  }
  if (--parent->DependLoadingCount == 0 && parent->Request && parent->Request->isDone()) CompleteBundleLoad(parent);
}

void ABLoadManager::StartBundleRequest(const Record& record) {
  std::string file = ResolveBundleFile(AssetBundleNameUtil::BundleNameEncode(record->FormatPath));
  if (!file.empty()) record->Request = engine::Engine::Current().bundles().LoadFromFileAsync(file);
  if (!record->Request) Log::Error("加载AB包时的路径错误！ab名称:{0}", record->FormatPath);
}

void ABLoadManager::CompleteBundleLoad(const Record& record) {
  const std::string& name = record->FormatPath;
  if (record->Request) {
    record->AB = record->Request->assetBundle();
    record->Request.reset();
  }
  // Also a record whose open never got a request: its slot is freed as a failed open.
  if (const Record* loading = loading_.Find(name); loading && *loading == record) {
    loading_.Erase(name);
    loaded_.Set(name, record);
  }
  if (!record->AB) record->AB = OpenNow(name);
  std::vector<AssetBundleLoadOverCallBack> callbacks;
  callbacks.swap(record->ABLoadOverCallbacksList);
  for (const AssetBundleLoadOverCallBack& callback : callbacks)
    if (callback) pass_->Run([&] { callback(record->AB.Get()); });
}

// ---- releasing -------------------------------------------------------------------------

void ABLoadManager::ReleaseBundle(const std::string& name, bool isMainBundle) {
  Record record = Find(name);
  if (!record) {
    Log::Error("卸载AB包错误，ab名称:{0}", name);
    return;
  }
  if (record->RefCount == 0) {
    Log::Error("卸载AB包时引用计数错误！ab名称:{0}", name);
    return;
  }
  if (--record->RefCount == 0 && !unload_.Contains(name)) unload_.Set(name, record);
  if (!isMainBundle) return;
  std::vector<Record> depends = record->Depends;
  for (const Record& depend : depends) ReleaseBundle(depend->FormatPath, false);
}

// ---- the frame step --------------------------------------------------------------------

void ABLoadManager::Update() {
  CallbackPass::Scope scope(*pass_);
  PollLoadingBundles();
  StartReadyBundles();
  ProcessBundleUnloadList();
  scope.Finish();
}

void ABLoadManager::PollLoadingBundles() {
  if (loading_.empty()) return;
  std::vector<Record> collected;
  collected.swap(scratch_);
  collected.clear();
  for (const auto& [name, record] : loading_)
    if (!record->Request || (record->DependLoadingCount <= 0 && record->Request->isDone())) collected.push_back(record);
  for (const Record& record : collected)
    if (const Record* loading = loading_.Find(record->FormatPath); loading && *loading == record)
      CompleteBundleLoad(record);
  collected.clear();
  scratch_.swap(collected);
}

void ABLoadManager::StartReadyBundles() {
  if (ready_.empty() || static_cast<int>(loading_.size()) >= MaxLoadingCount) return;
  std::vector<Record> started;
  for (const auto& [name, record] : ready_) {
    if (static_cast<int>(loading_.size() + started.size()) >= MaxLoadingCount) break;
    started.push_back(record);
  }
  for (const Record& record : started) {
    ready_.Erase(record->FormatPath);
    StartBundleRequest(record);
    loading_.Set(record->FormatPath, record);
  }
}

void ABLoadManager::ProcessBundleUnloadList() {
  if (unload_.empty()) return;
  std::vector<Record> collected;
  collected.swap(scratch_);
  collected.clear();
  for (const auto& [name, record] : unload_) collected.push_back(record);
  for (const Record& record : collected) {
    const std::string& name = record->FormatPath;
    if (record->RefCount > 0) {
      unload_.Erase(name);
    } else if (engine::AssetBundle* bundle = record->AB.Get()) {
      record->AB.Reset();
      bundle->Unload();
      loaded_.Erase(name);
      unload_.Erase(name);
    } else if (const Record* loaded = loaded_.Find(name); loaded && *loaded == record) {
      // A failed open with nothing in flight: a later load tries the file again.
      loaded_.Erase(name);
      unload_.Erase(name);
    }
  }
  collected.clear();
  scratch_.swap(collected);
}

// ---- Lua -------------------------------------------------------------------------------

namespace {

std::map<std::string, ABLoadManager::Record> LuaTable(const ABLoadManager::Table& table) {
  std::map<std::string, ABLoadManager::Record> copy;
  for (const auto& [name, record] : table) copy.emplace(name, record);
  return copy;
}

}  // namespace

void ABLoadManager::ABObject::BindLua(engine::lua::State& lua) {
  engine::lua::Class<ABObject>(lua, "Kestrin.Runtime.ABLoadManager.ABObject")
      .Property("FormatPath", [](ABObject& self) { return self.FormatPath; })
      .Property("RefCount", [](ABObject& self) { return self.RefCount; })
      .Property("DependLoadingCount", [](ABObject& self) { return self.DependLoadingCount; })
      .Property("AB", [](ABObject& self) -> engine::Object* { return self.AB.Get(); })
      .Property("Depends", [](ABObject& self) { return self.Depends; });
}

void ABLoadManager::BindLua(engine::lua::State& lua) {
  ABObject::BindLua(lua);
  using M = ABLoadManager;
  engine::lua::Class<M>(lua, "Kestrin.Runtime.ABLoadManager")
      .Constant("MaxLoadingCount", MaxLoadingCount)
      .Method("LoadManifest", &M::LoadManifest)
      .Method("LoadSync", [](M& self, const std::string& abPath) -> engine::Object* { return self.LoadSync(abPath); })
      .Params({"abPath"})
      .Method("LoadAsync",
              [](M& self, const std::string& abPath, engine::lua::Function callback) {
                self.LoadAsync(abPath, AssetBundleLoadOverCallBack::FromLua(callback));
              })
      .Params({"abPath", "onLoaded"})
      .Method("Unload", &M::Unload)
      .Params({"abPath"})
      // From a load callback the step that runs it is still going, and a nested step would
      // work on the lists the outer one is walking: such a call does nothing.
      .Method("Update",
              [](M& self) {
                if (!self.pass_->Active()) self.Update();
              })
      .Method("IsABExist", &M::IsABExist)
      .Params({"abPath"})
      .Method("CheckBundleGroup", &M::CheckBundleGroup)
      .Params({"name"})
      .Property("BundleDepends",
                [](M& self) {
                  std::map<std::string, std::vector<std::string>> copy;
                  for (const auto& [name, depends] : self.BundleDepends()) copy.emplace(name, depends);
                  return copy;
                })
      .Property("ReadyABList", [](M& self) { return LuaTable(self.ReadyABList()); })
      .Property("LoadingABList", [](M& self) { return LuaTable(self.LoadingABList()); })
      .Property("LoadedABList", [](M& self) { return LuaTable(self.LoadedABList()); })
      .Property("UnloadABList", [](M& self) { return LuaTable(self.UnloadABList()); });
}

}  // namespace kestrin::runtime
