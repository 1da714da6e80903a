/*
 * Decides which bundle configuration is in force and which bundles must be fetched for it.
 * ReadyLoadAbConfigs runs first and merges the packaged and the saved configuration into `local_`.
 * RequestRemoteAbConfig then starts the read of the server's file, and CheckHotfix waits for it,
 * compares, and either lists downloads or switches at once. After a download, OnHotfixFinish puts
 * the server's configuration in force. The group queries work on `local_` and share the download
 * area with the update; a version marker there decides whether its files may be reused.
 */
#include "runtime/resources/hotfix/hotfix_manager.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/io/files.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/components/launcher_component.h"
#include "runtime/core/crypto/md5_helper.h"
#include "runtime/core/log/log.h"
#include "runtime/resources/assets/asset_component.h"
#include "runtime/resources/bundles/ab_load_manager.h"
#include "runtime/resources/bundles/asset_bundle_name_util.h"
#include "runtime/resources/hotfix/file_downloader.h"
#include "runtime/resources/paths/path.h"

namespace kestrin::runtime {
namespace {

namespace fs = std::filesystem;

// The script bundles come with the package only; a server never replaces them.
bool IsIgnoredHotfixBundle(const std::string& name) {
  // The whole name must match, extension included; a bundle that merely begins with one of these
  // stems is still updated.
  for (const char* stem : {"assets@luacscripts@frameworks", "assets@luacscripts@localizations",
                           "assets@luacscripts@tables", "assets@luacscripts@logics"})
    if (name == std::string(stem) + std::string(AssetBundleNameUtil::BundleExtName)) return true;
  return false;
}

// Cuts blanks at both ends: " 1.0.3\n" gives "1.0.3". A text of blanks alone is already emptied by
// the first erase. The parameter is an unsigned char because isspace is undefined for negative
// values.
std::string Trimmed(std::string text) {
  auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), blank));
  text.erase(std::find_if_not(text.rbegin(), text.rend(), blank).base(), text.end());
  return text;
}

// Deletes a file or folder; a failure goes to the engine's error log.
void RemoveLogged(const std::string& path, bool recursive) {
  // With an error code the calls report instead of throwing, so a file that cannot be deleted does
  // not stop the start-up or the check. A path that does not exist sets no error.
  std::error_code ec;
  if (recursive)
    fs::remove_all(path, ec);
  else
    fs::remove(path, ec);
  if (ec) engine::EngineLog::Error("删除失败: " + path + " " + ec.message());
}

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

// ---- start-up ---------------------------------------------------------------------------

engine::Task<std::shared_ptr<AssetBundleConfig>> HotfixManager::LoadAbConfigAsync(std::string url, int timeout,
                                                                                  bool fromLocal) {
  std::optional<std::string> text = co_await FileDownloader::DownloadTextAsync(url, timeout, fromLocal);
  // A failed read and an empty file end here without a log entry; only a text that cannot be
  // parsed is logged. To the caller all of them are the same null.
  if (!text || text->empty()) co_return nullptr;
  std::string error;
  std::optional<AssetBundleConfig> config = AssetBundleConfig::FromJson(*text, &error);
  if (!config) {
    Log::Error("下载文件失败!, url:{0} {1}", url, error);
    co_return nullptr;
  }
  co_return std::make_shared<AssetBundleConfig>(std::move(*config));
}

// Must finish before a check or a group query, since the configuration, the versions and the group
// state are set here. A saved configuration that is missing or unreadable is tolerated, but a
// start without the packaged one is not and throws.
engine::Task<> HotfixManager::ReadyLoadAbConfigs() {
  // Every file of the bundle root and the download area is the hot update's: what a kill
  // left mid-replacement goes.
  for (const std::string& folder :
       {Path::AB::Persistent::GetRootDirectoryFullPath(), Path::AB::Persistent::GetDownloadRootPath()})
    engine::files::RemoveStaleTempFiles(folder, [](std::string_view) { return true; });
  std::string saved = Path::AB::Persistent::GetVersionFileFullPath();
  // Cleared first, so a second run that finds no saved file does not go on with the earlier
  // configuration.
  persistent_ = nullptr;
  // The time-out has no meaning for a read from disk, and the scheme added here is cut off again
  // by the reader.
  if (fs::exists(saved)) persistent_ = co_await LoadAbConfigAsync("file://" + saved, -1, true);
  std::string packaged = Path::AB::Streaming::GetVersionFileFullPath();
  builtIn_ = co_await LoadAbConfigAsync(packaged, -1, true);
  if (!builtIn_) throw std::runtime_error("内置资源配置无法读取: " + packaged);
  local_ = MergeLocalConfigs();
  appVersion_ = local_->appVersion;
  resVersion_ = local_->resVersion;
  InitGroups();
}

