/*
 * Finds the asset component at construction, logging a fatal error when there is none, and removes
 * entries from the scene lists that scripts fill.
 */
#include "runtime/presentation/scene/scene_manager.h"

#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/kestrin_exception.h"
#include "runtime/core/log/log.h"
#include "runtime/resources/assets/asset_component.h"

namespace kestrin::runtime {

SceneManager::SceneManager() {
  asset_ = KestrinComponentsGroup::Find<AssetComponent>();
  if (!asset_) Log::Fatal("Asset component 无效。");
}

bool SceneManager::RemoveSceneEntry(List* list, const std::string& abPath, const std::string& assetName) {
  if (!list) throw KestrinException("Scene list 无效。");
  // The list is recognised by its address, so a copy of the unloading list would be matched by
  // path and name instead.
  bool unloading = list == &UnloadingSceneAssetNames;
  if (!unloading && abPath.empty()) throw KestrinException("Scene abPath 无效。");
  if (assetName.empty()) throw KestrinException("Scene assetName 无效。");
  for (auto it = list->begin(); it != list->end(); ++it) {
    const Entry& entry = *it;
    // Size is tested before indexing, so short or empty entries are skipped.
    bool match = unloading ? !entry.empty() && entry[0] == assetName
                           : entry.size() > 1 && !entry[0].empty() && !entry[1].empty() && entry[0] == abPath &&
                                 entry[1] == assetName;
    if (!match) continue;
    list->erase(it);
    return true;
  }
  return false;
}

}  // namespace kestrin::runtime
