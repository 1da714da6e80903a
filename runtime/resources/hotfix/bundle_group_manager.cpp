/*
 * Decides which on-demand group is fetched next and tells the requesters how it ended. Init copies
 * the bundle config and scans the saved bundle root for what is present. LoadGroups turns names
 * into shared group entities, holds those still to load through refCount and puts them in one
 * sorted queue, whose head goes to the downloader. The answer comes back through
 * OnGroupDownloaded, which marks requests as finished; ProcessFinishedRequests then closes them,
 * releases their groups, runs the callbacks and schedules again. Callbacks may re-enter, so a
 * request is closed before its callback runs.
 */
#include "runtime/resources/hotfix/bundle_group_manager.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/lua/lua.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/components/launcher_component.h"
#include "runtime/core/log/log.h"
#include "runtime/core/log/txt.h"
#include "runtime/core/time/id_generater.h"
#include "runtime/resources/assets/asset_component.h"
#include "runtime/resources/bundles/ab_load_manager.h"
#include "runtime/resources/bundles/asset_bundle_name_util.h"
#include "runtime/resources/config/config_component.h"
#include "runtime/resources/hotfix/bundle_group_downloader.h"
#include "runtime/resources/hotfix/hotfix_component.h"
#include "runtime/resources/paths/path.h"
#include "runtime/resources/server_config/server_config_manager.h"