// Chooses between the saved and the packaged configuration. With application 1.2 on both sides,
// saved resources 7 win over packaged 5, and equal numbers keep the saved one. Packaged resources
// 8, or a package for application 1.3, make the packaged one win.
std::shared_ptr<AssetBundleConfig> HotfixManager::MergeLocalConfigs() {
  if (!persistent_) {
    // Without a readable configuration nothing tells which version the saved bundles belong to, so
    // the whole root is cleared.
    RemoveLogged(Path::AB::Persistent::GetRootDirectoryFullPath(), true);
    SaveBundleCfg(*builtIn_);
    return builtIn_;
  }
  if (persistent_->resVersion >= builtIn_->resVersion && persistent_->appVersion == builtIn_->appVersion)
    return persistent_;
  // The package brings newer resources or another application: what it lists anew wins.
  for (const auto& [name, bundle] : persistent_->bundles) {
    const BundleInfo* packaged = builtIn_->bundles.Find(name);
    // The packaged list is read directly, because IsBuiltInGroup looks at `local_`, which is
    // assigned only after this method returns.
    bool builtInGroup = false;
    if (builtIn_->groupsInStreaming)
      for (const std::string& group : *builtIn_->groupsInStreaming) builtInGroup |= group == bundle.groupName;
    // A saved file survives only if the package lists the same name with the same hash and its
    // group is not shipped. The copy of a shipped group goes even when the hash is equal.
    if (!packaged || packaged->hash != bundle.hash || builtInGroup) DeleteLocalBundle(bundle);
  }
  // The area was filled for a server version that followed the old configuration, so its partial
  // work is dropped too.
  DeleteDownloadDir();
  SaveBundleCfg(*builtIn_);
  return builtIn_;
}

void HotfixManager::SetLocalBundleConfig(AssetBundleConfig config) {
  // Outside editor resource mode the call does nothing, and the merged configuration stays in
  // force.
  if (EditorResourceMode()) local_ = std::make_shared<AssetBundleConfig>(std::move(config));
}

// ---- the check ----------------------------------------------------------------------------

void HotfixManager::RequestRemoteAbConfig() {
  // A check after this one compares with this request's answer, never with an older one.
  server_ = nullptr;
  // Kept rather than awaited: the read goes on while the caller continues, and RunCheck waits for
  // this task.
  remoteTask_ = ReadyRemoteAbConfig();
}

engine::Task<> HotfixManager::ReadyRemoteAbConfig() {
  std::string version = appVersion_ + "." + std::to_string(remoteResVersion_);
  std::string fileName = LauncherComponent::IsMd5BundleNameRemote() ? "version_" + version + ".txt" : "version.txt";
  std::string address = Path::AB::Uri::GetAssetFileUri(fileName, version);
  // A failed read leaves this null, which RunCheck reports as Error.
  server_ = co_await LoadAbConfigAsync(address, checkTimeout_, false);
}

// Nobody awaits the detached task, so RunCheck has to turn the exceptions of the check into a
// result itself.
void HotfixManager::CheckHotfix(CheckCallback callback) { RunCheck(std::move(callback)).Detach(); }

