#pragma once
// The scene bookkeeping lists that the scripts fill and read: each entry is a list whose
// element 0 is a bundle path and element 1 an asset name (the unloading list compares
// element 0 only, as an asset name). The framework never adds entries.

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/lua/fwd.h"

namespace kestrin::runtime {

class AssetComponent;

class SceneManager {
 public:
  using Entry = std::vector<std::string>;
  using List = std::vector<Entry>;

  SceneManager();

  List PreLoadSceneAssetNames;
  List LoadingSceneAssetNames;
  List LoadedSceneAssetNames;
  List UnloadingSceneAssetNames;

  // Removes the first matching entry of `list` (one of the four); answers whether one
  // went. Throws KestrinException for a null list, an empty bundle path (not for the
  // unloading list) or an empty asset name.
  bool RemoveSceneEntry(List* list, const std::string& abPath, const std::string& assetName);

 private:
  engine::Ref<AssetComponent> asset_;
};

}  // namespace kestrin::runtime
