#pragma once
// The index of a bundle: the JSON entry "index.json" that every bundle archive starts with.
//
//   { "name": "ui.bundle",
//     "dependencies": [ "common.bundle" ],
//     "assets": [
//       { "name": "Main", "type": "template", "entry": "assets/Main.prefab" },
//       { "name": "icon", "type": "texture", "entry": "assets/icon.png", "width": 64, "height": 32 },
//       { "name": "click", "type": "audio", "entry": "assets/click.wav",
//         "channels": 1, "frequency": 44100, "samples": 22050 } ] }
//
// "dependencies" are the bundles that must be open before this one's assets are used.
// Asset names are unique within a bundle; "entry" names the archive member holding the
// asset's bytes. Asset types and what the entry holds:
//   text      any bytes (a text asset)
//   template  { "template": object }                  (object_tree.h)
//   data      { "type": "...", "fields": { ... } }    (a data asset, object_tree.h)
//   scene     { "objects": [ object, ... ] }          (loaded additively by name)
//   texture   the image file; the record keeps "width" and "height"
//   audio     the sound file; the record keeps "channels", "frequency" and "samples"
//   font      the font file
//   manifest  the manifest of all bundles (bundle_manifest.h)
// Every member is required except "dependencies"; unknown members are refused.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin::engine {

enum class AssetKind { Text, Template, Data, Scene, Texture, Audio, Font, Manifest };

// "text", "template", ...
const char* AssetKindName(AssetKind kind);
std::optional<AssetKind> AssetKindFromName(std::string_view name);

struct BundleAssetEntry {
  std::string name;
  AssetKind kind = AssetKind::Text;
  std::string entry;
  // texture
  int width = 0, height = 0;
  // audio
  int channels = 0, frequency = 0;
  uint64_t samples = 0;

  friend bool operator==(const BundleAssetEntry&, const BundleAssetEntry&) = default;
};

struct BundleIndex {
  std::string name;
  std::vector<std::string> dependencies;
  std::vector<BundleAssetEntry> assets;

  // The asset named `name`, or null.
  const BundleAssetEntry* Find(std::string_view name) const;
  friend bool operator==(const BundleIndex&, const BundleIndex&) = default;
};

inline constexpr const char* kBundleIndexEntry = "index.json";

// Throws DataError "<shownName>: <place>: <reason>" for a document it does not accept.
BundleIndex ReadBundleIndex(std::string_view bytes, const std::string& shownName);
// Members in the order shown above; equal indexes give equal text.
std::string WriteBundleIndex(const BundleIndex& index);

}  // namespace kestrin::engine