engine::Task<> HotfixManager::RunCheck(CheckCallback callback) {
  auto result = std::make_shared<HotfixResultData>();
  try {
    if (EditorResourceMode()) {
      result->result = HotfixCheckResult::Skip;
    } else {
      // RequestRemoteAbConfig must come first. The exception is caught below, so a wrong order
      // reaches the caller as an Error result.
      if (!server_ && !remoteTask_) throw std::logic_error("RequestRemoteAbConfig 未调用。");
      // `server_` is already set when the answer has arrived or an earlier check has switched to
      // it; then there is nothing to wait for.
      if (!server_ && !remoteTask_->IsCompleted()) co_await *remoteTask_;
      // A task that was already complete is not awaited above, so its exception has to be picked
      // up here.
      if (remoteTask_ && remoteTask_->IsFaulted()) remoteTask_->Result();  // rethrows
      result->localCfg = local_;
      result->serverCfg = server_;
      if (server_)
        CompareABConfig(local_, server_, *result);
      else
        result->result = HotfixCheckResult::Error;
    }
  } catch (const std::exception& e) {
    Log::Error("[HotfixManager.CheckHotfix] " + std::string(e.what()));
    result->result = HotfixCheckResult::Error;
  }
  // Never inside the call that asked.
  co_await engine::YieldToNextFrame{};
  // The result is never null, even after an exception, so the callback only needs to look at its
  // outcome.
  if (callback) callback(result);
}

// Turns the two configurations into Skip, Error or Ready. It also changes the disk on the way: the
// download area may be cleared and outdated on-demand bundles deleted. Only bundles of the
// built-in groups are listed for download.
void HotfixManager::CompareABConfig(const std::shared_ptr<AssetBundleConfig>& local,
                                    const std::shared_ptr<AssetBundleConfig>& server, HotfixResultData& result) {
  if (!local || !server) {
    result.result = HotfixCheckResult::Skip;
    Log::Info(std::string("LocalConfig is Null:") + TrueFalse(!local) + ", " +
              "ServerConfig is Null:" + TrueFalse(!server) + ", To Skip Hotfix!");
    return;
  }
  // Bundles belong to one application version, so a server file for another one is refused before
  // anything on the disk is touched.
  if (local->appVersion != server->appVersion) {
    result.result = HotfixCheckResult::Error;
    Log::Error("[HotfixManager.CompareABConfig] BundleConfig对比错误, app版本号不一致! local:" + local->appVersion +
               ", server:" + server->appVersion);
    return;
  }
  // With local resources at 7, a server at 8 goes on and a server at 6 is skipped. A server also
  // at 7 goes on only when it sets `forceCompareAssets`.
  if (!(server->resVersion >= local->resVersion &&
        (server->resVersion != local->resVersion || server->forceCompareAssets))) {
    result.result = HotfixCheckResult::Skip;
    Log::Info("LocalVersion:" + local->version() + " >= ServerVersion:" + server->version() + ", To Skip Hotfix");
    return;
  }
  // Must run before the loop: it clears what another version left in the area, so files found
  // there below come from a download of this version.
  CheckDownloadVersion(*server);
  for (const auto& [name, bundle] : server->bundles) {
    if (IsIgnoredHotfixBundle(name)) continue;
    const BundleInfo* mine = local->bundles.Find(name);
    bool builtInGroup = IsBuiltInGroup(bundle.groupName);
    // An equal hash needs no work in either kind of group: the bundle on the device still fits,
    // and one that was never fetched stays that way.
    if (mine && mine->hash == bundle.hash) continue;
    if (!builtInGroup) {
      // An on-demand group's changed bundle is fetched again by its group when needed.
      if (mine) DeleteLocalBundle(bundle);
      continue;
    }
    if (!IsDownloadedFileValid(bundle.name, bundle.md5)) result.AddDownloadFile(bundle);
  }
  if (result.TotalCount() > 0) {
    Log::Info("LocalVersion:" + local->version() + " <= " + "ServerVersion:{0}, HotfixFileCount:{1}.",
              server->version(), result.TotalCount());
    // Written before the download begins, so that after a kill the next check recognises the area
    // as this version's and keeps its files.
    SaveDownloadVersion(server->version());
    result.result = HotfixCheckResult::Ready;
    return;
  }
  // Nothing to download, but on-demand bundles may have been deleted above: the server's
  // configuration is the one in force from now on, or they would count as present.
  SwitchTo(*server, local.get());
  engine::EngineLog::Plain("没有包内资源需要下载, 已更新version.txt, version:" + server->version());
  Log::Info("LocalVersion:" + local->version() + " <= ServerVersion:" + server->version() + ", HotfixFileCount:0.");
  result.result = HotfixCheckResult::Skip;
}

