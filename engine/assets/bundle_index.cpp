/*
 * Converts a bundle's index between JSON text and BundleIndex. Reading is strict: ReadBundleIndex
 * checks the document and hands each asset to ReadEntry, whose small helpers fetch a member, check
 * it and report through one shared ReadContext. That context carries the place of the current
 * value, which Scope objects extend for as long as they live. Writing emits the members that
 * reading accepts, so the two sides must change together.
 */
#include "engine/assets/bundle_index.h"

#include <array>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "engine/core/type_builder.h"

namespace kestrin::engine {
namespace {

// Serves both directions of the name lookup. A new kind needs a row here and a larger array size;
// without a row AssetKindName would write it as "text".
constexpr std::array<std::pair<AssetKind, const char*>, 8> kKindNames{{
    {AssetKind::Text, "text"},
    {AssetKind::Template, "template"},
    {AssetKind::Data, "data"},
    {AssetKind::Scene, "scene"},
    {AssetKind::Texture, "texture"},
    {AssetKind::Audio, "audio"},
    {AssetKind::Font, "font"},
    {AssetKind::Manifest, "manifest"},
}};

using Json = nlohmann::ordered_json;

// Relies on Fail leaving by an exception, as the other checks here do: the code after a Fail
// assumes the condition holds.
const Json& Required(const Json& node, const char* key, ReadContext& context) {
  if (!node.contains(key)) context.Fail(std::string("missing \"") + key + "\"");
  return node.at(key);
}

std::string ReadString(const Json& node, const char* key, ReadContext& context) {
  const Json& value = Required(node, key, context);
  // Opened after the lookup, so a missing member is reported at its parent and a bad value at the
  // member itself.
  ReadContext::Scope scope(context, key);
  if (!value.is_string() || value.get_ref<const std::string&>().empty()) context.Fail("expected a non-empty string");
  return value.get<std::string>();
}

uint64_t ReadCount(const Json& node, const char* key, uint64_t max, ReadContext& context) {
  const Json& value = Required(node, key, context);
  ReadContext::Scope scope(context, key);
  // Negative numbers and fractions such as 64.0 are not unsigned in the parsed document and are
  // refused; 0 passes. With an int maximum, 2147483647 passes and 2147483648 does not, which makes
  // the callers' casts to int lossless.
  if (!value.is_number_unsigned() || value.get<uint64_t>() > max) context.Fail("expected a whole number in range");
  return value.get<uint64_t>();
}

void RefuseUnknown(const Json& node, std::initializer_list<const char*> known, ReadContext& context) {
  for (auto& [key, value] : node.items()) {
    bool found = false;
    for (const char* k : known) found = found || key == k;
    if (!found) {
      ReadContext::Scope scope(context, key);
      context.Fail("unknown member");
    }
  }
}

BundleAssetEntry ReadEntry(const Json& node, ReadContext& context) {
  if (!node.is_object()) context.Fail("expected an object");
  BundleAssetEntry entry;
  entry.name = ReadString(node, "name", context);
  std::string type = ReadString(node, "type", context);
  std::optional<AssetKind> kind = AssetKindFromName(type);
  if (!kind) {
    ReadContext::Scope scope(context, "type");
    context.Fail("unknown asset type '" + type + "'");
  }
  entry.kind = *kind;
  entry.entry = ReadString(node, "entry", context);
  if (entry.entry == kBundleIndexEntry) {
    ReadContext::Scope scope(context, "entry");
    context.Fail("the index is not an asset");
  }
  constexpr uint64_t kIntMax = std::numeric_limits<int>::max();
  // Each kind has its own list of allowed members, so a "width" on a text asset is refused.
  // Required members are read first: a texture lacking "height" and carrying a stray member is
  // reported for the missing "height".
  switch (entry.kind) {
    case AssetKind::Texture:
      entry.width = static_cast<int>(ReadCount(node, "width", kIntMax, context));
      entry.height = static_cast<int>(ReadCount(node, "height", kIntMax, context));
      RefuseUnknown(node, {"name", "type", "entry", "width", "height"}, context);
      break;
    case AssetKind::Audio:
      entry.channels = static_cast<int>(ReadCount(node, "channels", kIntMax, context));
      entry.frequency = static_cast<int>(ReadCount(node, "frequency", kIntMax, context));
      entry.samples = ReadCount(node, "samples", std::numeric_limits<uint64_t>::max(), context);
      RefuseUnknown(node, {"name", "type", "entry", "channels", "frequency", "samples"}, context);
      break;
    default:
      RefuseUnknown(node, {"name", "type", "entry"}, context);
  }
  return entry;
}

}  // namespace

const char* AssetKindName(AssetKind kind) {
  for (const auto& [k, name] : kKindNames)
    if (k == kind) return name;
  return "text";
}

std::optional<AssetKind> AssetKindFromName(std::string_view name) {
  for (const auto& [kind, n] : kKindNames)
    if (name == n) return kind;
  return std::nullopt;
}

// Compares names exactly, one after another. The pointer leads into `assets` and is good only
// until that vector changes or the index goes away.
const BundleAssetEntry* BundleIndex::Find(std::string_view assetName) const {
  for (const BundleAssetEntry& entry : assets)
    if (entry.name == assetName) return &entry;
  return nullptr;
}

BundleIndex ReadBundleIndex(std::string_view bytes, const std::string& shownName) {
  ReadContext context(shownName);
  // The last argument turns parse exceptions off: bad text comes back as a discarded value and is
  // reported as a DataError, the one exception type BundleFileCache::Read catches.
  Json document = Json::parse(bytes, nullptr, false);
  if (document.is_discarded()) context.Fail("not a JSON document");
  if (!document.is_object()) context.Fail("expected a JSON object");
  RefuseUnknown(document, {"name", "dependencies", "assets"}, context);

  BundleIndex index;
  index.name = ReadString(document, "name", context);
  if (document.contains("dependencies")) {
    ReadContext::Scope scope(context, "dependencies");
    const Json& list = document.at("dependencies");
    if (!list.is_array()) context.Fail("expected an array");
    for (size_t i = 0; i < list.size(); ++i) {
      ReadContext::Scope item(context, "[" + std::to_string(i) + "]");
      if (!list[i].is_string() || list[i].get_ref<const std::string&>().empty())
        context.Fail("expected a non-empty string");
      index.dependencies.push_back(list[i].get<std::string>());
    }
  }
  const Json& assets = Required(document, "assets", context);
  ReadContext::Scope scope(context, "assets");
  if (!assets.is_array()) context.Fail("expected an array");
  std::set<std::string> names;
  for (size_t i = 0; i < assets.size(); ++i) {
    ReadContext::Scope item(context, "[" + std::to_string(i) + "]");
    BundleAssetEntry entry = ReadEntry(assets[i], context);
    // Find would never reach a second asset of the same name. Only names are compared: two assets
    // may share one archive entry.
    if (!names.insert(entry.name).second) context.Fail("a second asset named '" + entry.name + "'");
    index.assets.push_back(std::move(entry));
  }
  return index;
}

std::string WriteBundleIndex(const BundleIndex& index) {
  Json document = Json::object();
  document["name"] = index.name;
  // Left out when empty; reading treats a missing member as an empty list, so the index survives
  // the round trip.
  if (!index.dependencies.empty()) document["dependencies"] = index.dependencies;
  Json assets = Json::array();
  for (const BundleAssetEntry& entry : index.assets) {
    Json node = Json::object();
    node["name"] = entry.name;
    node["type"] = AssetKindName(entry.kind);
    node["entry"] = entry.entry;
    // Mirrors the switch in ReadEntry: sizes written for another kind would be refused as unknown
    // members on reading.
    if (entry.kind == AssetKind::Texture) {
      node["width"] = entry.width;
      node["height"] = entry.height;
    } else if (entry.kind == AssetKind::Audio) {
      node["channels"] = entry.channels;
      node["frequency"] = entry.frequency;
      node["samples"] = entry.samples;
    }
    assets.push_back(std::move(node));
  }
  document["assets"] = std::move(assets);
  return document.dump(2) + "\n";
}

}  // namespace kestrin::engine
