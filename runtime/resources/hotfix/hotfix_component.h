#pragma once
// The hot-update component (Root.Hotfix): the local bundle configurations, the resource
// update and the on-demand bundle groups.

#include <memory>
#include <string>

#include "engine/core/task.h"
#include "runtime/core/components/kestrin_component.h"
#include "runtime/resources/hotfix/bundle_group_manager.h"
#include "runtime/resources/hotfix/hotfix_manager.h"

namespace kestrin::runtime {

class HotfixComponent : public KestrinComponent {
  KESTRIN_OBJECT(HotfixComponent, KestrinComponent)

 public:
  static constexpr const char* UIHotfixABPath = "Assets/Framework/Prefabs";
  static constexpr const char* UIHotfixAssetName = "UIHotfix";
  static constexpr const char* UIAppDownloadABPath = "Assets/Framework/Prefabs";
  static constexpr const char* UIAppDownloadAssetName = "UIAppDownload";

  HotfixComponent();
  ~HotfixComponent() override;

  HotfixManager& GetHotfixManager() { return *hotfixManager_; }
  BundleGroupManager& GroupManager() { return *groupManager_; }
  // The local bundle configuration; null before it is ready.
  const AssetBundleConfig* BundleConfig() const { return hotfixManager_->GetLocalBundleConfig(); }
  // Replaced by tests to drive the second boot stage.
  void SetHotfixManager(std::unique_ptr<HotfixManager> manager);
  void SetGroupManager(std::unique_ptr<BundleGroupManager> manager);

  // "<app version>.<resource version>" of the local bundle configuration ("0.0.0.0"
  // before it is merged).
  std::string Version() const { return hotfixManager_->Version(); }
  std::string AppVersion() const { return hotfixManager_->AppVersion(); }
  int ResVersion() const { return hotfixManager_->ResVersion(); }
  int RemoteResVersion() const { return hotfixManager_->RemoteResVersion(); }
  void SetRemoteResVersion(int version) { hotfixManager_->SetRemoteResVersion(version); }

  // Seconds the server's version file may take.
  int CheckServerVersionListFileTimeout() const { return m_CheckServerVersionListFileTimeout; }
  int DownloadFileFromServerTimeout() const { return m_DownloadFileFromServerTimeout; }

  // Opens the store page of the application with the system's address opener.
  void GoToAppDownload();
  void RequestRemoteAbConfig() { hotfixManager_->RequestRemoteAbConfig(); }
  void CheckHotfix(HotfixManager::CheckCallback callback) { hotfixManager_->CheckHotfix(std::move(callback)); }
  std::string GetBundleGroupName(const std::string& name) const { return hotfixManager_->GetBundleGroupName(name); }
  std::string GetBundleGroupNameByAbPath(const std::string& path) const {
    return hotfixManager_->GetBundleGroupNameByAbPath(path);
  }

  static void BindLua(engine::lua::State& lua);

  int m_CheckServerVersionListFileTimeout = 5;
  int m_DownloadFileFromServerTimeout = 5;

 protected:
  void OnCreate() override;

 private:
  std::unique_ptr<HotfixManager> hotfixManager_;
  std::unique_ptr<BundleGroupManager> groupManager_;
};

}  // namespace kestrin::runtime