// Expects the downloaded bundles to be in the saved root already, because from here on the
// configuration lists them as present. A result without a server configuration changes nothing.
void HotfixManager::OnHotfixFinish(const HotfixResultData& result) {
  if (!result.serverCfg) return;
  SwitchTo(*result.serverCfg, result.localCfg.get());
}

// Puts `server` in force on the disk first and then in memory. If the save fails, the old
// configuration stays in force and no bundle is deleted.
void HotfixManager::SwitchTo(const AssetBundleConfig& server, const AssetBundleConfig* previous) {
  // A copy, because the built-in groups are replaced next and the caller's configuration must keep
  // its own.
  auto next = std::make_shared<AssetBundleConfig>(server);
  // The built-in groups are those of the installed package, not the server's.
  if (local_) next->groupsInStreaming = local_->groupsInStreaming;
  // Saved before anything is deleted: a kill in between leaves extra files, never a
  // configuration that lists a bundle already gone.
  if (!SaveBundleCfg(*next)) return;
  if (previous)
    for (const auto& [name, bundle] : previous->bundles)
      if (!next->bundles.Contains(name)) DeleteLocalBundle(bundle);
  // Assigned only after the loop, since `previous` may point at the object `local_` holds and this
  // can free it. With one object on both sides, a check without a new request finds equal resource
  // versions and skips, unless the comparison is forced.
  local_ = persistent_ = server_ = next;
  appVersion_ = next->appVersion;
  resVersion_ = next->resVersion;
  // Comes last, because the group state is rebuilt from the configuration that was just set.
  InitGroups();
}

// ---- files ------------------------------------------------------------------------------

bool HotfixManager::SaveBundleCfg(const AssetBundleConfig& config) {
  // SwitchTo gives up when this fails. MergeLocalConfigs goes on with the packaged configuration
  // in memory, and the next start merges again.
  std::string error;
  if (engine::files::WriteFileAtomic(Path::AB::Persistent::GetVersionFileFullPath(), config.ToJson(), &error))
    return true;
  Log::Error("version.txt保存失败: " + error);
  return false;
}

void HotfixManager::DeleteLocalBundle(const BundleInfo& bundle) {
  std::string file = Path::AB::Persistent::GetFileFullPath(bundle.fileName);
  // A listed bundle without a file here is normal, for example one of an on-demand group that was
  // never fetched.
  if (!file.empty() && fs::exists(file)) RemoveLogged(file, false);
}

void HotfixManager::DeleteDownloadDir() {
  const std::string& area = Path::AB::Persistent::GetDownloadRootPath();
  if (fs::exists(area)) RemoveLogged(area, true);
}

void HotfixManager::SaveDownloadVersion(const std::string& version) {
  std::string marker = Path::Combine(Path::AB::Persistent::GetDownloadRootPath(), DOWNLOAD_VERSION_FILE);
  std::string error;
  // A lost marker costs only the resume: without it CheckDownloadVersion clears the area the next
  // time.
  if (!engine::files::WriteFileAtomic(marker, version, &error)) Log::Error("downloadversion.txt保存失败: " + error);
}

void HotfixManager::CheckDownloadVersion(const AssetBundleConfig& config) const {
  const std::string& area = Path::AB::Persistent::GetDownloadRootPath();
  if (!fs::exists(area)) return;
  std::optional<std::string> marker = engine::files::ReadFile(Path::Combine(area, DOWNLOAD_VERSION_FILE));
  if (!config.forceCompareAssets && marker && Trimmed(*marker) == config.version()) return;
  RemoveLogged(area, true);
}

