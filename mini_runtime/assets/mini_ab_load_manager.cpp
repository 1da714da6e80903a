#include "mini_runtime/assets/mini_ab_load_manager.h"

#include <algorithm>
#include <filesystem>

#include "engine/assets/bundle_manifest.h"
#include "engine/assets/bundles.h"
#include "engine/core/engine.h"
#include "engine/lua/lua.h"
#include "mini_runtime/assets/callback_errors.h"
#include "mini_runtime/assets/mini_games_list.h"
#include "mini_runtime/assets/mini_path.h"
#include "mini_runtime/core/mini_txt.h"
#include "mini_runtime/lua/mini_lua_holder.h"
#include "runtime/resources/bundles/asset_bundle_name_util.h"

namespace kestrin::mini {
namespace {

engine::Bundles& EngineBundles() { return engine::Engine::Current().bundles(); }

bool Contains(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

std::string ManifestName() { return MiniTxt::FormatWith("{0}.{1}", MiniPath::PlatformName, MiniPath::BundleSuffix); }

}  // namespace

MiniABLoadManager::MiniABLoadManager() = default;
MiniABLoadManager::~MiniABLoadManager() = default;

std::string MiniABLoadManager::GetABFormatPath(const std::string& abPath) {
  // One naming rule for both runtimes and `kestrin pack`.
  return runtime::AssetBundleNameUtil::FormatAbPath(abPath);
}

// ---- opening -------------------------------------------------------------------------

std::string MiniABLoadManager::ResolveBundleFile(const std::string& name, MiniOriginType* origin) {
  std::string saved = MiniPath::AB::Persistent::GetFileFullPath(name);
  if (saved.empty()) {
    *origin = MiniOriginType::None;
    return "";
  }
  std::error_code ec;
  if (std::filesystem::is_regular_file(saved, ec)) {
    *origin = MiniOriginType::Persistent;
    return saved;
  }
  *origin = MiniOriginType::Streaming;
  return MiniPath::AB::Streaming::GetFileFullPath(name);
}

engine::AssetBundle* MiniABLoadManager::OpenBundle(const std::string& name, MiniOriginType* origin) {
  std::string file = ResolveBundleFile(name, origin);
  if (Contains(held_, name)) {
    if (engine::AssetBundle* kept = EngineBundles().Find(name)) return kept;
    std::erase(held_, name);  // closed under us (the engine closed every bundle)
  }
  engine::AssetBundle* bundle = EngineBundles().Hold(name);
  if (!bundle && !file.empty()) bundle = EngineBundles().LoadFromFile(file);
  // The index name is what the engine shares by; a file that holds another name is not
  // the bundle asked for.
  if (bundle && bundle->name() != name) {
    bundle->Unload();
    bundle = nullptr;
  }
  if (bundle) held_.push_back(name);
  return bundle;
}

engine::AssetBundle* MiniABLoadManager::AdoptRead(const std::string& name, engine::AssetBundle* read) {
  if (!read) return nullptr;
  if (read->name() != name) {
    read->Unload();
    return nullptr;
  }
  if (Contains(held_, name)) {
    read->Unload();  // the read took a second hold of a bundle the manager holds already
  } else {
    held_.push_back(name);
  }
  return read;
}

void MiniABLoadManager::GiveBack(const std::string& name) {
  if (!Contains(held_, name)) return;
  std::erase(held_, name);
  if (engine::AssetBundle* bundle = EngineBundles().Find(name)) bundle->Unload();
}

// ---- manifest ------------------------------------------------------------------------

void MiniABLoadManager::LoadManifest() {
  if (!roots_) {
    std::vector<std::string> roots;
    for (const auto& [game, folder] : ReadMiniGames()) roots.push_back(GetABFormatPath(folder));
    roots_ = std::move(roots);
  }
  std::string name = ManifestName();
  depends_.clear();
  MiniOriginType origin = MiniOriginType::None;
  engine::AssetBundle* bundle = OpenBundle(name, &origin);
  if (!bundle) return;
  if (auto* manifest = bundle->LoadAsset<engine::AssetBundleManifest>(engine::AssetBundleManifest::kAssetName))
    for (const engine::BundleManifestEntry& entry : manifest->entries()) depends_.Set(entry.name, entry.dependencies);
  GiveBack(name);
}

bool MiniABLoadManager::IsABExist(const std::string& abPath) const {
  return depends_.Contains(GetABFormatPath(abPath));
}

std::vector<std::string> MiniABLoadManager::DependenciesOf(const std::string& name) const {
  std::vector<std::string> result;
  const std::vector<std::string>* listed = depends_.Find(name);
  if (!listed) return result;
  for (const std::string& dependency : *listed) {
    if (dependency == name || Contains(inProgress_, dependency)) continue;
    const std::vector<std::string>* back = depends_.Find(dependency);
    if (back && Contains(*back, name)) continue;  // a pair that leads back: neither needs the other first
    result.push_back(dependency);
  }
  return result;
}

// ---- public operations ---------------------------------------------------------------

engine::AssetBundle* MiniABLoadManager::LoadSync(const std::string& abPath) {
  return LoadBundleSync(GetABFormatPath(abPath))->AB.Get();
}

void MiniABLoadManager::LoadAsync(const std::string& abPath, MiniAssetBundleLoadOverCallBack callback) {
  LoadBundleAsync(GetABFormatPath(abPath), std::move(callback));
}

void MiniABLoadManager::Unload(const std::string& abPath) { ReleaseBundle(GetABFormatPath(abPath)); }

void MiniABLoadManager::Update() {
  PollLoadingBundles();
  StartReadyBundles();
  ProcessBundleUnloadList();
}

// ---- loading -------------------------------------------------------------------------

MiniABLoadManager::Record MiniABLoadManager::LoadBundleSync(const std::string& name) {
  auto loadDepends = [this](const Record& record) {
    std::vector<Record> depends = record->Depends;
    for (const Record& depend : depends) LoadBundleSync(depend->FormatPath);
  };
  if (const Record* found = loaded_.Find(name)) {
    Record record = *found;
    ++record->RefCount;
    loadDepends(record);
    return record;
  }
  if (const Record* found = loading_.Find(name)) {
    Record record = *found;
    ++record->RefCount;
    loadDepends(record);
    CompleteBundleLoad(record);
    return record;
  }
  if (const Record* found = ready_.Find(name)) {
    Record record = *found;
    ++record->RefCount;
    loadDepends(record);
    record->AB = OpenBundle(name, &record->Origin);
    ready_.Erase(name);
    loaded_.Set(name, record);
    CompleteBundleLoad(record);
    return record;
  }
  auto record = std::make_shared<ABObject>();
  record->FormatPath = name;
  record->AB = OpenBundle(name, &record->Origin);
  std::vector<std::string> depends = DependenciesOf(name);
  if (!depends.empty()) {
    record->DependLoadingCount = 0;
    inProgress_.push_back(name);
    for (const std::string& depend : depends) record->Depends.push_back(LoadBundleSync(depend));
    inProgress_.pop_back();
  }
  loaded_.Set(name, record);
  return record;
}

MiniABLoadManager::Record MiniABLoadManager::LoadBundleAsync(const std::string& name,
                                                             MiniAssetBundleLoadOverCallBack callback) {
  if (const Record* found = loaded_.Find(name)) {
    Record record = *found;
    AddBundleRef(record);
    if (callback) callback(record, record->AB.Get());
    return record;
  }
  const Record* waiting = loading_.Find(name);
  if (!waiting) waiting = ready_.Find(name);
  if (waiting) {
    Record record = *waiting;
    AddBundleRef(record);
    if (callback) record->ABLoadOverCallbacksList.push_back(std::move(callback));
    return record;
  }
  auto record = std::make_shared<ABObject>();
  record->FormatPath = name;
  if (callback) record->ABLoadOverCallbacksList.push_back(std::move(callback));
  std::vector<std::string> depends = DependenciesOf(name);
  if (!depends.empty()) {
    record->DependLoadingCount = static_cast<int>(depends.size());
    std::weak_ptr<ABObject> self = record;
    inProgress_.push_back(name);
    for (const std::string& depend : depends)
      record->Depends.push_back(
          LoadBundleAsync(depend, [this, self](const Record&, engine::AssetBundle*) { OnDependencyLoaded(self); }));
    inProgress_.pop_back();
  }
  if (loading_.size() < static_cast<size_t>(MaxLoadingABNum)) {
    StartBundleRequest(record);
    loading_.Set(name, record);
  } else {
    ready_.Set(name, record);
  }
  return record;
}

void MiniABLoadManager::OnDependencyLoaded(const std::weak_ptr<ABObject>& waiting) {
  Record record = waiting.lock();
  if (!record || record->DependLoadingCount <= 0) return;
  if (--record->DependLoadingCount == 0 && record->Request && record->Request->isDone()) CompleteBundleLoad(record);
}

void MiniABLoadManager::StartBundleRequest(const Record& record) {
  std::string file = ResolveBundleFile(record->FormatPath, &record->Origin);
  // An empty path is a request that is done at once with no bundle.
  record->Request = EngineBundles().LoadFromFileAsync(file);
}

void MiniABLoadManager::CompleteBundleLoad(const Record& record) {
  const std::string& name = record->FormatPath;
  if (record->Request) {
    std::shared_ptr<engine::BundleRequest> request = std::move(record->Request);
    record->Request.reset();
    record->AB = AdoptRead(name, request->assetBundle());
    if (const Record* loading = loading_.Find(name); loading && *loading == record) {
      loading_.Erase(name);
      loaded_.Set(name, record);
    }
  }
  if (!record->AB.Get()) record->AB = OpenBundle(name, &record->Origin);
  std::vector<MiniAssetBundleLoadOverCallBack> callbacks;
  callbacks.swap(record->ABLoadOverCallbacksList);
  CallbackErrors errors;
  for (const auto& callback : callbacks) errors.Run([&] { callback(record, record->AB.Get()); });
  errors.Rethrow();
}

void MiniABLoadManager::AddBundleRef(const Record& record) {
  ++record->RefCount;
  for (const Record& depend : record->Depends) AddBundleRef(depend);
}

void MiniABLoadManager::ReleaseBundle(const std::string& name) {
  const Record* found = loaded_.Find(name);
  if (!found) found = loading_.Find(name);
  if (!found) found = ready_.Find(name);
  if (!found || (*found)->RefCount <= 0) return;
  Record record = *found;
  --record->RefCount;
  std::vector<Record> depends = record->Depends;
  for (const Record& depend : depends) ReleaseBundle(depend->FormatPath);
  if (record->RefCount == 0 && !unload_.Contains(name)) unload_.Set(name, record);
}

// ---- per-frame steps -----------------------------------------------------------------

void MiniABLoadManager::PollLoadingBundles() {
  if (loading_.empty()) return;
  scratch_.clear();
  for (const auto& [name, record] : loading_)
    if (record->DependLoadingCount == 0 && record->Request && record->Request->isDone()) scratch_.push_back(record);
  std::vector<Record> collected;
  collected.swap(scratch_);
  CallbackErrors errors;
  for (const Record& record : collected) errors.Run([&] { CompleteBundleLoad(record); });
  collected.clear();
  scratch_.swap(collected);
  errors.Rethrow();
}

void MiniABLoadManager::StartReadyBundles() {
  if (ready_.empty() || loading_.size() >= static_cast<size_t>(MaxLoadingABNum)) return;
  std::vector<std::string> started;
  for (const auto& [name, record] : ready_) {
    if (loading_.size() >= static_cast<size_t>(MaxLoadingABNum)) break;
    StartBundleRequest(record);
    loading_.Set(name, record);
    started.push_back(name);
  }
  for (const std::string& name : started) ready_.Erase(name);
}

void MiniABLoadManager::UnloadBundleObject(ABObject& record) {
  if (!record.AB.Get()) return;
  if (roots_ && Contains(*roots_, record.AB.Get()->name())) GiveBack(record.FormatPath);
  record.AB.Reset();
}

void MiniABLoadManager::ProcessBundleUnloadList() {
  if (unload_.empty()) return;
  scratch_.clear();
  for (const auto& [name, record] : unload_) scratch_.push_back(record);
  for (const Record& record : scratch_) {
    const std::string& name = record->FormatPath;
    if (record->RefCount > 0) {
      unload_.Erase(name);
      continue;
    }
    const Record* loaded = loaded_.Find(name);
    if (!loaded || *loaded != record) continue;  // still waiting or loading
    // A failed open goes too, so that the name is tried again once the file exists.
    UnloadBundleObject(*record);
    loaded_.Erase(name);
    unload_.Erase(name);
  }
  scratch_.clear();
}

// ---- Lua surface ---------------------------------------------------------------------

namespace {

// The names of a table, in its order, for the scripts' debug views.
template <class Map>
std::vector<std::string> Names(const Map& map) {
  std::vector<std::string> names;
  for (const auto& entry : map) names.push_back(entry.first);
  return names;
}

}  // namespace

void MiniABLoadManager::BindLua(engine::lua::State& lua) {
  using M = MiniABLoadManager;
  using engine::lua::Function;
  engine::lua::Class<ABObject>(lua, "Kestrin.MiniRuntime.MiniABLoadManager.ABObject")
      .Property("FormatPath", [](ABObject& r) { return r.FormatPath; })
      .Property("RefCount", [](ABObject& r) { return r.RefCount; })
      .Property("DependLoadingCount", [](ABObject& r) { return r.DependLoadingCount; })
      .Property("Origin", [](ABObject& r) { return r.Origin; })
      .Property("AB", [](ABObject& r) { return r.AB.Get(); });
  engine::lua::Class<M>(lua, "Kestrin.MiniRuntime.MiniABLoadManager")
      .Constant("MaxLoadingABNum", MaxLoadingABNum)
      .StaticMethod("GetABFormatPath", &M::GetABFormatPath)
      .Params({"abPath"})
      .Method("LoadManifest", &M::LoadManifest)
      .Method("IsABExist", &M::IsABExist)
      .Params({"abPath"})
      .Method("LoadSync", &M::LoadSync)
      .Params({"abPath"})
      .Method("LoadAsync",
              [](M& m, const std::string& abPath, std::optional<Function> fn) {
                MiniAssetBundleLoadOverCallBack callback;
                if (fn && fn->IsValid())
                  callback = [call = HeldFunction(*fn)](const Record& record, engine::AssetBundle* ab) {
                    call.function.Call(record, ab);
                  };
                m.LoadAsync(abPath, std::move(callback));
              })
      .Params({"abPath", "onLoaded"})
      .Method("Unload", &M::Unload)
      .Params({"abPath"})
      .Method("Update", &M::Update)
      .Property("DependsDataList", [](M& m) { return Names(m.depends_); })
      .Property("ReadyABList", [](M& m) { return Names(m.ready_); })
      .Property("LoadingABList", [](M& m) { return Names(m.loading_); })
      .Property("LoadedABList", [](M& m) { return Names(m.loaded_); })
      .Property("UnloadABList", [](M& m) { return Names(m.unload_); });
}

}  // namespace kestrin::mini
