/*
 * Checks the arguments of asset and scene calls and hands the accepted ones to one shared cache,
 * which does the loading, counting and unloading. Start builds that cache from the launcher's mode
 * and the two serialised numbers, and Update drives it, running the load callbacks on the way.
 * Outside editor resource mode LoadManifest has to run before the first load, because the cache
 * refuses a folder whose bundle the manifest table does not list. Scenes take the same path as
 * assets, under the type name "Scene". BindLua turns Lua functions into native callbacks and fills
 * in defaults for left-out arguments.
 */
#include "mini_runtime/assets/mini_asset_component.h"

#include "engine/lua/lua.h"
#include "mini_runtime/core/mini_kestrin_components_group.h"
#include "mini_runtime/core/mini_launcher_component.h"
#include "mini_runtime/lua/mini_lua_holder.h"

namespace kestrin::mini {
namespace {

// Only the prefix is tested, and case matters: "Assets/UI" passes, while "assets/ui" and an empty
// path are refused.
bool IsAssetFolder(const std::string& abPath) { return abPath.starts_with("Assets"); }

}  // namespace

const engine::TypeInfo& MiniAssetComponent::StaticType() {
  using A = MiniAssetComponent;
  // Built once, on the first call. The two fields are registered by name, so their stored values
  // can be in place before Start hands them to the cache.
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<A>("Kestrin.MiniRuntime.MiniAssetComponent", [](engine::TypeBuilder<A>& t) {
        t.Field("m_UnloadAssetDelayFrameNum", &A::m_UnloadAssetDelayFrameNum)
            .Field("m_LoadedMaxNumToCleanMemery", &A::m_LoadedMaxNumToCleanMemery);
      });
  return type;
}

MiniAssetComponent::MiniAssetComponent() = default;
MiniAssetComponent::~MiniAssetComponent() = default;

void MiniAssetComponent::Start() {
  launcher_ = MiniKestrinComponentsGroup::GetComponent<MiniLauncherComponent>();
  MiniLauncherComponent* launcher = launcher_.Get();
  if (!launcher) return;
  // The launcher's modes must be the host's before the cache fixes its own.
  launcher->TakeHostModes();
  // The cache copies all three values. The two numbers can still be changed through the setters
  // below, but the mode stays as it was at this moment.
  cache_ = std::make_shared<MiniAssetLoadManager>(launcher->EditorResourceMode(), m_UnloadAssetDelayFrameNum,
                                                  m_LoadedMaxNumToCleanMemery);
}

void MiniAssetComponent::Update() {
  if (cache_) cache_->Update();
}

void MiniAssetComponent::LoadManifest() {
  // Editor resource mode looks assets up as files on disk, so it has no use for the dependency
  // table.
  if (!cache_ || EditorResourceMode()) return;
  cache_->ABLoadManager().LoadManifest();
}

engine::Object* MiniAssetComponent::LoadAssetSync(const std::string& typeName, const std::string& abPath,
                                                  const std::string& assetName) {
  // A successful call takes one reference on the asset, which the caller gives back with
  // UnloadAsset.
  if (!cache_ || typeName.empty() || !IsAssetFolder(abPath) || assetName.empty()) return nullptr;
  return cache_->LoadSync(typeName, abPath, assetName);
}

void MiniAssetComponent::LoadAssetAsync(const std::string& typeName, const std::string& abPath,
                                        const std::string& assetName, LoadCallback overCallback) {
  // A callback is required because the reference of an asynchronous load is taken when its
  // callback runs. A refused call never runs the callback.
  if (!cache_ || !overCallback || typeName.empty() || !IsAssetFolder(abPath) || assetName.empty()) return;
  cache_->LoadAsync(typeName, abPath, assetName, std::move(overCallback));
}

void MiniAssetComponent::PreLoadAssetAsync(const std::string& typeName, const std::string& abPath,
                                           const std::string& assetName, LoadCallback overCallback, bool isWeak) {
  // Unlike LoadAssetAsync, this accepts an empty callback; the cache puts one that does nothing in
  // its place when the preload starts.
  if (!cache_ || typeName.empty() || !IsAssetFolder(abPath) || assetName.empty()) return;
  cache_->PreLoadAsync(typeName, abPath, assetName, std::move(overCallback), isWeak);
}

void MiniAssetComponent::UnloadAsset(engine::Object* asset, UnloadCallback overCallback, bool rightNow) {
  if (!cache_ || !asset) return;
  cache_->Unload(asset, std::move(overCallback), rightNow);
}

void MiniAssetComponent::ForceUnloadUnusedAssets(std::function<void()> overCallback) {
  // Without a cache the callback is dropped, so a caller must not wait for it before Start.
  if (cache_) cache_->ForceUnloadUnusedAssets(std::move(overCallback));
}

void MiniAssetComponent::LoadSceneSync(const std::string& abPath, const std::string& sceneName) {
  if (!cache_ || !IsAssetFolder(abPath) || sceneName.empty()) return;
  // The type name "Scene" is what marks the record as a scene. The result is ignored because the
  // cache has no asset object to return for one.
  cache_->LoadSync("Scene", abPath, sceneName);
}

void MiniAssetComponent::LoadSceneAsync(const std::string& abPath, const std::string& sceneName,
                                        LoadCallback overCallback) {
  if (!cache_ || !overCallback || !IsAssetFolder(abPath) || sceneName.empty()) return;
  cache_->LoadAsync("Scene", abPath, sceneName, std::move(overCallback));
}

void MiniAssetComponent::PreLoadSceneAsync(const std::string& abPath, const std::string& sceneName,
                                           LoadCallback overCallback, bool isWeak) {
  if (!cache_ || !IsAssetFolder(abPath) || sceneName.empty()) return;
  cache_->PreLoadAsync("Scene", abPath, sceneName, std::move(overCallback), isWeak);
}

void MiniAssetComponent::UnloadScene(const std::string& sceneName, UnloadCallback overCallback) {
  if (!cache_ || sceneName.empty()) return;
  // Scenes are released by name alone, as they have no object to look up, and the cache skips the
  // unload delay for them.
  cache_->UnloadScene(sceneName, std::move(overCallback));
}

bool MiniAssetComponent::IsAssetExist(const std::string& typeName, const std::string& abPath,
                                      const std::string& assetName) const {
  // The folder only has to be non-empty here, whereas the load calls also want the "Assets"
  // prefix, so a true answer does not by itself mean that a load is accepted.
  if (!cache_ || typeName.empty() || abPath.empty() || assetName.empty()) return false;
  return cache_->IsFileExist(typeName, abPath, assetName);
}

void MiniAssetComponent::SetUnloadAssetDelayFrameNum(int value) {
  // Stored first, so a value set before Start reaches the cache through its constructor.
  m_UnloadAssetDelayFrameNum = value;
  if (cache_) cache_->SetUnloadAssetDelayFrameNum(value);
}

void MiniAssetComponent::SetLoadedMaxNumToCleanMemery(int value) {
  m_LoadedMaxNumToCleanMemery = value;
  if (cache_) cache_->SetLoadedMaxNumToCleanMemery(value);
}

bool MiniAssetComponent::EditorResourceMode() const {
  // Looked up on each call instead of through launcher_, so it also works before Start has filled
  // that field.
  auto* launcher = MiniKestrinComponentsGroup::GetComponent<MiniLauncherComponent>();
  return launcher && launcher->EditorResourceMode();
}

void MiniAssetComponent::BindLua(engine::lua::State& lua) {
  using A = MiniAssetComponent;
  using engine::lua::Function;
  using Opt = std::optional<Function>;
  // Lua callbacks keep the mini game's Lua state alive until they have run.
  auto load = [](const Opt& fn) -> LoadCallback {
    // A missing or dead Lua function becomes an empty callback, which the plain asynchronous loads
    // refuse and the preloads accept.
    if (!fn || !fn->IsValid()) return nullptr;
    // The Lua function is passed beside the wrapper that calls it, so the callback stays tied to
    // that function; RemoveCallBack in the cache builds its search value from a Lua function too.
    return LoadCallback::FromLua(
        *fn, [call = HeldFunction(*fn)](const MiniAssetLoadManager::Record& record, engine::Object* asset) {
          call.function.Call(record, asset);
        });
  };
  auto unload = [](const Opt& fn) -> UnloadCallback {
    if (!fn || !fn->IsValid()) return nullptr;
    return [call = HeldFunction(*fn)](const MiniAssetLoadManager::Record& record) { call.function.Call(record); };
  };
  engine::lua::Class<A>(lua, "Kestrin.MiniRuntime.MiniAssetComponent")
      .Base<MiniKestrinComponent>()
      .Property(
          "UnloadAssetDelayFrameNum", [](A& a) { return a.m_UnloadAssetDelayFrameNum; },
          &A::SetUnloadAssetDelayFrameNum)
      .Property(
          "LoadedMaxNumToCleanMemery", [](A& a) { return a.m_LoadedMaxNumToCleanMemery; },
          &A::SetLoadedMaxNumToCleanMemery)
      .Property("EditorResourceMode", &A::EditorResourceMode)
      .Property("LauncherComponent", &A::LauncherComponent)
      .Property("AssetLoadManager", [](A& a) { return a.cache_; })
      .Property("ABLoadManager",
                [](A& a) { return a.cache_ ? a.cache_->SharedABLoadManager() : std::shared_ptr<MiniABLoadManager>(); })
      .Method("LoadManifest", &A::LoadManifest)
      .Method("LoadAssetSync", &A::LoadAssetSync)
      .Params({"typeName", "abPath", "assetName"})
      .Method("LoadAssetAsync",
              [load](A& a, const std::string& type, const std::string& abPath, const std::string& name, Opt fn) {
                a.LoadAssetAsync(type, abPath, name, load(fn));
              })
      .Params({"typeName", "abPath", "assetName", "onLoaded"})
      .Method("PreLoadAssetAsync",
              [load](A& a, const std::string& type, const std::string& abPath, const std::string& name, Opt fn,
                     std::optional<bool> isWeak) {
                // Left out, isWeak is true: the preloaded asset may be unloaded once its count is
                // back at 0. Passing false keeps it cached at count 0.
                a.PreLoadAssetAsync(type, abPath, name, load(fn), isWeak.value_or(true));
              })
      .Params({"typeName", "abPath", "assetName", "onLoaded", "isWeak"})
      .Method("UnloadAsset",
              [unload](A& a, engine::Object* asset, Opt fn, std::optional<bool> rightNow) {
                // Left out, rightNow is false, so the asset goes through the unload delay.
                a.UnloadAsset(asset, unload(fn), rightNow.value_or(false));
              })
      .Params({"asset", "onUnloaded", "rightNow"})
      .Method("ForceUnloadUnusedAssets",
              [](A& a, Opt fn) {
                std::function<void()> done;
                // Without a function `done` stays empty, and the unload and garbage collection
                // still run.
                if (fn && fn->IsValid()) done = [call = HeldFunction(*fn)] { call.function.Call(); };
                a.ForceUnloadUnusedAssets(std::move(done));
              })
      .Params({"onDone"})
      .Method("LoadSceneSync", &A::LoadSceneSync)
      .Params({"abPath", "sceneName"})
      .Method("LoadSceneAsync", [load](A& a, const std::string& abPath, const std::string& name,
                                       Opt fn) { a.LoadSceneAsync(abPath, name, load(fn)); })
      .Params({"abPath", "sceneName", "onLoaded"})
      .Method("PreLoadSceneAsync",
              [load](A& a, const std::string& abPath, const std::string& name, Opt fn, std::optional<bool> isWeak) {
                a.PreLoadSceneAsync(abPath, name, load(fn), isWeak.value_or(true));
              })
      .Params({"abPath", "sceneName", "onLoaded", "isWeak"})
      .Method("UnloadScene", [unload](A& a, const std::string& name, Opt fn) { a.UnloadScene(name, unload(fn)); })
      .Params({"sceneName", "onUnloaded"})
      .Method("IsAssetExist", &A::IsAssetExist)
      .Params({"typeName", "abPath", "assetName"});
}

}  // namespace kestrin::mini