// Takes the digest of the whole file on the calling thread, so the cost grows with the size. A
// file that does not match is deleted as well, so that the bundle is fetched afresh.
bool HotfixManager::IsDownloadedFileValid(const std::string& name, const std::string& md5) const {
  std::string file = Path::AB::Persistent::GetFileDownloadFullPath(name);
  if (file.empty() || !fs::exists(file)) return false;
  std::string actual = MD5Helper::FileMD5(file);
  if (!actual.empty() && actual == md5) return true;
  std::error_code ec;
  fs::remove(file, ec);
  if (ec)
    engine::EngineLog::Error("删除失败: " + file + " " + ec.message());
  else
    engine::EngineLog::Error("资源下载错误: " + name + ", hash不一致, 删除文件后重新下载");
  return false;
}

// ---- group pre-checks -------------------------------------------------------------------

OrderedMap<std::string, HotfixManager::BundleInfo> HotfixManager::CollectGroupBundles(
    const std::string& groupName, const AssetBundleConfig& config, const std::vector<std::string>* refAbPaths) const {
  // Collects the group's own bundles, those named by `refAbPaths`, and the dependencies of both
  // that lie in other on-demand groups. The map is keyed by name, so a bundle reached twice is
  // listed once.
  OrderedMap<std::string, BundleInfo> bundles;
  if (IsBuiltInGroup(groupName)) return bundles;
  std::vector<std::string> remembered;
  if (refAbPaths)
    for (const std::string& path : *refAbPaths) {
      std::string name = AssetBundleNameUtil::FormatAbPath(path);
      const BundleInfo* bundle = config.bundles.Find(name);
      // An unknown path is logged and left out; it does not fail the whole query.
      if (!bundle)
        Log::Error("Bundle不存在！" + name);
      else if (!IsBuiltInGroup(bundle->groupName))
        remembered.push_back(name);
    }
  auto* asset = KestrinComponentsGroup::Find<AssetComponent>();
  ABLoadManager* loader =
      asset && asset->GetAssetLoadManager() ? asset->GetAssetLoadManager()->GetABLoadManager() : nullptr;
  for (const auto& [name, bundle] : config.bundles) {
    bool wanted =
        bundle.groupName == groupName || std::find(remembered.begin(), remembered.end(), name) != remembered.end();
    if (!wanted) continue;
    bundles.Set(name, bundle);
    // Without a loader no dependencies are known, and only the wanted bundles themselves are
    // listed.
    const std::vector<std::string>* depends = loader ? loader->BundleDepends().Find(name) : nullptr;
    if (!depends) continue;
    for (const std::string& dependency : *depends) {
      const BundleInfo* other = config.bundles.Find(dependency);
      if (!other || other->groupName == bundle.groupName || IsBuiltInGroup(other->groupName)) continue;
      engine::EngineLog::Warning("资源组" + groupName + "依赖的其它组资源：" + dependency);
      bundles.Set(dependency, *other);
    }
  }
  return bundles;
}

// True when no file has to be looked at. False does not mean that something is missing, only that
// the full check must run.
bool HotfixManager::QuickCheckBundles(const std::string& groupName, const std::vector<std::string>* refBundles) const {
  return EditorResourceMode() || (IsBuiltInGroup(groupName) && (!refBundles || refBundles->empty()));
}

// Gives 0 when everything is on the device, 1 as soon as one bundle is missing, and 2 when the
// group is unknown or no configuration is loaded.
uint8_t HotfixManager::IsDownloadedGroupBundles(const std::string& groupName,
                                                const std::vector<std::string>* refAbPaths) const {
  if (EditorResourceMode()) return 0;
  if (!local_ || !local_->IsExistGroup(groupName)) {
    Log::Error("资源组不存在！" + groupName);
    return 2;
  }
  if (IsBuiltInGroup(groupName) && !refAbPaths) return 0;
  // Clears an area of another version first, or its files would be counted as present below.
  CheckDownloadVersion(*local_);
  for (const auto& [name, bundle] : CollectGroupBundles(groupName, *local_, refAbPaths)) {
    std::string saved = Path::AB::Persistent::GetFileFullPath(bundle.fileName);
    std::string downloaded = Path::AB::Persistent::GetFileDownloadFullPath(bundle.fileName);
    // Either place counts, and existence is enough: no digest is taken, which keeps the query
    // cheap.
    bool present = (!saved.empty() && fs::exists(saved)) || (!downloaded.empty() && fs::exists(downloaded));
    if (!present) return 1;
  }
  return 0;
}

