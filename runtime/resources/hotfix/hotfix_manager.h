#pragma once
// The resource hot update: merges the saved and the built-in "version.txt" at start,
// reads the server's version file of the announced resource version, compares it with
// the local one into the list of bundles to download, and after the download switches
// the server configuration in. Main thread only.
//
// Files, all below the data folder: the saved configuration "<bundle root>/version.txt",
// the saved bundles in the bundle root, and the download area with its marker
// "downloadversion.txt" naming the version it belongs to. Every write replaces its file
// whole, so a kill leaves either the old or the new configuration in force.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/task.h"
#include "runtime/resources/bundles/asset_bundle_config.h"
#include "runtime/resources/hotfix/bundle_group_manager.h"
#include "runtime/resources/hotfix/hotfix_result_data.h"

namespace kestrin::runtime {

class HotfixManager {
 public:
  using BundleInfo = AssetBundleConfig::BundleInfo;
  using CheckCallback = std::function<void(std::shared_ptr<HotfixResultData>)>;

  static constexpr std::string_view DOWNLOAD_VERSION_FILE = "downloadversion.txt";

  HotfixManager() = default;
  virtual ~HotfixManager() = default;
  HotfixManager(const HotfixManager&) = delete;
  HotfixManager& operator=(const HotfixManager&) = delete;

  // Loads the saved and the built-in configurations and merges them into the local one
  // (start-up). Faults when the built-in configuration cannot be read: the package is
  // broken. An unreadable saved one counts as absent.
  virtual engine::Task<> ReadyLoadAbConfigs();
  // The local bundle configuration in force; null until ReadyLoadAbConfigs made it.
  virtual const AssetBundleConfig* GetLocalBundleConfig() const { return local_.get(); }
  // Replaces the local configuration in editor-resource mode only.
  void SetLocalBundleConfig(AssetBundleConfig config);

  // Starts reading the server's version file of AppVersion.RemoteResVersion.
  void RequestRemoteAbConfig();
  // Compares the local and the server configurations and calls back once, on the main
  // thread in a later pass: Skip (nothing to do, or editor-resource mode), Ready (the
  // result lists the bundles to download) or Error (no readable server file, other
  // application version, or a failure on the way).
  void CheckHotfix(CheckCallback callback);
  // After a completed download of `result`: saves the server configuration (with the
  // package's built-in groups) as the saved one, then deletes the saved bundles it no
  // longer lists, and makes it the local one.
  void OnHotfixFinish(const HotfixResultData& result);
  // The download error dialog: a retry button, and a cancel button when `cancel` is set.
  // It opens through the installed opener; without one it is logged as not opened.
  virtual void ShowErrorUI(std::function<void()> cancel, std::function<void()> retry);
  // The dialog lives in the UI, above this layer, which installs its opener here.
  using ErrorDialogOpener = std::function<void(std::function<void()> cancel, std::function<void()> retry)>;
  static void SetErrorDialogOpener(ErrorDialogOpener opener);

  // The group of a bundle in the local configuration; "" when unknown.
  std::string GetBundleGroupName(const std::string& bundleName) const;
  std::string GetBundleGroupNameByAbPath(const std::string& abPath) const;

  // Group pre-checks for the scripts' road to a group download through the driver.
  // True in editor-resource mode, or for a built-in group asked without bundles.
  bool QuickCheckBundles(const std::string& groupName, const std::vector<std::string>* refBundles) const;
  // 0: everything of the group (and of `refAbPaths`) is on the device; 1: something is
  // missing; 2: no such group.
  uint8_t IsDownloadedGroupBundles(const std::string& groupName, const std::vector<std::string>* refAbPaths) const;
  // The missing bundles of the group as a result for the driver (versions equal, so the
  // local version's addresses are used); Skip when nothing is missing, Error for an
  // unknown group.
  std::shared_ptr<HotfixResultData> GetDownloadBundles(const std::string& groupName,
                                                       const std::vector<std::string>* refAbPaths) const;

  // Whether the download area's copy of `name` exists and matches `md5`; a mismatching
  // one is deleted. An empty digest, expected or computed, never matches.
  bool IsDownloadedFileValid(const std::string& name, const std::string& md5) const;
  // Keeps the download area only when it belongs to `config`'s version and the config
  // does not force a full comparison.
  void CheckDownloadVersion(const AssetBundleConfig& config) const;

  std::string Version() const { return AppVersion() + "." + std::to_string(ResVersion()); }
  const std::string& AppVersion() const { return appVersion_; }
  int ResVersion() const { return resVersion_; }
  int RemoteResVersion() const { return remoteResVersion_; }
  void SetRemoteResVersion(int version) { remoteResVersion_ = version; }
  // Seconds the server's version file may take; 5 unless the component says otherwise.
  void SetCheckServerVersionListFileTimeout(int seconds) { checkTimeout_ = seconds; }
  // The group manager rebuilt after each switch; owned by the component.
  void SetGroupManager(BundleGroupManager* groups) { groups_ = groups; }

 private:
  engine::Task<std::shared_ptr<AssetBundleConfig>> LoadAbConfigAsync(std::string url, int timeout, bool fromLocal);
  engine::Task<> ReadyRemoteAbConfig();
  engine::Task<> RunCheck(CheckCallback callback);
  std::shared_ptr<AssetBundleConfig> MergeLocalConfigs();
  void CompareABConfig(const std::shared_ptr<AssetBundleConfig>& local,
                       const std::shared_ptr<AssetBundleConfig>& server, HotfixResultData& result);
  // Local := saved := `server` with the local built-in groups; versions and groups follow.
  void SwitchTo(const AssetBundleConfig& server, const AssetBundleConfig* previous);
  static bool SaveBundleCfg(const AssetBundleConfig& config);
  static void DeleteLocalBundle(const BundleInfo& bundle);
  static void DeleteDownloadDir();
  static void SaveDownloadVersion(const std::string& version);
  bool IsBuiltInGroup(const std::string& group) const;
  OrderedMap<std::string, BundleInfo> CollectGroupBundles(const std::string& groupName, const AssetBundleConfig& config,
                                                          const std::vector<std::string>* refAbPaths) const;
  bool EditorResourceMode() const;
  void InitGroups() const;

  std::shared_ptr<AssetBundleConfig> persistent_, builtIn_, local_, server_;
  std::string appVersion_ = "0.0.0";
  int resVersion_ = 0;
  int remoteResVersion_ = 0;
  int checkTimeout_ = 5;
  std::optional<engine::Task<>> remoteTask_;
  BundleGroupManager* groups_ = nullptr;
};

}  // namespace kestrin::runtime
