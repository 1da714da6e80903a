#include "app/pack_staleness.h"

#include <optional>
#include <string>
#include <system_error>

#include "engine/io/files.h"
#include "runtime/core/crypto/md5_helper.h"
#include "runtime/resources/paths/path.h"
#include "runtime/resources/bundles/asset_bundle_config.h"

namespace kestrin::app {
namespace {

namespace fs = std::filesystem;

// Every bundle that the version file lists lies in `folder` with its size and digest.
bool BundlesMatch(const fs::path& folder, const std::string& versionText) {
  std::optional<runtime::AssetBundleConfig> config = runtime::AssetBundleConfig::FromJson(versionText);
  if (!config) return false;
  for (const auto& [name, info] : config->bundles) {
    std::error_code ec;
    fs::path file = folder / info.fileName;
    if (fs::file_size(file, ec) != info.size || ec) return false;
    if (runtime::MD5Helper::FileMD5(file) != info.md5) return false;
  }
  return true;
}

// A source of the very time of the pack counts as changed: the file system's clock is
// coarse, and a file saved within the same tick after the pack read it must not be missed.
bool ChangedSince(const fs::path& path, fs::file_time_type packed) {
  std::error_code ec;
  fs::file_time_type changed = fs::last_write_time(path, ec);
  return ec || changed >= packed;
}

bool SourcesChangedSince(const fs::path& source, fs::file_time_type packed) {
  std::error_code ec;
  // boot.json gives the application version; the key record scrambles the scripts.
  for (const fs::path& file : {source / "boot.json", source / "resources" / "Aes.json"})
    if (fs::exists(file, ec) && ChangedSince(file, packed)) return true;
  fs::path assets = source / "Assets";
  if (!fs::is_directory(assets, ec)) return false;
  if (ChangedSince(assets, packed)) return true;
  fs::recursive_directory_iterator it(assets, ec), end;
  for (; !ec && it != end; it.increment(ec))
    if (ChangedSince(it->path(), packed)) return true;
  return static_cast<bool>(ec);  // a folder that cannot be listed may hide a change
}

}  // namespace

bool NeedsPack(const fs::path& source, const fs::path& output) {
  fs::path folder = output / "AssetBundles" / runtime::Path::PlatformName();
  fs::path version = folder / "version.txt";
  std::error_code ec;
  fs::file_time_type packed = fs::last_write_time(version, ec);
  if (ec) return true;
  if (SourcesChangedSince(source, packed)) return true;
  std::optional<std::string> versionText = engine::files::ReadFile(version);
  return !versionText || !BundlesMatch(folder, *versionText);
}

}  // namespace kestrin::app
