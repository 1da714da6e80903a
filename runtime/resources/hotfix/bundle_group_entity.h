#pragma once
// The records of the on-demand bundle groups: one group with its download bookkeeping,
// and one scripts' request over several groups.

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/resources/bundles/asset_bundle_config.h"

namespace kestrin::runtime {

enum class BundleGroupState : uint8_t { None = 0, Loaded = 1, NotLoad = 2 };
enum class DownloadFailRetryType : uint8_t { Auto = 1, PopupUI = 2, PopupUIWithCancel = 3 };

class BundleGroupEntity {
 public:
  using BundleInfo = AssetBundleConfig::BundleInfo;

  // Takes the next creation number of the run.
  BundleGroupEntity();

  // Only in state None: every bundle of `bundles`, then of `refOtherGroupBundles`, that
  // `isPresent` denies goes to `loadBundles`; Loaded when none does, else NotLoad.
  void InitDownloadBundles(const std::function<bool(const std::string&)>& isPresent);

  int index = 0;  // creation order; the queue's last tie-break
  std::string groupName;
  BundleGroupState state = BundleGroupState::None;
  int priority = INT_MAX;  // only ever lowered
  bool quiet = false;
  int refCount = 0;  // open requests that hold the group
  bool isCustom = false;
  std::vector<BundleInfo> bundles;
  std::vector<BundleInfo> refOtherGroupBundles;
  std::vector<BundleInfo> loadBundles;
  std::vector<BundleInfo> loadedBundles;
  size_t loadIndex = 0;  // next bundle of loadBundles; kept across pre-emption
  uint64_t currentBundleLoadSize = 0;
};

struct BundleGroupCallInfo {
  std::string sid;  // the scripts' own tag; never read here
  DownloadFailRetryType retryType = DownloadFailRetryType::Auto;
  std::function<void(bool)> callback;
};

class BundleGroupsData {
 public:
  // Calls the callback at most once; an exception is logged.
  void InvokeCallback(bool ok);
  // Whether every group of the request is Loaded.
  bool IsLoaded() const;
  bool Holds(const BundleGroupEntity& group) const;

  int64_t sid = 0;
  std::vector<std::shared_ptr<BundleGroupEntity>> groups;
  BundleGroupCallInfo callInfo;
};

}  // namespace kestrin::runtime
