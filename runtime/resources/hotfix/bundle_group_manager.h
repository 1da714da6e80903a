#pragma once
// The on-demand bundle groups (Root.Hotfix.GroupManager): which bundles of groups outside
// the package are in the saved bundle root, and the scripts' requests to make groups
// present. Requests hold groups; the groups wait in a queue ordered foreground first,
// then by priority, then by creation, and the head is downloaded by the one
// BundleGroupDownloader. A request completes once, when all its groups are present
// (true), when the error dialog is cancelled (false), when Init rebuilds the state
// (false) or silently when cancelled. Main thread only; callbacks may call back in.
//
// Presence changes only through Init (a scan of the bundle root), AddLoadedBundle and
// ClearAllGroupBundles: queries never read the disk.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/lua/fwd.h"
#include "runtime/resources/hotfix/bundle_group_entity.h"

namespace kestrin::runtime {

class BundleGroupDownloader;
class HotfixComponent;

class BundleGroupManager {
 public:
  using BundleInfo = AssetBundleConfig::BundleInfo;
  using Callback = std::function<void(bool ok)>;

  BundleGroupManager() = default;
  virtual ~BundleGroupManager();
  BundleGroupManager(const BundleGroupManager&) = delete;
  BundleGroupManager& operator=(const BundleGroupManager&) = delete;

  // The component whose configuration, dialog and scene object the groups use.
  void Attach(HotfixComponent* owner) { owner_ = owner; }

  // Rebuilds from the local bundle configuration: stops the download, forgets groups,
  // queue and requests, scans the bundle root, then completes every request that was
  // open with false, in request order.
  virtual void Init();
  // True for a bundle of a built-in group (and for every bundle in editor-resource mode),
  // else whether it is present.
  virtual bool IsLoadedBundle(const std::string& bundleName) const;
  // Whether every bundle of the group (and its dependencies in other on-demand groups)
  // is present; true for a built-in group or in editor-resource mode, false for an
  // unknown one.
  virtual bool Check(const std::string& groupName) const;

  // Makes the groups present, then calls back. 0 when the request is complete when the
  // call returns (nothing to download, or it completed meanwhile): the callback has run.
  int64_t LoadGroups(const std::vector<std::string>& groupNames, int priority, bool quiet,
                     DownloadFailRetryType retryType, Callback callback);
  int64_t LoadGroup(const std::string& groupName, int priority, bool quiet, DownloadFailRetryType retryType,
                    Callback callback);
  // Ends an open request without its callback; nothing for any other id.
  void CancelLoad(int64_t sid);
  // Bytes done and bytes total of an open request (a bundle shared by its groups counts
  // once); 0 and 0 for any other id.
  std::pair<uint64_t, uint64_t> GetProgress(int64_t sid) const;

  void AddLoadedBundle(const std::string& bundleName);
  bool CheckBundleByAbPath(const std::string& abPath, bool checkDependencies) const;
  // A one-off group of the missing bundles of the assets and their dependencies; "" when
  // nothing is missing. It goes away once loaded, or with RemoveCustomGroup.
  std::string CreateCustomGroup(const std::vector<std::string>& abPaths);
  void RemoveCustomGroup(const std::string& groupName);
  // Test aid of debug builds and white-listed devices: deletes every present bundle and
  // rebuilds.
  void ClearAllGroupBundles();
  bool LogEnabled() const;

  // The downloader, created by the first Init; null before.
  BundleGroupDownloader* Downloader() const { return downloader_.Get(); }

  static void BindLua(engine::lua::State& lua);

 private:
  using Entity = std::shared_ptr<BundleGroupEntity>;
  using Request = std::shared_ptr<BundleGroupsData>;

  const BundleInfo* FindBundle(const std::string& bundleName) const;
  bool IsBuiltInGroup(const std::string& groupName) const;
  const std::vector<std::string>* GetDependencies(const std::string& bundleName) const;
  bool CheckBundle(const std::string& bundleName, bool checkDependencies) const;
  Entity GetGroup(const std::string& groupName) const;
  void InitDownloadBundles(BundleGroupEntity& group) const;
  void EnsureDownloader();
  void SortAndSchedule();
  void ScheduleNext();
  void Finish(const Request& request, int code);
  void ProcessFinishedRequests();
  void OnGroupDownloaded(bool ok, const Entity& group);
  void OnGroupLoaded(const Entity& group);
  void OnGroupFailed(const Entity& group);
  void CancelPopupRequests(const Entity& failedGroup);
  bool IsOpen(const Request& request) const;
  void CloseRequest(const Request& request);
  void RemoveFromQueue(const Entity& group);
  bool IsQueued(const Entity& group) const;
  bool EditorResourceMode() const;
  void Info(const std::string& line) const;

  HotfixComponent* owner_ = nullptr;
  std::shared_ptr<const AssetBundleConfig> config_;
  // Evaluated groups; evaluation is a cache, so the const queries may fill it.
  mutable std::unordered_map<std::string, Entity> entities_;
  std::vector<Request> requests_;  // open, in request order
  std::vector<Entity> queue_;
  Entity current_;
  engine::Ref<BundleGroupDownloader> downloader_;
  std::set<std::string> present_;
  std::vector<std::pair<Request, int>> finished_;  // 0 failed, 1 loaded, 2 cancelled
  // Dialog answers reach the manager only while it lives.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace kestrin::runtime
