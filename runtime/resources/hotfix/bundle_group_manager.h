#pragma once
// The on-demand bundle groups: which groups of the local bundle configuration are on the
// device. The resource hot update rebuilds it after each switch of configurations.

#include <string>

namespace kestrin::runtime {

class BundleGroupManager {
 public:
  virtual ~BundleGroupManager() = default;
  // Rebuilds the group state from the local bundle configuration.
  virtual void Init() {}
  // Whether the group of the bundle (a bundle name) is on the device.
  virtual bool IsLoadedBundle(const std::string& /*bundleName*/) const { return true; }
  // Whether every bundle of the group named `groupKey` is on the device.
  virtual bool Check(const std::string& /*groupKey*/) const { return true; }
};

}  // namespace kestrin::runtime
