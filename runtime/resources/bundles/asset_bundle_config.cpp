#include "runtime/resources/bundles/asset_bundle_config.h"

#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/lua/lua.h"
#include "runtime/resources/bundles/asset_bundle_name_util.h"

namespace kestrin::runtime {
namespace {

// Ordered, so that "bundles" is read in document order.
using Json = nlohmann::ordered_json;

// A failed read: the place of the member and what is wrong with it.
struct Unreadable {
  std::string reason;
};

[[noreturn]] void Fail(const std::string& place, const std::string& reason) { throw Unreadable{place + ": " + reason}; }

// The member, or null when it is missing or JSON null.
const Json* Member(const Json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() || it->is_null() ? nullptr : &*it;
}

void ReadText(const Json& object, const char* key, std::string& out, const std::string& place) {
  if (const Json* value = Member(object, key)) {
    if (!value->is_string()) Fail(place + key, "expected a string");
    out = value->get<std::string>();
  }
}

void ReadList(const Json& object, const char* key, std::optional<std::vector<std::string>>& out) {
  const Json* value = Member(object, key);
  if (!value) return;
  if (!value->is_array()) Fail(key, "expected an array of strings");
  std::vector<std::string> list;
  for (const Json& item : *value) {
    if (!item.is_string()) Fail(key, "expected an array of strings");
    list.push_back(item.get<std::string>());
  }
  out = std::move(list);
}

bool IsUpperHexDigest(const std::string& text) {
  if (text.size() != 32) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

// A bundle name is used as a file name in the bundle folders: one path element only, with
// no NUL (the system would cut the path there).
bool IsSafeBundleName(const std::string& name) {
  constexpr std::string_view ext = AssetBundleNameUtil::BundleExtName;
  return name.size() >= ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0 &&
         name.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos && name != "." && name != "..";
}

AssetBundleConfig::BundleInfo ReadBundle(const std::string& key, const Json& node) {
  std::string place = "bundles." + key + ".";
  if (!node.is_object()) Fail("bundles." + key, "expected an object");
  AssetBundleConfig::BundleInfo info;
  ReadText(node, "name", info.name, place);
  ReadText(node, "hash", info.hash, place);
  ReadText(node, "md5", info.md5, place);
  ReadText(node, "groupName", info.groupName, place);
  ReadText(node, "fileName", info.fileName, place);
  if (const Json* size = Member(node, "size")) {
    if (!size->is_number_unsigned()) Fail(place + "size", "expected a whole number of bytes");
    info.size = size->get<uint64_t>();
  }
  if (info.name != key) Fail(place + "name", "differs from its key");
  if (!IsSafeBundleName(info.name)) Fail(place + "name", "not a bundle file name");
  // The mini-game runtime reads its bundles under their plain names; both forms are the
  // checked name itself, so neither can name a file elsewhere.
  if (info.fileName != AssetBundleNameUtil::BundleNameEncode(info.name) && info.fileName != info.name)
    Fail(place + "fileName", "neither the encoded nor the plain bundle name");
  if (!IsUpperHexDigest(info.md5)) Fail(place + "md5", "expected 32 upper-case hex digits");
  return info;
}

AssetBundleConfig Read(const Json& document) {
  if (!document.is_object()) Fail("document", "expected a JSON object");
  AssetBundleConfig config;
  ReadText(document, "platform", config.platform, "");
  ReadText(document, "appVersion", config.appVersion, "");
  if (const Json* res = Member(document, "resVersion")) {
    if (!res->is_number_integer()) Fail("resVersion", "expected an integer");
    bool fits = res->is_number_unsigned() ? res->get<uint64_t>() <= std::numeric_limits<int32_t>::max()
                                          : res->get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                                res->get<int64_t>() <= std::numeric_limits<int32_t>::max();
    if (!fits) Fail("resVersion", "out of range");
    config.resVersion = static_cast<int32_t>(res->get<int64_t>());
  }
  if (const Json* bundles = Member(document, "bundles")) {
    if (!bundles->is_object()) Fail("bundles", "expected an object");
    for (auto& [key, node] : bundles->items()) config.bundles.Set(key, ReadBundle(key, node));
  }
  if (const Json* force = Member(document, "forceCompareAssets")) {
    if (!force->is_boolean()) Fail("forceCompareAssets", "expected a boolean");
    config.forceCompareAssets = force->get<bool>();
  }
  ReadList(document, "allGroups", config.allGroups);
  ReadList(document, "groupsInStreaming", config.groupsInStreaming);
  return config;
}

}  // namespace

const std::string& AssetBundleConfig::version() const {
  if (!version_) version_ = appVersion + "." + std::to_string(resVersion);
  return *version_;
}

bool AssetBundleConfig::IsExistGroup(const std::string& groupName) const {
  if (!allGroups) return false;
  for (const std::string& group : *allGroups)
    if (group == groupName) return true;
  return false;
}

std::optional<AssetBundleConfig> AssetBundleConfig::FromJson(std::string_view text, std::string* error) {
  Json document = Json::parse(text, nullptr, false);
  try {
    if (document.is_discarded()) Fail("document", "not a JSON document");
    return Read(document);
  } catch (const Unreadable& unreadable) {
    if (error) *error = unreadable.reason;
    return std::nullopt;
  }
}

std::string AssetBundleConfig::ToJson() const {
  auto list = [](const std::optional<std::vector<std::string>>& values) {
    return values ? Json(*values) : Json(nullptr);
  };
  Json document = Json::object();
  document["platform"] = platform;
  document["appVersion"] = appVersion;
  document["resVersion"] = resVersion;
  Json entries = Json::object();
  for (const auto& [key, info] : bundles) {
    Json node = Json::object();
    node["name"] = info.name;
    node["hash"] = info.hash;
    node["md5"] = info.md5;
    node["groupName"] = info.groupName;
    node["size"] = info.size;
    node["fileName"] = info.fileName;
    entries[key] = std::move(node);
  }
  document["bundles"] = std::move(entries);
  document["forceCompareAssets"] = forceCompareAssets;
  document["allGroups"] = list(allGroups);
  document["groupsInStreaming"] = list(groupsInStreaming);
  document["version"] = version();
  return document.dump(2) + "\n";
}

void AssetBundleConfig::BundleInfo::BindLua(engine::lua::State& lua) {
  engine::lua::Class<BundleInfo>(lua, "Kestrin.Runtime.AssetBundleConfig.BundleInfo")
      .Field("name", &BundleInfo::name)
      .Field("hash", &BundleInfo::hash)
      .Field("md5", &BundleInfo::md5)
      .Field("groupName", &BundleInfo::groupName)
      .Field("size", &BundleInfo::size)
      .Field("fileName", &BundleInfo::fileName);
}

void AssetBundleConfig::BindLua(engine::lua::State& lua) {
  BundleInfo::BindLua(lua);
  engine::lua::Class<AssetBundleConfig>(lua, "Kestrin.Runtime.AssetBundleConfig")
      .Field("platform", &AssetBundleConfig::platform)
      .Field("appVersion", &AssetBundleConfig::appVersion)
      .Field("resVersion", &AssetBundleConfig::resVersion)
      .Field("forceCompareAssets", &AssetBundleConfig::forceCompareAssets)
      .Field("allGroups", &AssetBundleConfig::allGroups)
      .Field("groupsInStreaming", &AssetBundleConfig::groupsInStreaming)
      // A table of copies by bundle name: the scripts read the entries.
      .Property("bundles",
                [](AssetBundleConfig& self) {
                  std::map<std::string, std::shared_ptr<BundleInfo>> table;
                  for (const auto& [key, info] : self.bundles) table.emplace(key, std::make_shared<BundleInfo>(info));
                  return table;
                })
      .Property("version", [](AssetBundleConfig& self) { return self.version(); })
      .Method("IsExistGroup", &AssetBundleConfig::IsExistGroup)
      .Params({"groupName"});
}

}  // namespace kestrin::runtime
