/*
 * Holds the list of all bundles with their dependencies and converts it to and from JSON.
 * ReadBundleManifest accepts a document only when bundle names are unique and each dependency is
 * itself listed, so a manifest built from its result can be queried without meeting an unlisted
 * name. The queries scan the list in document order and return copies.
 */
#include "engine/assets/bundle_manifest.h"

#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/type_builder.h"

namespace kestrin::engine {
namespace {

using Json = nlohmann::ordered_json;

std::string ReadName(const Json& value, ReadContext& context) {
  if (!value.is_string() || value.get_ref<const std::string&>().empty()) context.Fail("expected a non-empty string");
  return value.get<std::string>();
}

}  // namespace

const TypeInfo& AssetBundleManifest::StaticType() {
  static const TypeInfo type = TypeInfo::Make<AssetBundleManifest>("Engine.AssetBundleManifest");
  return type;
}

AssetBundleManifest::AssetBundleManifest(std::vector<BundleManifestEntry> bundles) : bundles_(std::move(bundles)) {
  SetName(kAssetName);
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
  std::vector<std::string> names;
  names.reserve(bundles_.size());
  for (const auto& entry : bundles_) names.push_back(entry.name);
  return names;
}

// Returns the list stored for that bundle without following it further: if a lists b and b lists
// c, c appears only when a's own list names it. An unknown bundle gives an empty list, just like
// one without dependencies.
std::vector<std::string> AssetBundleManifest::GetAllDependencies(std::string_view bundle) const {
  for (const auto& entry : bundles_)
    if (entry.name == bundle) return entry.dependencies;
  return {};
}

std::vector<BundleManifestEntry> ReadBundleManifest(std::string_view bytes, const std::string& shownName) {
  ReadContext context(shownName);
  Json document = Json::parse(bytes, nullptr, false);
  if (document.is_discarded()) context.Fail("not a JSON document");
  if (!document.is_object()) context.Fail("expected a JSON object");
  for (auto& [key, value] : document.items())
    if (key != "bundles") {
      ReadContext::Scope scope(context, key);
      context.Fail("unknown member");
    }
  if (!document.contains("bundles")) context.Fail("missing \"bundles\"");
  const Json& list = document.at("bundles");
  // Lives to the end of the function, so failures in the second pass below are also placed under
  // "bundles".
  ReadContext::Scope scope(context, "bundles");
  if (!list.is_array()) context.Fail("expected an array");

  std::vector<BundleManifestEntry> bundles;
  std::set<std::string> names;
  for (size_t i = 0; i < list.size(); ++i) {
    ReadContext::Scope item(context, "[" + std::to_string(i) + "]");
    const Json& node = list[i];
    if (!node.is_object()) context.Fail("expected an object");
    BundleManifestEntry entry;
    for (auto& [key, value] : node.items()) {
      ReadContext::Scope member(context, key);
      if (key == "name") {
        entry.name = ReadName(value, context);
      } else if (key == "dependencies") {
        if (!value.is_array()) context.Fail("expected an array");
        for (size_t d = 0; d < value.size(); ++d) {
          ReadContext::Scope dep(context, "[" + std::to_string(d) + "]");
          entry.dependencies.push_back(ReadName(value[d], context));
        }
      } else {
        context.Fail("unknown member");
      }
    }
    // ReadName refuses empty strings, so an empty name here can only mean the member was absent.
    // Missing "dependencies" are accepted and leave the list empty.
    if (entry.name.empty()) context.Fail("missing \"name\"");
    if (!names.insert(entry.name).second) context.Fail("a second bundle named '" + entry.name + "'");
    bundles.push_back(std::move(entry));
  }
  // Runs after all names are collected, so a bundle may depend on one listed later: entry 0 can
  // name entry 3. Entries were added one per list item, so i is still the position in the
  // document.
  for (size_t i = 0; i < bundles.size(); ++i)
    for (const std::string& dependency : bundles[i].dependencies)
      if (!names.count(dependency)) {
        ReadContext::Scope item(context, "[" + std::to_string(i) + "]");
        context.Fail("dependency '" + dependency + "' is not a listed bundle");
      }
  return bundles;
}

std::string WriteBundleManifest(const std::vector<BundleManifestEntry>& bundles) {
  Json list = Json::array();
  for (const auto& entry : bundles) {
    Json node = Json::object();
    node["name"] = entry.name;
    // Written even when empty, unlike in the bundle index.
    node["dependencies"] = entry.dependencies;
    list.push_back(std::move(node));
  }
  Json document = Json::object();
  document["bundles"] = std::move(list);
  return document.dump(2) + "\n";
}

}  // namespace kestrin::engine