// Builds the result that a HotfixDownloader takes for one group. If nothing is missing, the result
// comes back empty and without configurations; an unknown group gives Error.
std::shared_ptr<HotfixResultData> HotfixManager::GetDownloadBundles(const std::string& groupName,
                                                                    const std::vector<std::string>* refAbPaths) const {
  auto result = std::make_shared<HotfixResultData>();
  if (EditorResourceMode()) return result;
  if (!local_ || !local_->IsExistGroup(groupName)) {
    Log::Error("资源组不存在！" + groupName);
    result->result = HotfixCheckResult::Error;
    return result;
  }
  if (IsBuiltInGroup(groupName) && !refAbPaths) return result;
  CheckDownloadVersion(*local_);
  for (const auto& [name, bundle] : CollectGroupBundles(groupName, *local_, refAbPaths)) {
    std::string saved = Path::AB::Persistent::GetFileFullPath(bundle.fileName);
    // A file in the saved root is accepted because it exists; only when there is none is the
    // digest of the one in the area taken.
    if ((!saved.empty() && fs::exists(saved)) || IsDownloadedFileValid(bundle.fileName, bundle.md5)) continue;
    result->AddDownloadFile(bundle);
  }
  if (result->TotalCount() == 0) return result;
  SaveDownloadVersion(local_->version());
  result->result = HotfixCheckResult::Ready;
  // A group download stays within the current version, so both sides are the same object. The
  // downloader takes the version for its addresses from the server side, which must therefore be
  // set.
  result->localCfg = result->serverCfg = local_;
  return result;
}

// ---- the rest -----------------------------------------------------------------------------

namespace {
// A local static is built on first use, so the opener can be set before any manager exists. All
// managers share it.
HotfixManager::ErrorDialogOpener& ErrorDialog() {
  static HotfixManager::ErrorDialogOpener opener;
  return opener;
}
}  // namespace

void HotfixManager::SetErrorDialogOpener(ErrorDialogOpener opener) { ErrorDialog() = std::move(opener); }

// Without an opener both callbacks are dropped, so no retry follows by itself.
void HotfixManager::ShowErrorUI(std::function<void()> cancel, std::function<void()> retry) {
  if (ErrorDialogOpener& open = ErrorDialog())
    open(std::move(cancel), std::move(retry));
  else
    Log::Error("UIHotfix 界面打开失败。");
}

// In editor resource mode the group is derived from the name alone. Otherwise it is looked up, and
// an unknown bundle, or any bundle before the merge, gives "".
std::string HotfixManager::GetBundleGroupName(const std::string& bundleName) const {
  if (EditorResourceMode()) return AssetBundleNameUtil::GetBundleGroupName(bundleName);
  const BundleInfo* bundle = local_ ? local_->bundles.Find(bundleName) : nullptr;
  return bundle ? bundle->groupName : "";
}

std::string HotfixManager::GetBundleGroupNameByAbPath(const std::string& abPath) const {
  return GetBundleGroupName(AssetBundleNameUtil::FormatAbPath(abPath));
}

// SwitchTo carries this list over from the old configuration, so the answer stays the same after
// an update. Before the merge, or without a list, no group counts as built in.
bool HotfixManager::IsBuiltInGroup(const std::string& group) const {
  if (!local_ || !local_->groupsInStreaming) return false;
  const auto& groups = *local_->groupsInStreaming;
  return std::find(groups.begin(), groups.end(), group) != groups.end();
}

bool HotfixManager::EditorResourceMode() const {
  auto* launcher = KestrinComponentsGroup::Find<LauncherComponent>();
  // Without a launcher component the normal mode applies.
  return launcher && launcher->EditorResourceMode();
}

// The group manager is borrowed from the component and may be null, in which case there is no
// state to rebuild.
void HotfixManager::InitGroups() const {
  if (groups_) groups_->Init();
}

}  // namespace kestrin::runtime
