/*
 * Keeps the download bookkeeping of one bundle group and answers for a request that spans several
 * groups: a group's missing bundles are listed once, and the request counts as loaded when its
 * groups are.
 */
#include "runtime/resources/hotfix/bundle_group_entity.h"

#include <algorithm>

#include "engine/core/log.h"

namespace kestrin::runtime {

BundleGroupEntity::BundleGroupEntity() {
  // Shared by every entity of the run and never reset, so the queue's order is total.
  static int counter = 0;
  index = counter++;
}

void BundleGroupEntity::InitDownloadBundles(const std::function<bool(const std::string&)>& isPresent) {
  // The list is built once; without this test a second call would append the same bundles again.
  if (state != BundleGroupState::None) return;
  for (const auto* list : {&bundles, &refOtherGroupBundles})
    for (const BundleInfo& bundle : *list)
      if (!isPresent(bundle.name)) loadBundles.push_back(bundle);
  state = loadBundles.empty() ? BundleGroupState::Loaded : BundleGroupState::NotLoad;
}

void BundleGroupsData::InvokeCallback(bool ok) {
  // Moved out before the call, so a callback that comes back here finds nothing left to run.
  std::function<void(bool)> callback = std::move(callInfo.callback);
  callInfo.callback = nullptr;
  if (!callback) return;
  try {
    callback(ok);
  } catch (const std::exception& e) {
    engine::EngineLog::Error(std::string("[BundleGroup]callback error: ") + e.what());
  }
}

bool BundleGroupsData::IsLoaded() const {
  return std::all_of(groups.begin(), groups.end(),
                     [](const auto& group) { return group->state == BundleGroupState::Loaded; });
}

bool BundleGroupsData::Holds(const BundleGroupEntity& group) const {
  return std::any_of(groups.begin(), groups.end(), [&](const auto& held) { return held.get() == &group; });
}

}  // namespace kestrin::runtime
