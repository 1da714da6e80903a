#pragma once
// The manifest of a set of bundles: every bundle and all of its dependencies, direct and
// indirect. It is the one asset of the manifest bundle, named "AssetBundleManifest":
//
//   { "bundles": [ { "name": "a.bundle", "dependencies": [ "b.bundle", "c.bundle" ] },
//                  { "name": "b.bundle", "dependencies": [ "c.bundle" ] },
//                  { "name": "c.bundle", "dependencies": [] } ] }
//
// Bundle names are unique and every dependency is a listed bundle. The lists are kept as
// written, cycles included: what a cycle means is the loader's decision.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/data_asset.h"

namespace kestrin::engine {

struct BundleManifestEntry {
  std::string name;
  std::vector<std::string> dependencies;
  friend bool operator==(const BundleManifestEntry&, const BundleManifestEntry&) = default;
};

class AssetBundleManifest final : public DataAsset {
  KESTRIN_OBJECT(AssetBundleManifest, DataAsset)

 public:
  static constexpr const char* kAssetName = "AssetBundleManifest";

  explicit AssetBundleManifest(std::vector<BundleManifestEntry> bundles);

  // Every bundle, in manifest order.
  std::vector<std::string> GetAllAssetBundles() const;
  // All dependencies of `bundle`, in manifest order; empty for an unknown bundle.
  std::vector<std::string> GetAllDependencies(std::string_view bundle) const;
  const std::vector<BundleManifestEntry>& entries() const { return bundles_; }

 private:
  std::vector<BundleManifestEntry> bundles_;
};

// Throws DataError "<shownName>: <place>: <reason>" for a document it does not accept.
std::vector<BundleManifestEntry> ReadBundleManifest(std::string_view bytes, const std::string& shownName);
std::string WriteBundleManifest(const std::vector<BundleManifestEntry>& bundles);

}  // namespace kestrin::engine
