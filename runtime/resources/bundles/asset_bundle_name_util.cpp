#include "runtime/resources/bundles/asset_bundle_name_util.h"

#include "engine/lua/lua.h"

namespace kestrin::runtime {
namespace {

// table[c] is what c becomes; identity outside FileNameTable.
constexpr std::array<char, 256> MakeSubstitution() {
  std::array<char, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = static_cast<char>(c);
  constexpr std::string_view chars = AssetBundleNameUtil::FileNameTable;
  for (size_t i = 0; i < chars.size(); ++i) table[static_cast<unsigned char>(chars[i])] = chars[chars.size() - 1 - i];
  return table;
}
constexpr std::array<char, 256> kSubstitution = MakeSubstitution();
static_assert(AssetBundleNameUtil::FileNameTable.size() == 64);

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

void EraseAll(std::string& text, std::string_view part) {
  for (size_t at; !part.empty() && (at = text.find(part)) != std::string::npos;) text.erase(at, part.size());
}

}  // namespace

const std::vector<std::string>& AssetBundleNameUtil::InPkgBundleGroups() {
  static const std::vector<std::string> groups{std::string(COMMON_GROUP)};
  return groups;
}

const std::vector<std::string>& AssetBundleNameUtil::GroupPrefixes() {
  static const std::vector<std::string> prefixes{"assets@game2@", "assets@gamegroups@"};
  return prefixes;
}

std::map<std::string, std::string>& AssetBundleNameUtil::GroupNames() {
  static std::map<std::string, std::string> cache;
  return cache;
}

std::map<std::string, std::string>& AssetBundleNameUtil::BundleNames() {
  static std::map<std::string, std::string> cache;
  return cache;
}

std::string AssetBundleNameUtil::FormatAbPath(const std::string& abPath) {
  auto& cache = BundleNames();
  if (auto it = cache.find(abPath); it != cache.end()) return it->second;
  std::string name = abPath;
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
    else if (c == '/')
      c = '@';
  }
  name += BundleExtName;
  cache.emplace(abPath, name);
  return name;
}

std::string AssetBundleNameUtil::NameEncode(std::string_view name) {
  std::string code(name);
  for (char& c : code) c = kSubstitution[static_cast<unsigned char>(c)];
  return code;
}

std::string AssetBundleNameUtil::NameDecode(std::string_view code) { return NameEncode(code); }

std::string AssetBundleNameUtil::BundleNameEncode(std::string_view abName) {
  if (!EndsWith(abName, BundleExtName)) return NameEncode(abName);
  return NameEncode(abName.substr(0, abName.size() - BundleExtName.size())) + std::string(BundleExtName);
}

std::string AssetBundleNameUtil::BundleNameDecode(std::string_view code) {
  if (!EndsWith(code, BundleExtName)) return NameDecode(code);
  return NameDecode(code.substr(0, code.size() - BundleExtName.size())) + std::string(BundleExtName);
}

std::string AssetBundleNameUtil::BundlePathEncode(std::string_view path) {
  size_t separator = path.find_last_of("/\\");
  size_t start = separator == std::string_view::npos ? 0 : separator + 1;
  return std::string(path.substr(0, start)) + BundleNameEncode(path.substr(start));
}

// The substitution is its own inverse, so decoding is the same walk.
std::string AssetBundleNameUtil::BundlePathDecode(std::string_view path) { return BundlePathEncode(path); }

std::string AssetBundleNameUtil::GetBundleGroupName(const std::string& abName) {
  auto& cache = GroupNames();
  if (auto it = cache.find(abName); it != cache.end()) return it->second;
  std::string group;
  for (const std::string& prefix : GroupPrefixes()) {
    if (abName.compare(0, prefix.size(), prefix) != 0) continue;
    std::string rest = abName;
    EraseAll(rest, prefix);
    size_t at = rest.find('@');
    if (at != std::string::npos) {
      group = rest.substr(0, at);
    } else {
      group = rest;
      EraseAll(group, BundleExtName);
    }
    break;
  }
  if (group.empty()) group = COMMON_GROUP;
  cache.emplace(abName, group);
  return group;
}

void AssetBundleNameUtil::BindLua(engine::lua::State& lua) {
  engine::lua::Class<AssetBundleNameUtil>(lua, "Kestrin.Runtime.AssetBundleNameUtil")
      .Constant("BundleExtName", std::string(BundleExtName))
      .Constant("COMMON_GROUP", std::string(COMMON_GROUP))
      .StaticProperty("InPkgBundleGroups", [] { return InPkgBundleGroups(); })
      .StaticProperty("GroupPrefixes", [] { return GroupPrefixes(); })
      .StaticMethod("FormatAbPath", [](const std::string& abPath) { return FormatAbPath(abPath); })
      .Params({"abPath"})
      .StaticMethod("NameEncode", [](const std::string& name) { return NameEncode(name); })
      .Params({"name"})
      .StaticMethod("NameDecode", [](const std::string& code) { return NameDecode(code); })
      .Params({"code"})
      .StaticMethod("BundleNameEncode", [](const std::string& abName) { return BundleNameEncode(abName); })
      .Params({"abName"})
      .StaticMethod("BundleNameDecode", [](const std::string& code) { return BundleNameDecode(code); })
      .Params({"code"})
      .StaticMethod("BundlePathEncode", [](const std::string& path) { return BundlePathEncode(path); })
      .Params({"path"})
      .StaticMethod("BundlePathDecode", [](const std::string& path) { return BundlePathDecode(path); })
      .Params({"path"})
      .StaticMethod("GetBundleGroupName", [](const std::string& abName) { return GetBundleGroupName(abName); })
      .Params({"abName"});
}

}  // namespace kestrin::runtime
