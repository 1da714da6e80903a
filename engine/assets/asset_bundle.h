#pragma once
// An open bundle: a zip archive of named assets with its index (bundle_index.h). Assets
// are built on first load and kept, one object per asset, until the bundle is closed;
// closing destroys them all. Instances made from its templates are copies and stay.
// Bundles are opened through Bundles (bundles.h). Main thread only.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/bundle_index.h"
#include "engine/assets/bundle_requests.h"
#include "engine/core/object.h"

namespace kestrin::engine {

class Engine;
class ZipReader;
struct PreparedAsset;

class AssetBundle final : public Object {
  KESTRIN_OBJECT(AssetBundle, Object)

 public:
  ~AssetBundle() override;

  // The bundle's name, from its index.
  const std::string& name() const { return index_.name; }
  // The file it was opened from, as shown in messages.
  const std::string& file() const { return file_; }
  // The bundles that must be open before this one's assets are used.
  const std::vector<std::string>& dependencies() const { return index_.dependencies; }
  const BundleIndex& index() const { return index_; }
  // Whether the bundle holds an asset or a scene of that name.
  bool Contains(std::string_view assetName) const { return index_.Find(assetName) != nullptr; }
  std::vector<std::string> GetAllAssetNames() const;
  std::vector<std::string> GetAllScenePaths() const;

  // The asset of that name whose object is of `type` (Engine.Object: whatever it is; a
  // texture also answers as a Sprite): the same object on every call while the bundle is
  // open. Null when there is no such asset of that type (scenes are no assets); null with
  // an error log naming the bundle, the asset and the reason when the asset is damaged.
  // The pointer is valid while the bundle is open: keep a Ref beyond the call.
  Object* LoadAsset(std::string_view assetName, const TypeInfo& type = Object::StaticType());
  template <class T>
  T* LoadAsset(std::string_view assetName) {
    return static_cast<T*>(LoadAsset(assetName, T::StaticType()));
  }
  // The same, completed at a later frame step (bundle_requests.h). Always a request.
  std::shared_ptr<AssetRequest> LoadAssetAsync(std::string_view assetName, const TypeInfo& type = Object::StaticType());
  // Every asset whose object is of `type`, in index order; damaged ones are logged and
  // left out.
  std::vector<Object*> LoadAllAssets(const TypeInfo& type = Object::StaticType());
  // Destroys the object loaded for the asset (and its sprite), so that a caller that took
  // what it needed does not keep it in memory: handles to it read as absent, and a later
  // load builds it again from the archive. Nothing for an asset that is not loaded.
  void UnloadAsset(std::string_view assetName);

  // Gives back one hold (bundles.h). The last one closes the bundle and destroys every
  // asset loaded from it: every handle to them and to the bundle reads as absent
  // afterwards, and pending asset requests answer null.
  void Unload();
  // Holds taken by opens and Bundles::Hold and not given back yet.
  int holds() const { return holds_; }

 private:
  friend class Bundles;
  friend class AssetRequest;
  AssetBundle(Engine& engine, Bundles& bundles, std::string file, std::shared_ptr<ZipReader> reader, BundleIndex index);

  std::string Shown(const BundleAssetEntry& entry) const;
  // The cached object of the entry, or null.
  Object* Cached(const BundleAssetEntry& entry) const;
  // Builds and caches the entry's object from prepared bytes; null (logged) on failure.
  Object* Adopt(PreparedAsset&& prepared);
  // The object of the entry for `type`, from the cached main object.
  Object* Select(const BundleAssetEntry& entry, Object* main, const TypeInfo& type);

  Engine& engine_;
  Bundles& bundles_;
  std::string file_;
  std::shared_ptr<ZipReader> reader_;  // shared with workers still reading
  BundleIndex index_;
  std::map<std::string, std::unique_ptr<Object>, std::less<>> loaded_;
  std::map<std::string, std::unique_ptr<Object>, std::less<>> sprites_;
  int holds_ = 1;
};

}  // namespace kestrin::engine
