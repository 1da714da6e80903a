/*
 * Stands between callers, in C++ or Lua, and the two loaders that do the work. A call has its
 * arguments checked and is then passed on to the asset cache or to the prefab loader, which is
 * built on that cache. OnCreate makes both loaders, and Update steps them once a frame. Until
 * OnCreate has succeeded both pointers are null, and the operations then return null, false or
 * nothing without a log entry of their own. The Lua part turns absent texts into empty ones, so
 * that scripts go through the same checks, and hands out copies of the loaders' tables.
 */
#include "runtime/resources/assets/asset_component.h"

#include "engine/core/engine.h"
#include "engine/lua/lua.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/components/launcher_component.h"
#include "runtime/core/log/log.h"
#include "runtime/resources/assets/unload_target.h"
#include "runtime/resources/bundles/ab_load_manager.h"

namespace kestrin::runtime {

// The description is built on the first call and kept for the life of the program. The three
// settings are listed under their field names, so renaming a field without keeping its string here
// would change the name under which its value is known to the engine.
const engine::TypeInfo& AssetComponent::StaticType() {
  using A = AssetComponent;
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<A>("Kestrin.Runtime.AssetComponent", [](engine::TypeBuilder<A>& t) {
        t.Field("m_UnloadAssetDelayFrameNum", &A::m_UnloadAssetDelayFrameNum)
            .Field("m_UnloadSceneDelayFrameNum", &A::m_UnloadSceneDelayFrameNum)
            .Field("m_LoadedMaxNumToCleanMemery", &A::m_LoadedMaxNumToCleanMemery);
      });
  return type;
}

AssetComponent::AssetComponent() = default;

AssetComponent::~AssetComponent() = default;

// launcher_ gives null if OnCreate found no launcher, and then there is nothing to disconnect. The
// loaders are not reset here: they go with the members, or later if Update or another holder still
// shares them.
void AssetComponent::OnDestroy() {
  if (LauncherComponent* launcher = launcher_.Get()) launcher->LowMemory.Disconnect(lowMemorySubscription_);
}

// Creates the loaders from the launcher's settings and this component's own. The order matters:
// prefabs_ receives assets_ in its constructor, so the cache has to exist first. Without a
// launcher both stay null, and the component remains in place but does nothing.
void AssetComponent::OnCreate() {
  auto* launcher = KestrinComponentsGroup::Find<LauncherComponent>();
  if (!launcher) {
    Log::Fatal("Launcher Component 无效。");
    return;
  }
  launcher_ = launcher;
  // The callback holds a Ref and tests it instead of using a bare `this`, so an announcement that
  // arrives after the component has gone does nothing.
  lowMemorySubscription_ = launcher->LowMemory.Connect([self = engine::Ref<AssetComponent>(this)] {
    if (self) self->ForceUnloadUnusedAssets();
  });
  // The three numbers are handed over here as they stand at creation. A later change has to go
  // through the setters, which update the field and the cache together.
  assets_ = std::make_shared<AssetLoadManager>(launcher->EditorResourceMode(), launcher->CheckBundleNameInEditor(),
                                               m_UnloadAssetDelayFrameNum, m_UnloadSceneDelayFrameNum,
                                               m_LoadedMaxNumToCleanMemery);
  prefabs_ = std::make_shared<PrefabLoadManager>(assets_);
}

void AssetComponent::Update() {
  if (!assets_) return;
  // Held here: a callback may destroy this component's object at once, and the step still
  // finishes on the loaders.
  std::shared_ptr<AssetLoadManager> assets = assets_;
  std::shared_ptr<PrefabLoadManager> prefabs = prefabs_;
  // Both steps run before a callback's failure reaches the frame.
  CallbackPass::Scope scope(*assets->Pass());
  // The asset step goes first, so the prefab loader, which loads through this cache, works in the
  // same frame on the state that step has just left.
  assets->Update();
  prefabs->Update();
  scope.Finish();
}

// ---- argument checks -------------------------------------------------------------------

namespace {

// " typeName : T , abPath : P , assetName :N", as the synchronous load reports a bad argument.
std::string Detail(const std::string& typeName, const std::string& abPath, const std::string& assetName) {
  return "typeName : " + typeName + " , abPath : " + abPath + " , assetName :" + assetName;
}

// A backward search that starts at position 0 can match only there, so the rest of the path is not
// scanned. "Assets/ui/icon" passes; "assets/ui" and "Res/Assets" do not. No slash is required, so
// "AssetsExtra/ui" passes too.
bool StartsWithAssets(const std::string& abPath) { return abPath.rfind("Assets", 0) == 0; }

}  // namespace

// Tests type, folder and asset name in that order and logs only the first failure, so one bad call
// leaves one entry. `detailed` adds all three arguments to the message, which shows the others
// when one is empty; the synchronous load asks for it.
bool AssetComponent::CheckLoadArguments(const char* operation, const std::string& typeName, const std::string& abPath,
                                        const std::string& assetName, bool detailed) {
  std::string prefix = std::string("AssetComponent.") + operation;
  std::string detail = detailed ? Detail(typeName, abPath, assetName) : "";
  if (typeName.empty()) {
    Log::Error(prefix + " typeName 无效。" + detail);
    return false;
  }
  if (abPath.empty()) {
    Log::Error(prefix + " abPath 无效。" + detail);
    return false;
  }
  // Comes after the test for an empty path, which would fail here as well but has its own message.
  // The path is already part of this text, so the detail is left out: LoadAssetAsync with "ui/a"
  // logs "AssetComponent.LoadAssetAsync abPath: ui/a" and the reason.
  if (!StartsWithAssets(abPath)) {
    Log::Error(prefix + (detailed ? " abPath " : " abPath: ") + abPath + " 未以Assets开头。");
    return false;
  }
  if (assetName.empty()) {
    Log::Error(prefix + " assetName 无效。" + detail);
    return false;
  }
  return true;
}

// The counterpart for prefabs: it takes no type name, and it requires a parent. Only the message
// about the parent names the path and the asset, since both have passed their tests by then.
bool AssetComponent::CheckPrefabArguments(const char* operation, const std::string& abPath,
                                          const std::string& assetName, engine::Transform* parent) {
  std::string prefix = std::string("AssetComponent.") + operation;
  // The operation's name alone picks the punctuation of the folder message, so renaming the string
  // passed by LoadPrefabSync would also change that log text.
  bool sync = prefix == "AssetComponent.LoadPrefabSync";
  if (abPath.empty()) {
    Log::Error(prefix + " abPath 无效。");
    return false;
  }
  if (!StartsWithAssets(abPath)) {
    Log::Error(prefix + (sync ? " abPath " : " abPath: ") + abPath + " 未以Assets开头。");
    return false;
  }
  if (assetName.empty()) {
    Log::Error(prefix + " assetName 无效。");
    return false;
  }
  if (!parent) {
    Log::Error(prefix + " parent 无效。abPath : " + abPath + ",assetName : " + assetName);
    return false;
  }
  return true;
}

// ---- operations ------------------------------------------------------------------------

void AssetComponent::LoadManifest() {
  // The bundle loader is tested separately from the cache; if either is null the call does
  // nothing.
  if (assets_ && assets_->GetABLoadManager()) assets_->GetABLoadManager()->LoadManifest();
}

engine::Object* AssetComponent::LoadAssetSync(const std::string& typeName, const std::string& abPath,
                                              const std::string& assetName) {
  // The arguments are checked before the cache, so a bad call is logged even when there is no
  // cache. With good arguments and no cache the result is a silent null.
  if (!CheckLoadArguments("LoadAssetSync", typeName, abPath, assetName, true) || !assets_) return nullptr;
  return assets_->LoadSync(typeName, abPath, assetName);
}

void AssetComponent::LoadAssetAsync(const std::string& typeName, const std::string& abPath,
                                    const std::string& assetName,
                                    AssetLoadManager::AssetLoadOverCallback overCallback) {
  // Tested first, so a call that lacks a callback and also has a bad path reports only the
  // callback. If there is no cache, the call ends further down without running the callback, and a
  // caller that waits for it gets no answer.
  if (!overCallback) {
    Log::Error("AssetComponent.LoadAssetAsync overCallback 无效。");
    return;
  }
  if (!CheckLoadArguments("LoadAssetAsync", typeName, abPath, assetName, false) || !assets_) return;
  assets_->LoadAsync(typeName, abPath, assetName, std::move(overCallback));
}

void AssetComponent::PreLoadAssetAsync(const std::string& typeName, const std::string& abPath,
                                       const std::string& assetName,
                                       AssetLoadManager::AssetLoadOverCallback overCallback, bool isWeak) {
  // The callback is not tested here, unlike in LoadAssetAsync, because a preload is useful without
  // one.
  if (!CheckLoadArguments("PreLoadAssetAsync", typeName, abPath, assetName, false) || !assets_) return;
  assets_->PreLoadAsync(typeName, abPath, assetName, std::move(overCallback), isWeak);
}

// The asset and scene overloads differ only in the pointer they pass on, and they log the same
// warning text. A literal nullptr as the first argument is ambiguous between them and needs a
// cast.
void AssetComponent::UnloadAsset(engine::Object* asset, AssetLoadManager::AssetUnloadOverCallback overCallback,
                                 bool rightNow) {
  if (!asset) {
    Log::Warning("AssetComponent.UnloadAsset asset 无效。");
    return;
  }
  if (assets_) assets_->Unload(asset, std::move(overCallback), rightNow);
}

void AssetComponent::UnloadAsset(const engine::Scene* scene, AssetLoadManager::AssetUnloadOverCallback overCallback,
                                 bool rightNow) {
  if (!scene) {
    Log::Warning("AssetComponent.UnloadAsset asset 无效。");
    return;
  }
  if (assets_) assets_->Unload(scene, std::move(overCallback), rightNow);
}

// Unloading comes first, so that objects which lose their last reference there can be collected in
// the same call. The collection runs even without a cache. The launcher's low-memory signal ends
// up here too.
void AssetComponent::ForceUnloadUnusedAssets() {
  if (assets_) assets_->ForceUnloadUnusedAssets();
  engine::Engine::Current().CollectGarbage();
}

// A quiet query: an empty argument gives false with no log entry, and the "Assets" prefix is not
// tested, so a path that the load operations would reject still reaches the cache.
bool AssetComponent::IsFileExist(const std::string& typeName, const std::string& abPath, const std::string& assetName) {
  if (typeName.empty() || abPath.empty() || assetName.empty() || !assets_) return false;
  return assets_->IsFileExist(typeName, abPath, assetName);
}

engine::GameObject* AssetComponent::LoadPrefabSync(const std::string& abPath, const std::string& assetName,
                                                   engine::Transform* parent, const engine::lua::Table& luaParams) {
  // The parent is checked along with the texts, so a null parent ends the call before a template
  // is loaded.
  if (!CheckPrefabArguments("LoadPrefabSync", abPath, assetName, parent) || !prefabs_) return nullptr;
  return prefabs_->LoadSync(abPath, assetName, parent, luaParams);
}

void AssetComponent::LoadPrefabAsync(const std::string& abPath, const std::string& assetName, engine::Transform* parent,
                                     const engine::lua::Table& luaParams,
                                     PrefabLoadManager::PrefabLoadOverCallback overCallback) {
  // As with assets, the callback is tested before the other arguments, and a missing loader ends
  // the call without running it.
  if (!overCallback) {
    Log::Error("AssetComponent.LoadPrefabAsync overCallback 无效。");
    return;
  }
  if (!CheckPrefabArguments("LoadPrefabAsync", abPath, assetName, parent) || !prefabs_) return;
  prefabs_->LoadAsync(abPath, assetName, parent, luaParams, std::move(overCallback));
}

// A null instance is logged as an error, where UnloadAsset only warns. Without a prefab loader the
// object is left as it is.
void AssetComponent::DestroyPrefabSync(engine::GameObject* go, bool rightNow) {
  if (!go) {
    Log::Error("AssetComponent.DestroyPrefabSync GameObject is Null。");
    return;
  }
  if (prefabs_) prefabs_->Destroy(go, rightNow);
}

// The field is written even when there is no cache yet. A value of 120 set before OnCreate is
// stored and handed over at creation; set afterwards, it reaches the field and the cache in the
// same call. The two setters that follow work the same way.
void AssetComponent::SetUnloadAssetDelayFrameNum(int frames) {
  m_UnloadAssetDelayFrameNum = frames;
  if (assets_) assets_->SetUnloadAssetDelayFrameNum(frames);
}

void AssetComponent::SetUnloadSceneDelayFrameNum(int frames) {
  m_UnloadSceneDelayFrameNum = frames;
  if (assets_) assets_->SetUnloadSceneDelayFrameNum(frames);
}

void AssetComponent::SetLoadedMaxNumToCleanMemery(int loads) {
  m_LoadedMaxNumToCleanMemery = loads;
  if (assets_) assets_->SetLoadedMaxNumToCleanMemery(loads);
}

// ---- Lua -------------------------------------------------------------------------------

namespace {

using Text = std::optional<std::string>;
using Fn = engine::lua::Function;

// Gives Lua a snapshot in place of the live table: the loaders may add or remove entries while a
// script walks the copy, and changes to the copy's own entries do not reach them. The result is a
// std::map, so it is ordered by key whatever the source's order.
template <class Table>
std::map<std::string, typename Table::value_type::second_type> Copy(const Table& table) {
  std::map<std::string, typename Table::value_type::second_type> copy;
  for (const auto& [key, value] : table) copy.emplace(key, value);
  return copy;
}

// `table` is a pointer to one of the loader's getters, so a single helper serves the four bundle
// properties. If the cache or its bundle loader is null the result is an empty map, and scripts
// need no test for null.
std::map<std::string, ABLoadManager::Record> Bundles(const AssetComponent& self,
                                                     const ABLoadManager::Table& (ABLoadManager::*table)() const) {
  ABLoadManager* loader = self.GetAssetLoadManager() ? self.GetAssetLoadManager()->GetABLoadManager() : nullptr;
  return loader ? Copy((loader->*table)()) : std::map<std::string, ABLoadManager::Record>{};
}

// The same for the cache's own tables, with only the cache to test.
std::map<std::string, AssetLoadManager::Entry> Assets(const AssetComponent& self,
                                                      const AssetLoadManager::Table& (AssetLoadManager::*table)()
                                                          const) {
  return self.GetAssetLoadManager() ? Copy((self.GetAssetLoadManager()->*table)())
                                    : std::map<std::string, AssetLoadManager::Entry>{};
}

}  // namespace

// The loaders' classes are bound along with this one because some properties hand the loaders
// themselves to scripts. Those properties return copies of the shared pointers, and a loader lives
// on for as long as such a copy is held.
void AssetComponent::BindLua(engine::lua::State& lua) {
  ABLoadManager::BindLua(lua);
  AssetLoadManager::BindLua(lua);
  PrefabLoadManager::BindLua(lua);
  using A = AssetComponent;
  using Load = AssetLoadManager::AssetLoadOverCallback;
  using Unload = AssetLoadManager::AssetUnloadOverCallback;
  using Prefab = PrefabLoadManager::PrefabLoadOverCallback;
  // The three number properties read the field directly but write through the setters, so an
  // assignment in a script also reaches the live cache.
  engine::lua::Class<A>(lua, "Kestrin.Runtime.AssetComponent")
      .Base<KestrinComponent>()
      .Method("LoadManifest", &A::LoadManifest)
      .Method("LoadAssetSync",
              [](A& self, Text typeName, Text abPath, Text assetName) {
                // An absent text becomes an empty one, which the argument check then reports by
                // name. The other loading methods treat their texts in the same way.
                return self.LoadAssetSync(typeName.value_or(""), abPath.value_or(""), assetName.value_or(""));
              })
      .Params({"typeName", "abPath", "assetName"})
      .Method("LoadAssetAsync",
              [](A& self, Text typeName, Text abPath, Text assetName, Fn callback) {
                self.LoadAssetAsync(typeName.value_or(""), abPath.value_or(""), assetName.value_or(""),
                                    Load::FromLua(callback));
              })
      .Params({"typeName", "abPath", "assetName", "onLoaded"})
      .Method("PreLoadAssetAsync",
              [](A& self, Text typeName, Text abPath, Text assetName, Fn callback, std::optional<bool> isWeak) {
                // C++ default arguments do not apply through a lambda, so the default of true is
                // repeated here and has to be kept equal to the one in the declaration. Only an
                // explicit false asks for a resident preload.
                self.PreLoadAssetAsync(typeName.value_or(""), abPath.value_or(""), assetName.value_or(""),
                                       Load::FromLua(callback), isWeak.value_or(true));
              })
      .Params({"typeName", "abPath", "assetName", "onLoaded", "isWeak"})
      .Method("UnloadAsset",
              [](A& self, UnloadTarget target, Fn callback, bool rightNow) {
                // Scripts see one UnloadAsset for both C++ overloads. isScene picks the overload,
                // and the null test stays inside it.
                if (target.isScene)
                  self.UnloadAsset(target.scene, Unload::FromLua(callback), rightNow);
                else
                  self.UnloadAsset(target.asset, Unload::FromLua(callback), rightNow);
              })
      .Params({"asset", "onUnloaded", "rightNow"})
      .Method("ForceUnloadUnusedAssets", &A::ForceUnloadUnusedAssets)
      .Method("IsFileExist",
              [](A& self, Text typeName, Text abPath, Text assetName) {
                return self.IsFileExist(typeName.value_or(""), abPath.value_or(""), assetName.value_or(""));
              })
      .Params({"typeName", "abPath", "assetName"})
      .Method("LoadPrefabSync",
              [](A& self, Text abPath, Text assetName, engine::Transform* parent, engine::lua::Table luaParams) {
                return self.LoadPrefabSync(abPath.value_or(""), assetName.value_or(""), parent, luaParams);
              })
      .Params({"abPath", "assetName", "parent", "luaParams"})
      .Method("LoadPrefabAsync",
              [](A& self, Text abPath, Text assetName, engine::Transform* parent, engine::lua::Table luaParams,
                 Fn callback) {
                self.LoadPrefabAsync(abPath.value_or(""), assetName.value_or(""), parent, luaParams,
                                     Prefab::FromLua(callback));
              })
      .Params({"abPath", "assetName", "parent", "luaParams", "onLoaded"})
      .Method("DestroyPrefabSync",
              [](A& self, engine::GameObject* go, bool rightNow) { self.DestroyPrefabSync(go, rightNow); })
      .Params({"gameObject", "rightNow"})
      .Property(
          "UnloadAssetDelayFrameNum", [](A& self) { return self.m_UnloadAssetDelayFrameNum; },
          &A::SetUnloadAssetDelayFrameNum)
      .Property(
          "UnloadSceneDelayFrameNum", [](A& self) { return self.m_UnloadSceneDelayFrameNum; },
          &A::SetUnloadSceneDelayFrameNum)
      .Property(
          "LoadedMaxNumToCleanMemery", [](A& self) { return self.m_LoadedMaxNumToCleanMemery; },
          &A::SetLoadedMaxNumToCleanMemery)
      .Property("StrictCheck", &A::StrictCheck, &A::SetStrictCheck)
      .Property("PrefabLoadManager", [](A& self) { return self.prefabs_; })
      .Property("AssetLoadManager", [](A& self) { return self.assets_; })
      .Property("LoadedPrefabList",
                [](A& self) {
                  // Both branches must have the same type, hence the spelled-out empty map when
                  // there is no prefab loader.
                  return self.prefabs_ ? Copy(self.prefabs_->LoadedList())
                                       : std::map<std::string, PrefabLoadManager::Record>{};
                })
      .Property("LoadingAssetList", [](A& self) { return Assets(self, &AssetLoadManager::LoadingList); })
      .Property("LoadedAssetList", [](A& self) { return Assets(self, &AssetLoadManager::LoadedList); })
      .Property("UnloadAssetList", [](A& self) { return Assets(self, &AssetLoadManager::UnloadList); })
      .Property("PreloadedAssetList",
                [](A& self) {
                  // Only the asset paths are listed, in the order of the preload list and with any
                  // repeats; without a cache the list is empty.
                  std::vector<std::string> keys;
                  if (self.assets_)
                    for (const auto& preload : self.assets_->PreloadedAsyncList()) keys.push_back(preload.AssetPath);
                  return keys;
                })
      .Property("ReadyABList", [](A& self) { return Bundles(self, &ABLoadManager::ReadyABList); })
      .Property("LoadingABList", [](A& self) { return Bundles(self, &ABLoadManager::LoadingABList); })
      .Property("LoadedABList", [](A& self) { return Bundles(self, &ABLoadManager::LoadedABList); })
      .Property("UnloadABList", [](A& self) { return Bundles(self, &ABLoadManager::UnloadABList); })
      .Property("Scenes",
                [](A& self) { return self.assets_ ? self.assets_->Scenes() : std::vector<AssetLoadManager::Entry>{}; });
}

}  // namespace kestrin::runtime
