#pragma once
// The bundle loader: opens and closes the game's bundles with their dependencies, one
// reference count per bundle, at most MaxLoadingCount asynchronous opens at a time, and
// closes a bundle at its next frame step after the last release. A saved (downloaded)
// copy of a bundle takes precedence over the built-in one.
//
// Callers name a bundle by the asset folder of its contents ("Assets/UI/Main"); inside, a
// bundle is keyed by its bundle name (AssetBundleNameUtil::FormatAbPath). Every load by
// folder must be balanced by one Unload of the same folder.
//
// Counting: a load of a bundle as main bundle counts the bundle and each bundle of its
// manifest list (all its dependencies) once; releasing it returns those counts. Records
// made on the way for dependencies count nothing themselves. So with A -> {B, C} and
// B -> {C}, loading A gives A, B and C one each, and releasing A closes all three.
//
// Tables are visited in insertion order. A record lives in exactly one of ready,
// loading and loaded; it may in addition sit in the unload table. Main thread only.

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/bundle_requests.h"
#include "engine/lua/fwd.h"
#include "runtime/resources/common/load_callback.h"
#include "runtime/resources/common/ordered_map.h"

namespace kestrin::runtime {

class ABLoadManager {
 public:
  // Receives the open bundle, or null when the open failed.
  using AssetBundleLoadOverCallBack = LoadCallback<engine::AssetBundle*>;

  struct ABObject {
    std::string FormatPath;  // the bundle name
    int RefCount = 0;
    // Asynchronous opens only: dependencies whose open has not finished yet.
    int DependLoadingCount = 0;
    // Set while an asynchronous open runs.
    std::shared_ptr<engine::BundleRequest> Request;
    engine::Ref<engine::AssetBundle> AB;
    // The records of the bundle's dependencies, in manifest order.
    std::vector<std::shared_ptr<ABObject>> Depends;
    // Waiting for the open to finish.
    std::vector<AssetBundleLoadOverCallBack> ABLoadOverCallbacksList;

    static void BindLua(engine::lua::State& lua);
  };
  using Record = std::shared_ptr<ABObject>;
  using Table = OrderedMap<std::string, Record>;

  static constexpr int MaxLoadingCount = 10;

  // `pass` is shared with the asset cache above, so that callback failures surface at the
  // end of the outermost operation.
  explicit ABLoadManager(std::shared_ptr<CallbackPass> pass = std::make_shared<CallbackPass>());
  ~ABLoadManager();
  ABLoadManager(const ABLoadManager&) = delete;
  ABLoadManager& operator=(const ABLoadManager&) = delete;

  // (Re)reads the dependency table from the manifest bundle ("Android.bundle"). An
  // unreadable manifest leaves the table empty, with an error. A bundle listed among its
  // own dependencies, or two bundles listing each other, lose those entries, with an
  // error, so that the dependency graph the loader walks has no short cycles.
  void LoadManifest();
  // Opens the bundle and its dependencies now, finishing opens in flight (their callbacks
  // run during the call). Null when the bundle cannot be opened; the load still counts
  // and must be balanced by Unload.
  engine::AssetBundle* LoadSync(const std::string& abPath);
  // Opens the bundle and its dependencies at later frame steps; `callback` receives the
  // bundle or null. For a bundle that is open already the callback runs during the call.
  void LoadAsync(const std::string& abPath, AssetBundleLoadOverCallBack callback);
  // Releases one load. The bundle closes at the next frame step after its count reached 0.
  void Unload(const std::string& abPath);
  // Whether the manifest lists the folder's bundle.
  bool IsABExist(const std::string& abPath) const;
  // Whether the folder's bundle file is there, saved or built-in.
  static bool HasBundleFile(const std::string& abPath);
  // True when the local bundle configuration is not ready or the bundle's group is on the
  // device; otherwise an error naming the bundle, and false.
  bool CheckBundleGroup(const std::string& name) const;
  // The frame step: finished opens complete, waiting opens start in free slots, released
  // bundles close.
  void Update();

  // The same by bundle name. `isMainBundle` false counts (or releases) only the bundle
  // itself, not its dependencies.
  Record LoadBundleSync(const std::string& name, bool isMainBundle = true);
  // Null for an empty name, with an error.
  Record LoadBundleAsync(const std::string& name, AssetBundleLoadOverCallBack callback, bool isMainBundle = true);
  void ReleaseBundle(const std::string& name, bool isMainBundle = true);

  // Every bundle of the manifest with all its dependencies, in manifest order.
  const OrderedMap<std::string, std::vector<std::string>>& BundleDepends() const { return bundleDepends_; }
  // Asynchronous requests waiting for a free opening slot.
  const Table& ReadyABList() const { return ready_; }
  // Asynchronous opens in flight.
  const Table& LoadingABList() const { return loading_; }
  // Open bundles, and records whose open failed (their bundle is null).
  const Table& LoadedABList() const { return loaded_; }
  // Records whose count dropped to 0, waiting to be closed.
  const Table& UnloadABList() const { return unload_; }

  // The name of a folder's bundle.
  static std::string ToBundleName(const std::string& abPath);
  // The file to open for a bundle file name: the saved copy when it exists, else the
  // built-in one.
  static std::string ResolveBundleFile(const std::string& fileName);

  static void BindLua(engine::lua::State& lua);

 private:
  enum class Road { Sync, Async };

  Record Find(const std::string& name) const;
  // The record of `name`, made (and on the synchronous road opened) when there is none.
  // Counts nothing and runs no callback: an open in flight is finished by the load that
  // asked, once the records it made are in their tables.
  Record Obtain(const std::string& name, Road road);
  Record CreateSync(const std::string& name, bool checkGroup);
  Record CreateAsync(const std::string& name, AssetBundleLoadOverCallBack callback);
  // Records made on the way that no load counted (a manifest whose lists are not
  // transitive) wait in the unload table like released ones, so that they close.
  void ReleaseUnclaimed();
  // A ready or loading record finishes now; an open one stays as it is.
  void FinishNow(const Record& record);
  // Replaces dependency records that were closed since with fresh ones; an asynchronous
  // parent that is still opening then waits for them too.
  void RefreshDepends(const Record& record, Road road);
  void AddBundleRef(const Record& record, bool isMainBundle, Road road);
  void OnDependencyLoaded(const std::weak_ptr<ABObject>& parent);
  void StartBundleRequest(const Record& record);
  void CompleteBundleLoad(const Record& record);
  // Drops self-dependencies and mutual pairs from the lists, with an error each.
  void CheckCycles();

  void PollLoadingBundles();
  void StartReadyBundles();
  void ProcessBundleUnloadList();

  std::shared_ptr<CallbackPass> pass_;
  OrderedMap<std::string, std::vector<std::string>> bundleDepends_;
  Table ready_, loading_, loaded_, unload_;
  std::unordered_set<std::string> creating_;  // records whose dependencies are being made
  std::vector<Record> created_;               // made by the load in progress
  std::vector<Record> scratch_;
};

}  // namespace kestrin::runtime
