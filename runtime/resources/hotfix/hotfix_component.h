#pragma once
// The hot-update component: the local bundle configurations, the resource update and the
// on-demand bundle groups.

#include <memory>
#include <string>

#include "engine/core/task.h"
#include "runtime/core/components/kestrin_component.h"

namespace kestrin::runtime {

class AssetBundleConfig;

// The resource hot update.
class HotfixManager {
 public:
  virtual ~HotfixManager() = default;
  // Merges the saved and the built-in bundle configurations; completes on the main thread.
  virtual engine::Task<> ReadyLoadAbConfigs();
  // The local bundle configuration in force; null until ReadyLoadAbConfigs made it.
  virtual const AssetBundleConfig* GetLocalBundleConfig() const { return nullptr; }
};

// The on-demand bundle groups.
class BundleGroupManager {
 public:
  virtual ~BundleGroupManager() = default;
  virtual void Init() {}
  // Whether the group of the bundle (a bundle name) is on the device.
  virtual bool IsLoadedBundle(const std::string& /*bundleName*/) const { return true; }
  // Whether every bundle of the group named `groupKey` is on the device.
  virtual bool Check(const std::string& /*groupKey*/) const { return true; }
};

class HotfixComponent : public KestrinComponent {
  KESTRIN_OBJECT(HotfixComponent, KestrinComponent)

 public:
  HotfixComponent();
  ~HotfixComponent() override;

  HotfixManager& GetHotfixManager() { return *hotfixManager_; }
  BundleGroupManager& GroupManager() { return *groupManager_; }
  // The local bundle configuration; null before it is ready.
  const AssetBundleConfig* BundleConfig() const { return hotfixManager_->GetLocalBundleConfig(); }
  // Replaced by tests to drive the second boot stage.
  void SetHotfixManager(std::unique_ptr<HotfixManager> manager) { hotfixManager_ = std::move(manager); }
  void SetGroupManager(std::unique_ptr<BundleGroupManager> manager) { groupManager_ = std::move(manager); }

  // "<app version>.<resource version>" of the local bundle configuration.
  std::string Version() const { return AppVersion() + "." + std::to_string(ResVersion()); }
  std::string AppVersion() const { return appVersion_; }
  int ResVersion() const { return resVersion_; }

  static void BindLua(engine::lua::State& lua);

 protected:
  std::string appVersion_ = "1.0.0";
  int resVersion_ = 0;

 private:
  std::unique_ptr<HotfixManager> hotfixManager_;
  std::unique_ptr<BundleGroupManager> groupManager_;
};

}  // namespace kestrin::runtime
