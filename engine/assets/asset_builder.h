#pragma once
// Turns the bytes of a bundle asset into engine objects, in two steps: preparing parses
// the bytes and may run on any thread; building makes the objects, on the main thread.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/assets/bundle_index.h"

namespace kestrin::engine {

class Engine;
class Object;
class Scene;

struct PreparedAsset {
  BundleAssetEntry entry;
  std::string bytes;        // text, media and font kinds
  nlohmann::json document;  // template, data, scene and manifest kinds
};

// The JSON document of a template, data, scene or manifest asset, checked for its shape
// (bundle_index.h). Any thread. DataError "<shownName>: <reason>".
nlohmann::json ParseAssetDocument(AssetKind kind, std::string_view bytes, const std::string& shownName);

// Any thread. DataError "<shownName>: <reason>" for a JSON kind that does not parse.
PreparedAsset PrepareAsset(const BundleAssetEntry& entry, std::string bytes, const std::string& shownName);

// Main thread. The object of any kind but a scene: a TextAsset, a template root (a
// GameObject of no scene), the data asset of the document's type, a Texture2D, an
// AudioClip, a Font or the AssetBundleManifest. Throws DataError naming the place.
std::unique_ptr<Object> BuildAsset(Engine& engine, PreparedAsset&& prepared, const std::string& shownName);

// Main thread. A new scene named after the asset with the document's objects, built but
// not activated. Throws DataError naming the place; a failed build leaves no scene.
Scene& BuildScene(Engine& engine, const PreparedAsset& prepared, const std::string& shownName);

}  // namespace kestrin::engine
