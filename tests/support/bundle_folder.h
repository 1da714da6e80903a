#pragma once
// Writes packed bundles where the framework looks for them: each bundle under its encoded
// file name (the mini runtime's: its plain bundle name) in the built-in (or saved) bundle
// folder of the current engine, and the manifest bundle "Android.bundle" listing them with
// their dependencies.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/bundle_index.h"
#include "engine/assets/bundle_manifest.h"
#include "engine/assets/bundle_writer.h"
#include "engine/core/engine.h"
#include "engine/io/folders.h"
#include "runtime/resources/bundles/asset_bundle_name_util.h"
#include "tests/support/temp_folder.h"

namespace kestrin::testing {

class BundleFolder {
 public:
  struct Asset {
    std::string name;
    engine::AssetKind kind = engine::AssetKind::Text;
    std::string bytes;
    // Audio only: the clip's format, which gives its length.
    int frequency = 0;
    uint64_t samples = 0;
  };

  enum class FileNames { Encoded, Plain };

  explicit BundleFolder(engine::Engine& engine, FileNames naming = FileNames::Encoded)
      : engine_(engine), naming_(naming) {}

  // The built-in bundle folder, and the saved one below the data folder.
  std::filesystem::path BuiltIn() const { return engine_.folders().builtIn() / "AssetBundles" / "Android"; }
  std::filesystem::path Saved() const { return engine_.folders().persistentData() / "AssetBundles" / "Android"; }

  // The bundle name of an asset folder.
  static std::string Name(const std::string& abPath) { return runtime::AssetBundleNameUtil::FormatAbPath(abPath); }

  // Writes the bundle of `abPath` and records its manifest entry. `depends` are asset
  // folders, listed as the manifest lists them.
  void Add(const std::string& abPath, const std::vector<Asset>& assets, const std::vector<std::string>& depends = {},
           bool saved = false) {
    std::string name = Name(abPath);
    std::vector<std::string> dependNames;
    for (const std::string& depend : depends) dependNames.push_back(Name(depend));
    WriteBundle(saved ? Saved() : BuiltIn(), name, assets, dependNames);
    manifest_.push_back({name, dependNames});
  }
  // Lists a bundle in the manifest without writing its file.
  void ListOnly(const std::string& abPath, const std::vector<std::string>& depends = {}) {
    std::vector<std::string> dependNames;
    for (const std::string& depend : depends) dependNames.push_back(Name(depend));
    manifest_.push_back({Name(abPath), dependNames});
  }
  // Writes raw bytes as the file of a bundle (a damaged archive).
  void WriteRaw(const std::string& abPath, const std::string& bytes) {
    WriteFile(BuiltIn() / FileName(Name(abPath)), bytes);
  }
  void SetManifest(std::vector<engine::BundleManifestEntry> entries) { manifest_ = std::move(entries); }
  void WriteManifest() {
    WriteBundle(BuiltIn(), "Android.bundle",
                {{engine::AssetBundleManifest::kAssetName, engine::AssetKind::Manifest,
                  engine::WriteBundleManifest(manifest_)}},
                {});
  }

  // The file a bundle name is stored under.
  std::string FileName(const std::string& name) const {
    return naming_ == FileNames::Plain ? name : runtime::AssetBundleNameUtil::BundleNameEncode(name);
  }
  // The built-in "version.txt" of an empty bundle set, as `kestrin pack` writes it.
  void WriteVersionFile(const std::string& appVersion = "1.0.0", int resVersion = 0) {
    WriteFile(BuiltIn() / "version.txt", R"({"appVersion": ")" + appVersion + R"(", "resVersion": )" +
                                             std::to_string(resVersion) + R"(, "bundles": {}})");
  }

  static std::string Template(const std::string& name) { return R"({"template": {"name": ")" + name + R"("}})"; }

 private:
  void WriteBundle(const std::filesystem::path& folder, const std::string& name, const std::vector<Asset>& assets,
                   const std::vector<std::string>& depends) {
    engine::BundleIndex index;
    index.name = name;
    index.dependencies = depends;
    std::vector<std::string> contents;
    for (const Asset& asset : assets) {
      index.assets.push_back({asset.name, asset.kind, "assets/" + asset.name});
      if (asset.kind == engine::AssetKind::Audio)
        index.assets.back().channels = 1, index.assets.back().frequency = asset.frequency,
        index.assets.back().samples = asset.samples;
      contents.push_back(asset.bytes);
    }
    WriteFile(folder / FileName(name), engine::WriteBundleArchive(index, contents));
  }

  engine::Engine& engine_;
  FileNames naming_;
  std::vector<engine::BundleManifestEntry> manifest_;
};

}  // namespace kestrin::testing