namespace kestrin::runtime {
namespace {

namespace fs = std::filesystem;

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// Foreground before background, then the lower priority number, then creation order.
bool CompareGroups(const std::shared_ptr<BundleGroupEntity>& x, const std::shared_ptr<BundleGroupEntity>& y) {
  // A foreground group with priority 9 sorts before a background one with priority 1; between two
  // foreground groups at priority 5, index 3 goes before index 7.
  if (x->quiet != y->quiet) return !x->quiet;
  if (x->priority != y->priority) return x->priority < y->priority;
  return x->index < y->index;
}

const ServerConfigManager* GroupsServerConfig() {
  auto* config = KestrinComponentsGroup::Find<ConfigComponent>();
  return config ? config->GetServerConfigManager().get() : nullptr;
}

}  // namespace

BundleGroupManager::~BundleGroupManager() {
  // The downloader is a component on a game object under the owner and may outlast this object, so
  // its transfer is stopped and its host callbacks are emptied.
  if (BundleGroupDownloader* downloader = downloader_.Get()) {
    downloader->Stop();
    downloader->Init({});
  }
}

// ---- presence -----------------------------------------------------------------------------

void BundleGroupManager::Init() {
  EnsureDownloader();
  if (BundleGroupDownloader* downloader = downloader_.Get()) downloader->Stop();
  // Open requests are set aside while the state is rebuilt and are answered with false at the end.
  // They keep their old entities alive, while later requests get new ones.
  std::vector<Request> open = std::move(requests_);
  requests_.clear();
  current_ = nullptr;
  queue_.clear();
  finished_.clear();
  present_.clear();
  entities_.clear();
  config_ = nullptr;
  if (!EditorResourceMode()) {
    const AssetBundleConfig* config = owner_ ? owner_->BundleConfig() : nullptr;
    // A private copy, so pointers from FindBundle stay valid until the next Init whatever happens
    // to the owner's config. In editor resource mode config_ stays null.
    if (config) config_ = std::make_shared<const AssetBundleConfig>(*config);
  }
  if (config_) {
    std::unordered_map<std::string, std::vector<const BundleInfo*>> byFile;
    // Keyed by file name because the disk scan sees files, not bundle names. If several bundles
    // share one file, that file makes them all present.
    for (const auto& [name, bundle] : config_->bundles)
      if (!IsBuiltInGroup(bundle.groupName)) byFile[bundle.fileName].push_back(&bundle);
    std::error_code ec;
    const std::string& root = Path::AB::Persistent::GetRootDirectoryFullPath();
    // With the error code, a root directory that does not exist gives an empty iteration instead
    // of an exception, and nothing counts as present.
    for (const auto& entry : fs::directory_iterator(root, ec)) {
      std::string file = entry.path().filename().string();
      if (!entry.is_regular_file(ec) || !file.ends_with(AssetBundleNameUtil::BundleExtName)) continue;
      auto it = byFile.find(file);
      if (it != byFile.end())
        for (const BundleInfo* bundle : it->second) present_.insert(bundle->name);
    }
  }
  // Last, so that a callback that asks again meets the new state.
  for (const Request& request : open) request->InvokeCallback(false);
}

void BundleGroupManager::EnsureDownloader() {
  // Without an owner and its game object there is no downloader yet: requests still queue up, but
  // ScheduleNext starts nothing.
  if (downloader_ || !owner_ || !owner_->gameObject()) return;
  auto* object = engine::GameObject::Create("BundleGroupDownloader");
  object->SetParent(owner_->gameObject(), false);
  auto* downloader = object->AddComponent<BundleGroupDownloader>();
  std::weak_ptr<int> alive = alive_;
  // Wraps an action so that it no longer touches the manager once that is gone. It then returns a
  // value-initialised result: false for isLoadedBundle, an empty string for version.
  auto guarded = [alive, this](auto action) {
    return [alive, this, action](auto&&... args) {
      if (!alive.expired()) return action(this, std::forward<decltype(args)>(args)...);
      return decltype(action(this, std::forward<decltype(args)>(args)...))();
    };
  };
  downloader->Init({
      .onGroupDownloaded =
          guarded([](BundleGroupManager* m, bool ok, const Entity& group) { m->OnGroupDownloaded(ok, group); }),
      .isLoadedBundle = guarded([](BundleGroupManager* m, const std::string& name) { return m->IsLoadedBundle(name); }),
      .addLoadedBundle = guarded([](BundleGroupManager* m, const std::string& name) { m->AddLoadedBundle(name); }),
      .version = guarded([](BundleGroupManager* m) { return m->config_ ? m->config_->version() : std::string(); }),
      .logEnabled = guarded([](BundleGroupManager* m) { return m->LogEnabled(); }),
  });
  downloader_ = engine::Ref<BundleGroupDownloader>(downloader);
}

const AssetBundleConfig::BundleInfo* BundleGroupManager::FindBundle(const std::string& bundleName) const {
  return config_ ? config_->bundles.Find(bundleName) : nullptr;
}

bool BundleGroupManager::IsBuiltInGroup(const std::string& groupName) const {
  if (!config_ || !config_->groupsInStreaming) return false;
  const auto& groups = *config_->groupsInStreaming;
  return std::find(groups.begin(), groups.end(), groupName) != groups.end();
}

bool BundleGroupManager::IsLoadedBundle(const std::string& bundleName) const {
  // Resources come from the editor's folders: nothing is ever downloaded.
  if (EditorResourceMode()) return true;
  const BundleInfo* bundle = FindBundle(bundleName);
  if (bundle && IsBuiltInGroup(bundle->groupName)) return true;
  return present_.contains(bundleName);
}

void BundleGroupManager::AddLoadedBundle(const std::string& bundleName) {
  if (!FindBundle(bundleName)) return;
  Info("[BundleGroup]AddLoadedBundle(" + bundleName + ")");
  present_.insert(bundleName);
}

const std::vector<std::string>* BundleGroupManager::GetDependencies(const std::string& bundleName) const {
  auto* asset = KestrinComponentsGroup::Find<AssetComponent>();
  ABLoadManager* loader =
      asset && asset->GetAssetLoadManager() ? asset->GetAssetLoadManager()->GetABLoadManager() : nullptr;
  return loader ? loader->BundleDepends().Find(bundleName) : nullptr;
}

// Dependencies are followed one level deep: the listed bundles are checked with checkDependencies
// false, so a cycle in the lists cannot recurse forever. A built-in bundle is true at once, its
// dependencies unread.
bool BundleGroupManager::CheckBundle(const std::string& bundleName, bool checkDependencies) const {
  const BundleInfo* bundle = FindBundle(bundleName);
  if (bundle && IsBuiltInGroup(bundle->groupName)) return true;
  bool present = IsLoadedBundle(bundleName);
  if (!present || !checkDependencies) return present;
  if (const std::vector<std::string>* depends = GetDependencies(bundleName))
    for (const std::string& dependency : *depends)
      if (!CheckBundle(dependency, false)) return false;
  return true;
}

bool BundleGroupManager::CheckBundleByAbPath(const std::string& abPath, bool checkDependencies) const {
  return CheckBundle(AssetBundleNameUtil::FormatAbPath(abPath), checkDependencies);
}

// ---- groups -------------------------------------------------------------------------------

BundleGroupManager::Entity BundleGroupManager::GetGroup(const std::string& groupName) const {
  // Lookup is in lower case, so "Map" and "map" share one entity. Names from CreateCustomGroup are
  // lower case already and are found in entities_ before the config is asked.
  std::string name = Lower(groupName);
  if (IsBuiltInGroup(name)) return nullptr;
  if (auto it = entities_.find(name); it != entities_.end()) return it->second;
  if (!config_ || !config_->IsExistGroup(name)) {
    engine::EngineLog::Error("[BundleGroup]GetGroup(" + name + ") => bundle组不存在");
    return nullptr;
  }
  auto group = std::make_shared<BundleGroupEntity>();
  group->groupName = name;
  for (const auto& [bundleName, bundle] : config_->bundles)
    if (bundle.groupName == name) group->bundles.push_back(bundle);
  // Also collects the bundles of other groups that this one depends on, once per name: if a and b
  // both need c from another group, c is listed once.
  for (const BundleInfo& bundle : group->bundles) {
    const std::vector<std::string>* depends = GetDependencies(bundle.name);
    if (!depends) continue;
    for (const std::string& dependency : *depends) {
      const BundleInfo* other = FindBundle(dependency);
      if (!other || other->groupName == name || IsBuiltInGroup(other->groupName)) continue;
      auto& refs = group->refOtherGroupBundles;
      if (std::none_of(refs.begin(), refs.end(), [&](const BundleInfo& b) { return b.name == other->name; }))
        refs.push_back(*other);
    }
  }
  // Kept until Init, so that requests for the same group share its refCount, priority and
  // progress.
  entities_[name] = group;
  return group;
}

void BundleGroupManager::InitDownloadBundles(BundleGroupEntity& group) const {
  group.InitDownloadBundles([this](const std::string& name) { return IsLoadedBundle(name); });
}

bool BundleGroupManager::Check(const std::string& groupName) const {
  std::string name = Lower(groupName);
  // Answered before GetGroup, which yields null for a built-in group and, without a config in
  // editor resource mode, would also log an error.
  if (IsBuiltInGroup(name) || EditorResourceMode()) return true;
  Entity group = GetGroup(name);
  if (!group) return false;
  // The first check also fixes the group's loadBundles from what is present now; later calls go by
  // the stored state.
  InitDownloadBundles(*group);
  bool loaded = group->state == BundleGroupState::Loaded;
  Info(Txt::Format("[BundleGroup]Check({0}) -> {1}", name, TrueFalse(loaded)));
  return loaded;
}

std::string BundleGroupManager::CreateCustomGroup(const std::vector<std::string>& abPaths) {
  std::vector<std::string> names;
  auto add = [&](const std::string& name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  };
  for (const std::string& path : abPaths) {
    // A path whose bundle and listed dependencies are all present adds nothing; if that is so for
    // all paths, no group is made and the result is empty.
    if (CheckBundleByAbPath(path, true)) continue;
    std::string name = AssetBundleNameUtil::FormatAbPath(path);
    // Added even when only a dependency is missing, as InitDownloadBundles filters later: with
    // hero present and its dependency fx missing, the group holds both but loadBundles only fx.
    add(name);
    if (const std::vector<std::string>* depends = GetDependencies(name))
      for (const std::string& dependency : *depends)
        if (!CheckBundle(dependency, false)) add(dependency);
  }
  if (names.empty()) return "";
  auto group = std::make_shared<BundleGroupEntity>();
  group->isCustom = true;
  group->groupName = Txt::Format("custom_group_{0}", IdGenerater::GenerateId());
  for (const std::string& name : names)
    if (const BundleInfo* bundle = FindBundle(name)) group->bundles.push_back(*bundle);
  entities_[group->groupName] = group;
  return group->groupName;
}

void BundleGroupManager::RemoveCustomGroup(const std::string& groupName) {
  // Only the name is forgotten: requests and the queue hold the entity themselves, so a download
  // under way goes on. Groups from the config are left alone.
  auto it = entities_.find(groupName);
  if (it != entities_.end() && it->second->isCustom) entities_.erase(it);
}

// ---- requests -----------------------------------------------------------------------------

int64_t BundleGroupManager::LoadGroup(const std::string& groupName, int priority, bool quiet,
                                      DownloadFailRetryType retryType, Callback callback) {
  return LoadGroups({groupName}, priority, quiet, retryType, std::move(callback));
}

int64_t BundleGroupManager::LoadGroups(const std::vector<std::string>& groupNames, int priority, bool quiet,
                                       DownloadFailRetryType retryType, Callback callback) {
  auto request = std::make_shared<BundleGroupsData>();
  request->sid = IdGenerater::GenerateId();
  request->callInfo.retryType = retryType;
  request->callInfo.callback = std::move(callback);
  for (const std::string& groupName : groupNames) {
    Entity group = GetGroup(groupName);
    // A group named twice is held once, so refCount counts requests and not names; the test for an
    // only holder below relies on that.
    if (!group || request->Holds(*group)) continue;
    InitDownloadBundles(*group);
    if (group->state == BundleGroupState::Loaded) {
      Info("[BundleGroup]LoadGroups(" + group->groupName + ") loaded");
      continue;
    }
    // Raised before the quiet test, so 1 there means this request alone. ProcessFinishedRequests
    // gives the count back.
    ++group->refCount;
    request->groups.push_back(group);
    // One foreground request pulls a group to the front for good; a background one
    // sends it back only when it is the group's only holder.
    if (quiet != group->quiet && (!quiet || group->refCount == 1)) group->quiet = quiet;
    // A group starts at INT_MAX; requests with 5 and then 9 leave it at 5, and the value stays
    // when those requests end.
    group->priority = std::min(group->priority, priority);
    if (!IsQueued(group)) {
      queue_.push_back(group);
      Info("[BundleGroup]LoadGroups(" + group->groupName + ") to download");
    }
  }
  // Nothing is left to fetch, the names being loaded, built-in or unknown. The callback gets true
  // inside this call, and 0 means there is no request to cancel or follow.
  if (request->groups.empty()) {
    Info("[BundleGroup]LoadGroups() groups count 0");
    request->InvokeCallback(true);
    return 0;
  }
  // Registered before scheduling: a group may complete inside it.
  requests_.push_back(request);
  SortAndSchedule();
  // Also 0 when the request ended during scheduling; its callback has then run before this
  // function returns.
  return IsOpen(request) ? request->sid : 0;
}

void BundleGroupManager::CancelLoad(int64_t sid) {
  auto it = std::find_if(requests_.begin(), requests_.end(), [&](const Request& r) { return r->sid == sid; });
  if (it == requests_.end()) return;
  Info(Txt::Format("[BundleGroup]CancelLoad({0})", sid));
  // Code 2 closes the request without running its callback; its groups stay queued if other
  // requests hold them.
  Finish(*it, 2);
  ProcessFinishedRequests();
}

std::pair<uint64_t, uint64_t> BundleGroupManager::GetProgress(int64_t sid) const {
  auto it = std::find_if(requests_.begin(), requests_.end(), [&](const Request& r) { return r->sid == sid; });
  if (it == requests_.end()) return {0, 0};
  uint64_t done = 0, total = 0;
  // Groups of one request can share bundles, so sizes are counted once per name. Groups with x
  // (10) and y (20), and with y and z (30), give a total of 60, not 80.
  std::set<std::string> countedDone, countedTotal;
  BundleGroupDownloader* downloader = downloader_.Get();
  for (const Entity& group : (*it)->groups) {
    for (const BundleInfo& bundle : group->loadedBundles)
      if (countedDone.insert(bundle.name).second) done += bundle.size;
    // Adds the bytes of the unfinished bundle for the group now in the downloader; a waiting group
    // shows its finished bundles alone.
    if (downloader && downloader->Group() == group) done += group->currentBundleLoadSize;
    for (const BundleInfo& bundle : group->loadBundles)
      if (countedTotal.insert(bundle.name).second) total += bundle.size;
  }
  return {done, total};
}

// ---- the queue ----------------------------------------------------------------------------

void BundleGroupManager::SortAndSchedule() {
  if (queue_.empty()) return;
  // LoadGroups adds groups and changes their quiet flag and priority, then sorts here; removals
  // keep the order. ScheduleNext can therefore take the front as it is.
  std::stable_sort(queue_.begin(), queue_.end(), CompareGroups);
  ScheduleNext();
}

void BundleGroupManager::ScheduleNext() {
  BundleGroupDownloader* downloader = downloader_.Get();
  if (current_) {
    // A group without holders leaves the queue first, or the head test below would let it keep
    // running.
    if (current_->refCount <= 0) RemoveFromQueue(current_);
    if (!queue_.empty() && queue_.front() == current_) return;
    // Nobody wants it any more, or another group has taken the head.
    current_ = nullptr;
    // A pre-empted group stays queued and later goes on at its loadIndex. If background group 3 is
    // running and a foreground request queues group 7, the sort puts 7 first, 3 stops here and 7
    // starts below.
    if (downloader) downloader->Stop();
  }
  if (queue_.empty() || !downloader) return;
  // Set before StartGroup, which may complete the group inside the call and come back here through
  // OnGroupDownloaded.
  current_ = queue_.front();
  downloader->StartGroup(current_);
}

void BundleGroupManager::Finish(const Request& request, int code) {
  // Code 0 runs the callback with false, 1 with true, and 2 ends the request silently. A request
  // is listed once; if it is marked again before processing, the later code wins.
  for (auto& [held, held_code] : finished_)
    if (held == request) {
      held_code = code;
      return;
    }
  finished_.emplace_back(request, code);
}

void BundleGroupManager::ProcessFinishedRequests() {
  // Taken into a local list because a callback below may load or cancel groups, which can re-enter
  // this function and change finished_.
  std::vector<std::pair<Request, int>> batch = std::move(finished_);
  finished_.clear();
  for (const auto& [request, code] : batch) {
    // Each request ends once: one that a callback of this batch already ended is skipped.
    if (!IsOpen(request)) continue;
    // Closed before the callback runs, so a callback that cancels the same id finds nothing to
    // end.
    CloseRequest(request);
    // A group that loses its last holder leaves the queue, and ScheduleNext stops it if it is
    // downloading. With two holders, one cancel takes refCount from 2 to 1 and the transfer goes
    // on.
    for (const Entity& group : request->groups)
      if (--group->refCount == 0) RemoveFromQueue(group);
    if (code == 0) request->InvokeCallback(false);
    if (code == 1) request->InvokeCallback(true);
  }
  ScheduleNext();
}

void BundleGroupManager::OnGroupDownloaded(bool ok, const Entity& group) {
  if (ok)
    OnGroupLoaded(group);
  else
    OnGroupFailed(group);
}

void BundleGroupManager::OnGroupLoaded(const Entity& group) {
  Info("[BundleGroup]已下载bundle组:" + group->groupName);
  RemoveFromQueue(group);
  // Set before the loop because IsLoaded reads it: a request for A and B ends only when the second
  // of them arrives. Finish merely records, so requests_ does not change while it is walked.
  group->state = BundleGroupState::Loaded;
  for (const Request& request : requests_)
    if (request->Holds(*group) && request->IsLoaded()) Finish(request, 1);
  ProcessFinishedRequests();
  if (group->isCustom) {
    // Dropped after the callbacks, which can still find the group by name. The entry is looked up
    // again and compared, since a callback may have changed entities_.
    auto it = entities_.find(group->groupName);
    if (it != entities_.end() && it->second == group) entities_.erase(it);
  }
}

void BundleGroupManager::OnGroupFailed(const Entity& group) {
  Info("[BundleGroup]下载bundle组失败:" + group->groupName);
  bool show = false, cancel = false;
  // The last popup holder in request order decides: PopupUIWithCancel followed by PopupUI gives a
  // dialog without a cancel action. Auto holders have no say once there is a popup holder.
  for (const Request& request : requests_) {
    if (!request->Holds(*group)) continue;
    if (request->callInfo.retryType == DownloadFailRetryType::PopupUI) {
      show = true;
      cancel = false;
    } else if (request->callInfo.retryType == DownloadFailRetryType::PopupUIWithCancel) {
      show = true;
      cancel = true;
    }
  }
  BundleGroupDownloader* downloader = downloader_.Get();
  if (!show || !owner_) {
    if (downloader) downloader->Retry();
    return;
  }
  // The dialog's actions run later, perhaps after the manager is gone, so both test this before
  // touching it.
  std::weak_ptr<int> alive = alive_;
  std::function<void()> onCancel;
  // The group the dialog is about is fixed now; a later failure asks again.
  if (cancel)
    onCancel = [alive, this, group] {
      if (!alive.expired()) CancelPopupRequests(group);
    };
  auto onRetry = [alive, this] {
    if (alive.expired()) return;
    if (BundleGroupDownloader* d = downloader_.Get()) d->Retry();
  };
  owner_->GetHotfixManager().ShowErrorUI(std::move(onCancel), std::move(onRetry));
}

// Ends with false those holders of the group that allow cancelling; holders of type PopupUI or
// Auto stay open.
void BundleGroupManager::CancelPopupRequests(const Entity& failedGroup) {
  for (const Request& request : requests_)
    if (request->Holds(*failedGroup) && request->callInfo.retryType == DownloadFailRetryType::PopupUIWithCancel)
      Finish(request, 0);
  ProcessFinishedRequests();
  // Holders that did not ask to be cancelled keep the group: it is tried again as if
  // they alone had been asked.
  BundleGroupDownloader* downloader = downloader_.Get();
  // The group is compared because processing the requests may already have moved the downloader on
  // to another one.
  if (downloader && downloader->Group() == failedGroup && downloader->HasFailed()) downloader->Retry();
}

bool BundleGroupManager::IsOpen(const Request& request) const {
  return std::find(requests_.begin(), requests_.end(), request) != requests_.end();
}

void BundleGroupManager::CloseRequest(const Request& request) {
  requests_.erase(std::remove(requests_.begin(), requests_.end(), request), requests_.end());
}

void BundleGroupManager::RemoveFromQueue(const Entity& group) {
  queue_.erase(std::remove(queue_.begin(), queue_.end(), group), queue_.end());
}

bool BundleGroupManager::IsQueued(const Entity& group) const {
  return std::find(queue_.begin(), queue_.end(), group) != queue_.end();
}

// ---- the rest -----------------------------------------------------------------------------

void BundleGroupManager::ClearAllGroupBundles() {
  const ServerConfigManager* server = GroupsServerConfig();
  if (!LauncherComponent::DebugMode() && !(server && server->IsWhitelistDevice())) return;
  if (!EditorResourceMode())
    for (const std::string& name : present_)
      if (const BundleInfo* bundle = FindBundle(name)) {
        std::string file = Path::AB::Persistent::GetFileFullPath(bundle->fileName);
        std::error_code ec;
        // A file that is already gone is no error. One that cannot be deleted is logged, and the
        // Init below finds it on disk and counts it as present again.
        if (!file.empty()) fs::remove(file, ec);
        if (ec) engine::EngineLog::Error("删除失败: " + file + " " + ec.message());
      }
  if (BundleGroupDownloader* downloader = downloader_.Get()) downloader->Stop();
  Init();
}

bool BundleGroupManager::LogEnabled() const {
  const ServerConfigManager* server = GroupsServerConfig();
  return LauncherComponent::DebugMode() || (server && server->IsInWhiteList());
}

bool BundleGroupManager::EditorResourceMode() const {
  auto* launcher = KestrinComponentsGroup::Find<LauncherComponent>();
  return launcher && launcher->EditorResourceMode();
}

void BundleGroupManager::Info(const std::string& line) const {
  if (LogEnabled()) engine::EngineLog::Plain(line);
}

void BundleGroupManager::BindLua(engine::lua::State& lua) {
  using M = BundleGroupManager;
  using F = engine::lua::Function;
  engine::lua::BindEnum<BundleGroupState>(
      lua, "Kestrin.Runtime.BundleGroupState",
      {{"None", BundleGroupState::None}, {"Loaded", BundleGroupState::Loaded}, {"NotLoad", BundleGroupState::NotLoad}});
  engine::lua::BindEnum<DownloadFailRetryType>(lua, "Kestrin.Runtime.DownloadFailRetryType",
                                               {{"Auto", DownloadFailRetryType::Auto},
                                                {"PopupUI", DownloadFailRetryType::PopupUI},
                                                {"PopupUIWithCancel", DownloadFailRetryType::PopupUIWithCancel}});
  auto callback = [](F function) -> Callback {
    // A missing Lua function becomes a null callback, which InvokeCallback skips; the request
    // itself runs as usual.
    if (!function.IsValid()) return nullptr;
    return [function](bool ok) { function.Call(ok); };
  };
  engine::lua::Class<M>(lua, "Kestrin.Runtime.BundleGroupManager")
      .Method("Init", &M::Init)
      .Method("LoadGroup",
              [callback](M& self, const std::string& groupName, int priority, bool quiet, int retryType, F done) {
                // Lua passes the retry type as a number, 1 to 3. A 0 acts like Auto, since
                // OnGroupFailed tests for the two popup types alone.
                return self.LoadGroup(groupName, priority, quiet, static_cast<DownloadFailRetryType>(retryType),
                                      callback(done));
              })
      .Params({"groupName", "priority", "quiet", "retryType", "callback"})
      .Method("LoadGroups",
              [callback](M& self, const std::vector<std::string>& groupNames, int priority, bool quiet, int retryType,
                         F done) {
                return self.LoadGroups(groupNames, priority, quiet, static_cast<DownloadFailRetryType>(retryType),
                                       callback(done));
              })
      .Params({"groupNames", "priority", "quiet", "retryType", "callback"})
      .Method("CancelLoad", &M::CancelLoad)
      .Params({"sid"})
      // The out parameters come back as two results: loadSize, totalSize = GetProgress(sid).
      .Method("GetProgress",
              [](M& self, int64_t sid) {
                auto [done, total] = self.GetProgress(sid);
                return std::tuple<uint64_t, uint64_t>(done, total);
              })
      .Params({"sid"})
      .Method("Check", [](M& self, const std::string& groupName) { return self.Check(groupName); })
      .Params({"groupName"})
      .Method("IsLoadedBundle", [](M& self, const std::string& name) { return self.IsLoadedBundle(name); })
      .Params({"bundleName"})
      .Method("AddLoadedBundle", &M::AddLoadedBundle)
      .Params({"bundleName"})
      .Method("CheckBundleByAbPath", &M::CheckBundleByAbPath)
      .Params({"abPath", "checkDependencies"})
      .Method("CreateCustomGroup", &M::CreateCustomGroup)
      .Params({"abPaths"})
      .Method("RemoveCustomGroup", &M::RemoveCustomGroup)
      .Params({"groupName"})
      .Method("ClearAllGroupBundles", &M::ClearAllGroupBundles)
      .Property("LogEnabled", &M::LogEnabled);
}

}  // namespace kestrin::runtime
