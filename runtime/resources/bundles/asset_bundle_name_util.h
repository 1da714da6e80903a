#pragma once
// Bundle naming: the bundle name of an asset folder, the file name of a bundle (a fixed
// character substitution that is its own inverse) and the group a name belongs to by
// convention. The one definition of these rules: the client and `kestrin pack` both use
// it. Main thread only (the memo tables are not locked).

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/lua/fwd.h"

namespace kestrin::runtime {

class AssetBundleNameUtil {
 public:
  AssetBundleNameUtil() = delete;

  // The file-name suffix of every bundle.
  static constexpr std::string_view BundleExtName = ".bundle";
  static constexpr std::string_view COMMON_GROUP = "c";
  // The groups packed into the application by default.
  static const std::vector<std::string>& InPkgBundleGroups();
  // Name prefixes of bundles that belong to a named group, in the order they are tried.
  static const std::vector<std::string>& GroupPrefixes();
  // 64 distinct characters; a character at position i stands for the one at 63 - i.
  static constexpr std::string_view FileNameTable = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_";

  // The bundle name of an asset folder path: ASCII letters lower-cased, every "/" made
  // "@", BundleExtName appended ("Assets/UI/Main" gives "assets@ui@main.bundle").
  // Remembered per exact input.
  static std::string FormatAbPath(const std::string& abPath);
  // The table substitution of every character; characters outside the table pass
  // unchanged, so the result has the input's length. NameDecode is the same operation.
  static std::string NameEncode(std::string_view name);
  static std::string NameDecode(std::string_view code);
  // The file name of a bundle name: a name ending in BundleExtName keeps the extension
  // and has only the part before it substituted; any other name is substituted whole.
  static std::string BundleNameEncode(std::string_view abName);
  static std::string BundleNameDecode(std::string_view code);
  // The same applied to the last element of a path (after the last "/" or "\"); the
  // folders before it are kept as they are.
  static std::string BundlePathEncode(std::string_view path);
  static std::string BundlePathDecode(std::string_view path);
  // The group of a bundle name by convention: for a name starting with a group prefix,
  // what follows the prefix up to the next "@" (or to the extension); COMMON_GROUP
  // otherwise or when that is empty. Remembered per exact input.
  static std::string GetBundleGroupName(const std::string& abName);

  // The memo tables, for the developer tools.
  static const std::map<std::string, std::string>& GroupNameCache() { return GroupNames(); }
  static const std::map<std::string, std::string>& BundleNameCache() { return BundleNames(); }

  static void BindLua(engine::lua::State& lua);

 private:
  static std::map<std::string, std::string>& GroupNames();
  static std::map<std::string, std::string>& BundleNames();
};

}  // namespace kestrin::runtime
