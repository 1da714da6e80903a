#pragma once
// Loads, counts and releases the mini game's bundles. A bundle is named after the folder
// of its assets (GetABFormatPath); its dependencies come from the platform manifest
// bundle, read at each mini-game entry, and are loaded and counted with it. Files come
// from the saved bundle folder when the file is there, else from the built-in one, under
// their plain bundle name. At most MaxLoadingABNum bundles read asynchronously at once.
//
// Bundles are shared with the host through the engine: before opening a file the manager
// takes a hold of an open bundle of that name. It keeps at most one engine hold per name.
// Only the root bundles (the folders listed by "MiniGames") and the manifest give theirs
// back when unloaded; any other bundle is only forgotten at count 0 and stays open in the
// engine, where the next load of its name finds it.
//
// Callback passes (a bundle's waiting callbacks) take each callback off its list before
// calling it and run every one once; MiniKestrinException from a callback is swallowed,
// and the first other error is raised again once the pass has finished its bookkeeping.
//
// Main thread only. The tables keep insertion order.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/bundle_requests.h"
#include "engine/core/object.h"
#include "engine/lua/fwd.h"
#include "mini_runtime/core/mini_definitions.h"
#include "runtime/resources/common/ordered_map.h"

namespace kestrin::mini {

class MiniABLoadManager {
 public:
  struct ABObject;
  using Record = std::shared_ptr<ABObject>;
  // Called when the bundle is ready, with its record and its bundle (null when the file is
  // missing or unreadable).
  using MiniAssetBundleLoadOverCallBack = std::function<void(const Record& abObject, engine::AssetBundle* ab)>;

  struct ABObject {
    std::string FormatPath;
    int RefCount = 1;
    int DependLoadingCount = 0;
    MiniOriginType Origin = MiniOriginType::None;
    std::shared_ptr<engine::BundleRequest> Request;
    engine::Ref<engine::AssetBundle> AB;
    std::vector<Record> Depends;
    std::vector<MiniAssetBundleLoadOverCallBack> ABLoadOverCallbacksList;
  };

  static constexpr int MaxLoadingABNum = 10;

  MiniABLoadManager();
  ~MiniABLoadManager();
  MiniABLoadManager(const MiniABLoadManager&) = delete;
  MiniABLoadManager& operator=(const MiniABLoadManager&) = delete;

  // The bundle name of an asset folder: ASCII lower-cased, "/" made "@", ".bundle"
  // appended ("Assets/GameGroups/Puzzle" gives "assets@gamegroups@puzzle.bundle").
  static std::string GetABFormatPath(const std::string& abPath);

  // Lists the root bundles from "MiniGames" on the first call that reads it (a missing or
  // malformed resource raises MiniKestrinException "MiniGames 无效。"), then refills
  // the dependency table from the manifest bundle "Android.bundle"; without a readable
  // manifest the table stays empty. The manifest's hold is given back afterwards.
  void LoadManifest();
  // Whether the manifest lists the bundle of that folder.
  bool IsABExist(const std::string& abPath) const;
  // Loads the bundle of the folder and its dependencies now, one reference each; the
  // bundle, or null when its file is missing or unreadable (the reference is taken all
  // the same). Completes a waiting or loading record at once, calling its callbacks.
  engine::AssetBundle* LoadSync(const std::string& abPath);
  // The same, asynchronously: `callback` runs at once when the bundle is loaded already,
  // else when its read and every dependency have finished.
  void LoadAsync(const std::string& abPath, MiniAssetBundleLoadOverCallBack callback);
  // Gives back one reference of the bundle and each dependency; at count 0 the bundle
  // waits for the next unload pass. Nothing for an unknown name or a count of 0.
  void Unload(const std::string& abPath);
  // Completes finished reads, starts waiting ones, unloads or forgets bundles at count 0.
  void Update();

  // The record of a loaded bundle by bundle name, or null.
  const Record* FindLoaded(const std::string& name) const { return loaded_.Find(name); }
  // The record of a loading bundle by bundle name, or null.
  const Record* FindLoading(const std::string& name) const { return loading_.Find(name); }

  const runtime::OrderedMap<std::string, std::vector<std::string>>& DependsDataList() const { return depends_; }
  const runtime::OrderedMap<std::string, Record>& ReadyABList() const { return ready_; }
  const runtime::OrderedMap<std::string, Record>& LoadingABList() const { return loading_; }
  const runtime::OrderedMap<std::string, Record>& LoadedABList() const { return loaded_; }
  const runtime::OrderedMap<std::string, Record>& UnloadABList() const { return unload_; }
  // Absent until the first LoadManifest.
  const std::optional<std::vector<std::string>>& RootABNameList() const { return roots_; }

  static void BindLua(engine::lua::State& lua);

 private:
  Record LoadBundleSync(const std::string& name);
  Record LoadBundleAsync(const std::string& name, MiniAssetBundleLoadOverCallBack callback);
  void ReleaseBundle(const std::string& name);
  static void AddBundleRef(const Record& record);
  void OnDependencyLoaded(const std::weak_ptr<ABObject>& waiting);
  void StartBundleRequest(const Record& record);
  void CompleteBundleLoad(const Record& record);
  // The file of a bundle name and where it lies; "" for a name that names no file.
  static std::string ResolveBundleFile(const std::string& name, MiniOriginType* origin);
  // The bundle of that name with the manager's one hold: the engine's open one, else the
  // resolved file opened now. Null when neither gives one.
  engine::AssetBundle* OpenBundle(const std::string& name, MiniOriginType* origin);
  // Counts a bundle an asynchronous read gave back against the manager's one hold.
  engine::AssetBundle* AdoptRead(const std::string& name, engine::AssetBundle* read);
  // Gives back the manager's hold of a bundle name.
  void GiveBack(const std::string& name);
  void UnloadBundleObject(ABObject& record);
  // The manifest's dependencies of a bundle, without those that lead back to it or to a
  // bundle whose load is in progress further up.
  std::vector<std::string> DependenciesOf(const std::string& name) const;

  void PollLoadingBundles();
  void StartReadyBundles();
  void ProcessBundleUnloadList();

  runtime::OrderedMap<std::string, std::vector<std::string>> depends_;
  runtime::OrderedMap<std::string, Record> ready_, loading_, loaded_, unload_;
  std::vector<Record> scratch_;
  std::optional<std::vector<std::string>> roots_;
  std::vector<std::string> held_;        // names the manager holds one engine hold of
  std::vector<std::string> inProgress_;  // names whose dependencies are being loaded
};

}  // namespace kestrin::mini
