/*
 * Exposes the hot update as an engine component: it owns the manager that does the work and the
 * group state which that manager refreshes, and forwards calls to the manager. The manager is
 * given only a raw pointer to the group state, so both setters wire the pair again after a swap.
 * The time-out of the version check is handed over with each new manager and once more on
 * creation. Scripts reach the same forwards through the Lua binding.
 */
#include "runtime/resources/hotfix/hotfix_component.h"

#include "engine/core/engine.h"
#include "engine/lua/lua.h"
#include "runtime/resources/hotfix/hotfix_downloader.h"
#include "runtime/resources/paths/path.h"

namespace kestrin::runtime {

const engine::TypeInfo& HotfixComponent::StaticType() {
  using C = HotfixComponent;
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<C>("Kestrin.Runtime.HotfixComponent", [](engine::TypeBuilder<C>& t) {
        t.Field("m_CheckServerVersionListFileTimeout", &C::m_CheckServerVersionListFileTimeout)
            .Field("m_DownloadFileFromServerTimeout", &C::m_DownloadFileFromServerTimeout);
      });
  return type;
}

// The group manager is built in the initializer list because SetHotfixManager, called in the body,
// passes its address on.
HotfixComponent::HotfixComponent() : groupManager_(std::make_unique<BundleGroupManager>()) {
  SetHotfixManager(std::make_unique<HotfixManager>());
}

HotfixComponent::~HotfixComponent() = default;

void HotfixComponent::OnCreate() {
  // The constructor handed over the default of 5 seconds; a value stored in the field since then
  // reaches the manager here.
  hotfixManager_->SetCheckServerVersionListFileTimeout(m_CheckServerVersionListFileTimeout);
}

// `manager` must not be null, as it is used at once. A replacement gets the group state and the
// time-out here, so it can stand in at any moment.
void HotfixComponent::SetHotfixManager(std::unique_ptr<HotfixManager> manager) {
  hotfixManager_ = std::move(manager);
  hotfixManager_->SetGroupManager(groupManager_.get());
  hotfixManager_->SetCheckServerVersionListFileTimeout(m_CheckServerVersionListFileTimeout);
}

void HotfixComponent::SetGroupManager(std::unique_ptr<BundleGroupManager> manager) {
  // The assignment destroys the old group manager, so the hot-update manager must get the new
  // address before anything else calls it.
  groupManager_ = std::move(manager);
  hotfixManager_->SetGroupManager(groupManager_.get());
}

void HotfixComponent::GoToAppDownload() {
  engine::Engine::Current().application().OpenURL(Path::AppDownload::Uri::GetStoreUri());
}

void HotfixComponent::BindLua(engine::lua::State& lua) {
  HotfixResultData::BindLua(lua);
  HotfixDownloader::BindLua(lua);
  engine::lua::Class<HotfixComponent>(lua, "Kestrin.Runtime.HotfixComponent")
      .Base<KestrinComponent>()
      .Property("Version", &HotfixComponent::Version)
      .Property("AppVersion", &HotfixComponent::AppVersion)
      .Property("ResVersion", &HotfixComponent::ResVersion)
      .Property("RemoteResVersion", &HotfixComponent::RemoteResVersion, &HotfixComponent::SetRemoteResVersion)
      .Property("CheckServerVersionListFileTimeout", &HotfixComponent::CheckServerVersionListFileTimeout)
      .Property("DownloadFileFromServerTimeout", &HotfixComponent::DownloadFileFromServerTimeout)
      .Property("UIHotfixABPath", [](HotfixComponent&) { return std::string(UIHotfixABPath); })
      .Property("UIHotfixAssetName", [](HotfixComponent&) { return std::string(UIHotfixAssetName); })
      .Property("UIAppDownloadABPath", [](HotfixComponent&) { return std::string(UIAppDownloadABPath); })
      .Property("UIAppDownloadAssetName", [](HotfixComponent&) { return std::string(UIAppDownloadAssetName); })
      .Method("RequestRemoteAbConfig", &HotfixComponent::RequestRemoteAbConfig)
      .Method("GoToAppDownload", &HotfixComponent::GoToAppDownload)
      .Method("GetBundleGroupName", &HotfixComponent::GetBundleGroupName)
      .Params({"abName"})
      .Method("GetBundleGroupNameByAbPath", &HotfixComponent::GetBundleGroupNameByAbPath)
      .Params({"abPath"})
      .Method("CheckHotfix",
              [](HotfixComponent& self, engine::lua::Function callback) {
                self.CheckHotfix([callback](std::shared_ptr<HotfixResultData> result) {
                  // The answer comes a frame or more after the request, when the script function
                  // may no longer be valid.
                  if (callback.IsValid()) callback.Call(result);
                });
              })
      .Params({"onDone"});
}

}  // namespace kestrin::runtime
