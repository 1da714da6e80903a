#include "engine/assets/asset_builder.h"

#include <stdexcept>

#include "engine/assets/bundle_assets.h"
#include "engine/assets/bundle_manifest.h"
#include "engine/assets/object_tree.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"

namespace kestrin::engine {
namespace {

bool IsDocumentKind(AssetKind kind) {
  return kind == AssetKind::Template || kind == AssetKind::Data || kind == AssetKind::Scene;
}

ReadContext MakeContext(Engine& engine, const std::string& shownName) {
  ReadContext context(shownName);
  context.resources = [&engine](std::string_view path, const TypeInfo& type) {
    return engine.resources().Load(path, type);
  };
  return context;
}

}  // namespace

nlohmann::json ParseAssetDocument(AssetKind kind, std::string_view bytes, const std::string& shownName) {
  ReadContext context(shownName);
  nlohmann::json document = ParseJson(bytes, shownName);
  if (!document.is_object()) context.Fail("expected a JSON object");
  switch (kind) {
    case AssetKind::Template:
      if (!document.contains("template")) context.Fail("a template needs a \"template\" object");
      break;
    case AssetKind::Data:
      if (!document.contains("type") || !document.at("type").is_string()) context.Fail("a data asset needs a \"type\"");
      break;
    case AssetKind::Scene:
      if (!document.contains("objects") || !document.at("objects").is_array())
        context.Fail("a scene needs an \"objects\" array");
      for (auto& [key, value] : document.items())
        if (key != "objects") context.Fail("unknown member \"" + key + "\" of a scene");
      break;
    default:
      throw std::logic_error("not a JSON asset kind");
  }
  return document;
}

PreparedAsset PrepareAsset(const BundleAssetEntry& entry, std::string bytes, const std::string& shownName) {
  PreparedAsset prepared{entry, {}, {}};
  if (IsDocumentKind(entry.kind))
    prepared.document = ParseAssetDocument(entry.kind, bytes, shownName);
  else
    prepared.bytes = std::move(bytes);
  return prepared;
}

std::unique_ptr<Object> BuildAsset(Engine& engine, PreparedAsset&& prepared, const std::string& shownName) {
  const BundleAssetEntry& entry = prepared.entry;
  switch (entry.kind) {
    case AssetKind::Text:
      return std::make_unique<TextAsset>(entry.name, std::move(prepared.bytes));
    case AssetKind::Template: {
      ReadContext context = MakeContext(engine, shownName);
      ReadContext::Scope scope(context, "template");
      ObjectTreeReader reader(engine.world(), context);
      std::unique_ptr<GameObject> root = reader.ReadDetached(prepared.document.at("template"));
      context.RunDeferred();
      // A template is named after its asset, whatever its root object is called.
      root->SetName(entry.name);
      return root;
    }
    case AssetKind::Data: {
      ReadContext context = MakeContext(engine, shownName);
      std::unique_ptr<DataAsset> asset = ReadDataAsset(prepared.document, context);
      asset->SetName(entry.name);
      return asset;
    }
    case AssetKind::Texture:
      return std::make_unique<Texture2D>(entry.name, entry.width, entry.height);
    case AssetKind::Audio:
      return std::make_unique<AudioClip>(entry.name, entry.channels, entry.frequency, entry.samples);
    case AssetKind::Font:
      return std::make_unique<Font>(entry.name);
    case AssetKind::Manifest:
      return std::make_unique<AssetBundleManifest>(ReadBundleManifest(prepared.bytes, shownName));
    case AssetKind::Scene:
      break;
  }
  throw DataError(shownName + ": a scene is loaded as a scene, not as an asset");
}

Scene& BuildScene(Engine& engine, const PreparedAsset& prepared, const std::string& shownName) {
  if (prepared.entry.kind != AssetKind::Scene) throw DataError(shownName + ": not a scene");
  World& world = engine.world();
  Scene& scene = world.CreateScene(prepared.entry.name);
  try {
    ReadContext context = MakeContext(engine, shownName);
    ObjectTreeReader(world, context).ReadSceneObjects(prepared.document.at("objects"), scene);
  } catch (...) {
    world.UnloadScene(scene);
    throw;
  }
  return scene;
}

}  // namespace kestrin::engine
