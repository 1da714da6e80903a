#pragma once
// The open bundles of one engine, and the scenes loaded from them. A bundle is opened at
// most once at a time: opening a second bundle of the same name fails, as does a file
// that is missing, not a zip archive, or holds no valid index. Main thread only; the
// asynchronous forms are described in bundle_requests.h.
//
// Bundle paths: "<application data path>!assets/<rest>" (the engine reads bundles inside
// the installed package through this form) names "<built-in folder>/<rest>"; every other
// path is an ordinary file path.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/bundle_requests.h"

namespace kestrin::engine {

class BundleFileCache;
class Engine;
class Scene;
namespace detail {
struct Opened;
}  // namespace detail

class Bundles {
 public:
  explicit Bundles(Engine& engine);
  // Closes every bundle.
  ~Bundles();
  Bundles(const Bundles&) = delete;
  Bundles& operator=(const Bundles&) = delete;

  // The file a bundle path names.
  std::filesystem::path ResolveFile(std::string_view path) const;

  // Opens the bundle at `path`. Null, with an error log naming the file and the reason,
  // when it cannot be opened.
  AssetBundle* LoadFromFile(std::string_view path);
  // The same, completed at a later frame step. Null only for an empty path; a failed open
  // is a request whose bundle is null.
  std::shared_ptr<BundleRequest> LoadFromFileAsync(std::string_view path);

  // The open bundle of that name, or null.
  AssetBundle* Find(std::string_view name) const;
  // Open bundles, in opening order.
  std::vector<AssetBundle*> GetAllLoadedAssetBundles() const;
  // Closes every bundle with its assets.
  void UnloadAllAssetBundles();

  // Builds the scene of that name from the first open bundle holding it and activates it
  // at once, beside the scenes already loaded. Null, with an error log, when no open
  // bundle holds the scene or it is damaged.
  Scene* LoadScene(std::string_view sceneName);
  // The same, active from the start of a later frame; the request is done after that.
  // Null, with an error log, when no open bundle holds the scene; a damaged scene is a
  // request whose scene is null.
  std::shared_ptr<SceneRequest> LoadSceneAsync(std::string_view sceneName);
  // Unloads the first loaded scene of that name that came from a bundle, at the next
  // continuation phase, destroying its objects. Null, with an error log, when there is
  // none.
  std::shared_ptr<SceneRequest> UnloadSceneAsync(std::string_view sceneName);

 private:
  friend class AssetBundle;
  friend class BundleRequest;
  AssetBundle* Adopt(detail::Opened opened);
  void Close(AssetBundle& bundle);
  AssetBundle* FindScene(std::string_view sceneName, const BundleAssetEntry** entry) const;
  Scene* FinishSceneLoad(const std::string& shown, PreparedAsset&& prepared);

  Engine& engine_;
  std::shared_ptr<BundleFileCache> files_;  // shared with workers still opening
  std::vector<std::unique_ptr<AssetBundle>> open_;
  std::vector<std::string> loadedScenes_;  // names of scenes built from bundles
};

}  // namespace kestrin::engine
