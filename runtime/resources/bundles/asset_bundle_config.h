#pragma once
// The bundle configuration document "version.txt": every bundle of a set with its hashes,
// size, group and file name, and the application and resource versions the set belongs
// to. The same format serves the built-in, the saved and the server copies.
//
//   { "platform": "Android", "appVersion": "1.4.2", "resVersion": 37,
//     "bundles": { "assets@ui@main.bundle": { "name": "assets@ui@main.bundle", "hash": "...",
//                  "md5": "<32 upper-case hex digits>", "groupName": "c", "size": 1024,
//                  "fileName": "<BundleNameEncode(name)>" } },
//     "forceCompareAssets": false, "allGroups": ["c"], "groupsInStreaming": ["c"],
//     "version": "1.4.2.37" }
//
// Reading maps members by name and skips unknown ones; a missing or null member keeps its
// empty value. "version" is derived: written on every save, ignored when read.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/lua/fwd.h"
#include "runtime/resources/common/ordered_map.h"

namespace kestrin::runtime {

class AssetBundleConfig {
 public:
  struct BundleInfo {
    std::string name;       // the bundle name, also its key in `bundles`
    std::string hash;       // content hash of the bundle build; compared for equality only
    std::string md5;        // MD5 of the bundle file, 32 upper-case hex digits
    std::string groupName;  // one of `allGroups`
    uint64_t size = 0;      // bytes of the bundle file
    std::string fileName;   // AssetBundleNameUtil::BundleNameEncode(name)

    friend bool operator==(const BundleInfo&, const BundleInfo&) = default;
    static void BindLua(engine::lua::State& lua);
  };

  std::string platform;  // carried through unchanged, never examined
  std::string appVersion;
  int32_t resVersion = 0;
  OrderedMap<std::string, BundleInfo> bundles;  // document order
  bool forceCompareAssets = false;
  std::optional<std::vector<std::string>> allGroups;          // none when the document has none
  std::optional<std::vector<std::string>> groupsInStreaming;  // likewise

  // "{appVersion}.{resVersion}", computed at the first read and unchanged afterwards.
  const std::string& version() const;
  // Whether `allGroups` holds the text exactly.
  bool IsExistGroup(const std::string& groupName) const;

  // Reads a document. Null, with `error` (when given) saying why, when the text is not a
  // JSON object, a member has the wrong kind or range, or a bundle entry could lead a
  // file path astray: every entry needs key = "name", a name of one path element ending
  // in the bundle extension, "fileName" = BundleNameEncode(name) and an "md5" of 32
  // upper-case hex digits.
  static std::optional<AssetBundleConfig> FromJson(std::string_view text, std::string* error = nullptr);
  // The document with every member, "version" included, in the order shown above.
  std::string ToJson() const;

  static void BindLua(engine::lua::State& lua);

 private:
  mutable std::optional<std::string> version_;
};

}  // namespace kestrin::runtime
