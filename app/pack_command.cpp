#include "app/pack_command.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <span>

#include "app/usage.h"
#include "app/whole_number.h"
#include "app/program_types.h"
#include "engine/assets/asset_builder.h"
#include "engine/assets/bundle_manifest.h"
#include "engine/assets/bundle_writer.h"
#include "engine/assets/object_tree.h"
#include "engine/assets/resources.h"
#include "engine/assets/source_assets.h"
#include "engine/core/engine.h"
#include "engine/core/type_builder.h"
#include "engine/core/utf8.h"
#include "engine/core/world.h"
#include "engine/io/files.h"
#include "runtime/core/components/aes_passward.h"
#include "runtime/core/crypto/cipher_helper.h"
#include "runtime/lua/lua_script_index.h"
#include "runtime/resources/bundles/asset_bundle_config.h"
#include "runtime/resources/bundles/asset_bundle_name_util.h"
#include "runtime/resources/paths/path.h"

namespace kestrin::app {
namespace {

// Bundles of the folders below "Assets/GameGroups", the mini games' own.
constexpr std::string_view kMiniGameBundlePrefix = "assets@gamegroups@";

namespace fs = std::filesystem;
using runtime::AssetBundleConfig;
using runtime::AssetBundleNameUtil;

constexpr const char* kFolderSettings = "bundle.json";
// Lua sources, one folder per script bundle, packed as the compiled-script bundles.
constexpr const char* kScriptSources = "LuaScripts";
constexpr const char* kScriptEnding = ".lua";
constexpr const char* kDefaultAppVersion = "1.0.0";

std::string Hex(std::string_view bytes, bool upper) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string text;
  for (unsigned int i = 0; i < length; ++i) {
    text += digits[digest[i] >> 4];
    text += digits[digest[i] & 15];
  }
  return text;
}

bool IsHidden(const fs::path& path) { return path.filename().string().starts_with("."); }

// One source folder on its way to a bundle.
struct SourceBundle {
  std::string abPath;  // "Assets/Game/Prefabs"
  std::string name;    // FormatAbPath(abPath)
  fs::path settings;   // its bundle.json, when there is one
  std::vector<std::string> dependencyPaths;
  std::vector<std::string> dependencies;  // bundle names, direct
  std::optional<bool> onDemand;           // the settings' "onDemand", when given
  engine::BundleIndex index;
  std::vector<std::string> contents;
};

struct OutputFile {
  std::string fileName;
  std::string bytes;
  std::string shown;  // what the file holds, for messages: "the bundle x.bundle of Assets/Game"
};

// The cause at the end of a file operation's message ("cannot create <path>: <cause>"),
// without the path: the path of a staging file means nothing to the user.
std::string CauseOf(const std::string& reason) {
  size_t colon = reason.rfind(": ");
  return colon == std::string::npos ? reason : reason.substr(colon + 2);
}

class Packer {
 public:
  Packer(const PackOptions& options, std::vector<std::string>& errors) : options_(options), errors_(errors) {}

  bool Run() {
    fs::path assets = options_.source / "Assets";
    std::error_code ec;
    if (!fs::is_directory(options_.source, ec)) return Error(options_.source, "not a game folder"), false;
    if (IsInside(options_.output, assets)) return Error(options_.output, "the output may not lie inside Assets"), false;
    ReadAppVersion();
    if (fs::is_directory(assets, ec)) {
      ValidationEngine validation(options_.source);
      validation_ = &validation;
      Collect(assets);
      validation_ = nullptr;
    }
    if (!errors_.empty()) return false;
    ResolveDependencies();
    if (!errors_.empty()) return false;
    return Write();
  }

 private:
  // Builds JSON assets the way the engine will, to refuse at pack time what would fail later.
  class ValidationEngine {
   public:
    explicit ValidationEngine(const fs::path& game) {
      std::random_device random;
      data_ = fs::temp_directory_path() / ("kestrin-pack-" + std::to_string(random()) + std::to_string(random()));
      RegisterProgramTypes();
      engine::EngineOptions options;
      options.gameFolder = game;
      options.dataFolder = data_;
      options.workerThreads = 1;
      engine_ = std::make_unique<engine::Engine>(options);
    }
    ~ValidationEngine() {
      engine_.reset();
      std::error_code ec;
      fs::remove_all(data_, ec);
    }
    engine::Engine& engine() { return *engine_; }

   private:
    fs::path data_;
    std::unique_ptr<engine::Engine> engine_;
  };

  void Error(const fs::path& file, const std::string& reason) { errors_.push_back(Shown(file) + ": " + reason); }
  // A reason that already starts with the shown file name.
  void Error(const std::string& message) { errors_.push_back(message); }

  std::string Shown(const fs::path& file) const {
    fs::path relative = file.lexically_relative(options_.source);
    return relative.empty() || *relative.begin() == ".." ? file.generic_string() : relative.generic_string();
  }

  static bool IsInside(const fs::path& path, const fs::path& folder) {
    std::error_code ec;
    fs::path a = fs::weakly_canonical(path, ec), b = fs::weakly_canonical(folder, ec);
    auto [end, _] = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
    return end == b.end();
  }

  void ReadAppVersion() {
    fs::path boot = options_.source / "boot.json";
    appVersion_ = kDefaultAppVersion;
    std::optional<std::string> bytes = engine::files::ReadFile(boot);
    if (!bytes) return;
    nlohmann::json document;
    try {
      document = engine::ParseJson(*bytes, Shown(boot));
    } catch (const engine::DataError& e) {
      return Error(e.what());
    }
    if (!document.is_object()) return Error(boot, "not a JSON object");
    auto app = document.find("application");
    if (app == document.end() || !app->is_object() || !app->contains("version")) return;
    if (!app->at("version").is_string()) return Error(boot, "application.version: expected a string");
    appVersion_ = app->at("version").get<std::string>();
  }

  // The folder's entries but hidden ones, in name order. A folder that cannot be listed
  // (unreadable, or a path beyond the system's limit) is an error: its assets would be
  // missing from the bundles without a word.
  std::vector<fs::directory_entry> SortedEntries(const fs::path& folder) {
    std::vector<fs::directory_entry> entries;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
      if (!IsHidden(it->path())) entries.push_back(*it);
    if (ec) Error(folder, "cannot be read: " + ec.message());
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path().filename().string() < b.path().filename().string(); });
    return entries;
  }

  // Links to folders are not followed. A link to a file may lead anywhere in the game
  // folder or its Assets folder (which may itself be a link), never outside them: the
  // bundles would carry a file the game does not hold. True, reported, for a refused link.
  bool RefusedLink(const fs::directory_entry& entry) {
    std::error_code ec;
    if (!entry.is_symlink(ec)) return false;
    if (entry.is_directory(ec)) return Error(entry.path(), "links to folders are not followed"), true;
    fs::path target = fs::canonical(entry.path(), ec);
    // A dangling link has no target, and is refused as no regular file.
    if (ec || IsInside(target, options_.source) || IsInside(target, options_.source / "Assets")) return false;
    Error(entry.path(), "a link to " + target.generic_string() + ", outside the game folder");
    return true;
  }

  void Collect(const fs::path& folder) {
    SourceBundle bundle;
    // Lexical, so that an Assets folder that is itself a link keeps its own name.
    std::string relative = folder.lexically_relative(options_.source).generic_string();
    bundle.abPath = relative;
    std::vector<fs::path> subfolders;
    std::map<std::string, std::string> assetNames;  // asset name -> file name
    bool folderNameOk = engine::IsValidUtf8(relative) && relative.find('\\') == std::string::npos;
    if (!folderNameOk) Error(folder, "a folder name must be UTF-8 without \"\\\"");
    for (const auto& entry : SortedEntries(folder)) {
      std::error_code ec;
      const fs::path& path = entry.path();
      std::string fileName = path.filename().string();
      if (RefusedLink(entry)) continue;
      if (entry.is_directory(ec) && relative == "Assets" && fileName == kScriptSources) {
        CollectScriptRoots(path);
      } else if (entry.is_directory(ec)) {
        subfolders.push_back(path);
      } else if (!entry.is_regular_file(ec)) {
        Error(path, "not a regular file");
      } else if (fileName == kFolderSettings) {
        bundle.settings = path;
      } else if (!engine::IsValidUtf8(fileName)) {
        Error(path, "a file name must be UTF-8");
      } else {
        AddAsset(bundle, path, assetNames);
      }
    }
    if (!bundle.settings.empty()) ReadSettings(bundle);
    if (bundle.onDemand && folderNameOk) MarkOnDemand(bundle);
    if (!bundle.index.assets.empty() && folderNameOk) {
      bundle.name = AssetBundleNameUtil::FormatAbPath(bundle.abPath);
      if (auto it = byName_.find(bundle.name); it != byName_.end())
        Error(folder, "gives the bundle name '" + bundle.name + "' of " + bundles_[it->second].abPath);
      byName_.emplace(bundle.name, bundles_.size());
      byPath_.emplace(bundle.abPath, bundles_.size());
      bundles_.push_back(std::move(bundle));
    } else if (!bundle.settings.empty() && !(bundle.onDemand && bundle.dependencyPaths.empty())) {
      // A group's own folder may hold only subfolders and still say how its group ships.
      Error(bundle.settings, "the folder holds no assets");
    }
    for (const fs::path& sub : subfolders) Collect(sub);
  }

  // Each folder of GAME/Assets/LuaScripts is one script bundle of the compiled-script root
  // ("LuaScripts/Logics" gives "Assets/LuacScripts/Logics"), holding every ".lua" file below
  // it: asset name its path in the folder, lower-cased, with ".bytes" appended; bytes
  // scrambled under the Lua key of the game's key record.
  void CollectScriptRoots(const fs::path& sources) {
    // Module keys are one namespace over the base script bundles; the patch shadows them.
    std::map<std::string, std::string> baseKeys;
    for (const auto& entry : SortedEntries(sources)) {
      std::error_code ec;
      if (!entry.is_directory(ec) || entry.is_symlink(ec)) {
        Error(entry.path(), "script sources go into a folder per script bundle");
        continue;
      }
      SourceBundle bundle;
      bundle.abPath = std::string(runtime::Path::LuaScript::LuacSpriptsPath) + "/" + entry.path().filename().string();
      std::map<std::string, std::string> patchKeys;
      bool patch = entry.path().filename() == "Patch";
      CollectScripts(entry.path(), entry.path(), bundle, patch ? patchKeys : baseKeys);
      if (bundle.index.assets.empty()) continue;
      bundle.name = AssetBundleNameUtil::FormatAbPath(bundle.abPath);
      if (byName_.count(bundle.name)) {
        Error(entry.path(), "gives the bundle name '" + bundle.name + "' twice");
        continue;
      }
      byName_.emplace(bundle.name, bundles_.size());
      byPath_.emplace(bundle.abPath, bundles_.size());
      bundles_.push_back(std::move(bundle));
    }
  }

  void CollectScripts(const fs::path& root, const fs::path& folder, SourceBundle& bundle,
                      std::map<std::string, std::string>& keys) {
    for (const auto& entry : SortedEntries(folder)) {
      std::error_code ec;
      const fs::path& path = entry.path();
      if (RefusedLink(entry)) continue;
      if (entry.is_directory(ec)) {
        CollectScripts(root, path, bundle, keys);
      } else if (!entry.is_regular_file(ec) || !path.filename().string().ends_with(kScriptEnding)) {
        Error(path, "only .lua files belong among the script sources");
      } else if (std::string relative = path.lexically_relative(root).generic_string();
                 !engine::IsValidUtf8(relative)) {
        Error(path, "a file name must be UTF-8");
      } else {
        AddScript(bundle, path, runtime::LowerScriptName(relative) + ".bytes", keys);
      }
    }
  }

  void AddScript(SourceBundle& bundle, const fs::path& file, const std::string& assetName,
                 std::map<std::string, std::string>& keys) {
    // The client finds scripts by their key alone: two of one key would hide one another.
    std::string key = *runtime::ScriptKeyOf(assetName);
    if (auto [first, added] = keys.emplace(key, Shown(file)); !added)
      return Error(file, "the module '" + key + "' is also " + first->second);
    std::optional<std::string> bytes = engine::files::ReadFile(file);
    if (!bytes) return Error(file, "cannot be read");
    if (!LoadLuaKey()) return;
    runtime::CipherHelper::EncryptLuaCodes(
        std::span<uint8_t>(reinterpret_cast<uint8_t*>(bytes->data()), bytes->size()));
    bundle.index.assets.push_back({assetName, engine::AssetKind::Text, "assets/" + assetName});
    bundle.contents.push_back(std::move(*bytes));
  }

  // The key record "Aes" of the game's built-in resources, whose Lua key scrambles scripts.
  bool LoadLuaKey() {
    if (luaKeyLoaded_) return true;
    if (luaKeyMissing_) return false;
    auto* keys = validation_->engine().resources().Load<runtime::AesPassward>("Aes");
    if (!keys) {
      luaKeyMissing_ = true;
      Error(options_.source / "resources" / "Aes.json", "no key record to scramble the scripts with");
      return false;
    }
    runtime::CipherHelper::Init(*keys);
    luaKeyLoaded_ = true;
    return true;
  }

  void AddAsset(SourceBundle& bundle, const fs::path& file, std::map<std::string, std::string>& names) {
    std::string shown = Shown(file);
    std::optional<std::string> bytes = engine::files::ReadFile(file);
    if (!bytes) return Error(file, "cannot be read");
    try {
      engine::BundleAssetEntry entry = engine::DescribeSourceAsset(file.filename().string(), *bytes, shown);
      auto [first, added] = names.emplace(entry.name, file.filename().string());
      if (!added) return Error(file, "a second asset named '" + entry.name + "' in its folder, after " + first->second);
      entry.entry = "assets/" + file.filename().string();
      Validate(entry, *bytes, shown);
      bundle.index.assets.push_back(entry);
      bundle.contents.push_back(std::move(*bytes));
    } catch (const engine::DataError& e) {
      Error(e.what());
    }
  }

  void Validate(const engine::BundleAssetEntry& entry, const std::string& bytes, const std::string& shown) {
    using engine::AssetKind;
    if (entry.kind != AssetKind::Template && entry.kind != AssetKind::Data && entry.kind != AssetKind::Scene) return;
    engine::Engine& engine = validation_->engine();
    engine::PreparedAsset prepared = engine::PrepareAsset(entry, bytes, shown);
    if (entry.kind == AssetKind::Scene)
      engine.world().UnloadScene(engine::BuildScene(engine, prepared, shown));
    else
      engine::BuildAsset(engine, std::move(prepared), shown);
  }

  void ReadSettings(SourceBundle& bundle) {
    std::optional<std::string> bytes = engine::files::ReadFile(bundle.settings);
    if (!bytes) return Error(bundle.settings, "cannot be read");
    nlohmann::json document;
    try {
      document = engine::ParseJson(*bytes, Shown(bundle.settings));
    } catch (const engine::DataError& e) {
      return Error(e.what());
    }
    if (!document.is_object()) return Error(bundle.settings, "not a JSON object");
    for (auto& [key, value] : document.items()) {
      if (key == "onDemand") {
        if (!value.is_boolean()) return Error(bundle.settings, "onDemand: expected true or false");
        bundle.onDemand = value.get<bool>();
        continue;
      }
      if (key != "dependencies") return Error(bundle.settings, "unknown member \"" + key + "\"");
      if (!value.is_array()) return Error(bundle.settings, "dependencies: expected an array of folder paths");
      for (const auto& item : value) {
        if (!item.is_string()) return Error(bundle.settings, "dependencies: expected an array of folder paths");
        bundle.dependencyPaths.push_back(item.get<std::string>());
      }
    }
  }

  // "onDemand" belongs to the folder that names a group ("Assets/Game2/Cards" of group
  // "cards"), and holds for every bundle of the group: a group ships whole or not at all.
  void MarkOnDemand(const SourceBundle& bundle) {
    std::string group = AssetBundleNameUtil::GetBundleGroupName(AssetBundleNameUtil::FormatAbPath(bundle.abPath));
    std::string parent = fs::path(bundle.abPath).parent_path().generic_string();
    bool namesGroup = group != AssetBundleNameUtil::COMMON_GROUP &&
                      AssetBundleNameUtil::GetBundleGroupName(AssetBundleNameUtil::FormatAbPath(parent)) != group;
    if (!namesGroup)
      return Error(bundle.settings,
                   "onDemand: only the folder that names a group (Assets/Game2/<group> or "
                   "Assets/GameGroups/<group>) says how its group ships");
    if (*bundle.onDemand) onDemandGroups_.emplace(group, bundle.settings);
  }

  void ResolveDependencies() {
    for (SourceBundle& bundle : bundles_)
      for (const std::string& path : bundle.dependencyPaths) {
        auto it = byPath_.find(path);
        if (it == byPath_.end())
          Error(bundle.settings, "dependency '" + path + "' is not a folder of assets");
        else if (bundles_[it->second].name == bundle.name)
          Error(bundle.settings, "a bundle cannot depend on itself");
        else if (std::find(bundle.dependencies.begin(), bundle.dependencies.end(), bundles_[it->second].name) ==
                 bundle.dependencies.end())
          bundle.dependencies.push_back(bundles_[it->second].name);
      }
    if (!errors_.empty()) return;
    // Depth-first, so that a cycle is reported with its whole loop.
    std::vector<int> state(bundles_.size(), 0);  // 0 new, 1 on the path, 2 done
    std::vector<size_t> path;
    std::function<void(size_t)> visit = [&](size_t i) {
      if (state[i] == 2 || !errors_.empty()) return;
      if (state[i] == 1) {
        std::string loop;
        for (auto it = std::find(path.begin(), path.end(), i); it != path.end(); ++it)
          loop += bundles_[*it].abPath + " -> ";
        return Error(bundles_[i].settings, "dependency cycle " + loop + bundles_[i].abPath);
      }
      state[i] = 1;
      path.push_back(i);
      for (const std::string& dependency : bundles_[i].dependencies) visit(byName_.at(dependency));
      path.pop_back();
      state[i] = 2;
    };
    for (size_t i = 0; i < bundles_.size(); ++i) visit(i);
  }

  // Every dependency of a bundle, direct and indirect, in the order they are first met.
  std::vector<std::string> AllDependencies(const SourceBundle& bundle) const {
    std::vector<std::string> all;
    std::function<void(const SourceBundle&)> walk = [&](const SourceBundle& b) {
      for (const std::string& dependency : b.dependencies)
        if (std::find(all.begin(), all.end(), dependency) == all.end()) {
          all.push_back(dependency);
          walk(bundles_[byName_.at(dependency)]);
        }
    };
    walk(bundle);
    return all;
  }

  bool Write() {
    std::sort(bundles_.begin(), bundles_.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    for (size_t i = 0; i < bundles_.size(); ++i) byName_[bundles_[i].name] = i;

    std::vector<OutputFile> files;
    std::vector<engine::BundleManifestEntry> manifest;
    AssetBundleConfig config;
    config.platform = runtime::Path::PlatformName();
    config.appVersion = appVersion_;
    config.resVersion = options_.resVersion;
    std::vector<std::string> groups;
    // Mini-game bundles keep their plain bundle name as file name: the mini runtime opens
    // them so. Every other bundle is stored under its encoded name.
    auto fileNameOf = [](const std::string& name) {
      return name.starts_with(kMiniGameBundlePrefix) ? name : AssetBundleNameUtil::BundleNameEncode(name);
    };
    auto add = [&](const std::string& name, std::string bytes, const std::string& contentHash,
                   const std::string& shown) {
      AssetBundleConfig::BundleInfo info{name,
                                         contentHash,
                                         Hex(bytes, true),
                                         AssetBundleNameUtil::GetBundleGroupName(name),
                                         bytes.size(),
                                         fileNameOf(name)};
      if (std::find(groups.begin(), groups.end(), info.groupName) == groups.end()) groups.push_back(info.groupName);
      files.push_back({info.fileName, std::move(bytes), shown});
      config.bundles.Set(name, std::move(info));
    };

    for (SourceBundle& bundle : bundles_) manifest.push_back({bundle.name, AllDependencies(bundle)});
    std::string manifestName = runtime::Path::PlatformName() + std::string(AssetBundleNameUtil::BundleExtName);
    engine::BundleIndex manifestIndex{
        manifestName,
        {},
        {{engine::AssetBundleManifest::kAssetName, engine::AssetKind::Manifest, "assets/AssetBundleManifest.json"}}};
    std::string manifestText = engine::WriteBundleManifest(manifest);
    std::string manifestBytes = engine::WriteBundleArchive(manifestIndex, {manifestText});
    std::string manifestShown = "the manifest bundle " + manifestName;
    // The mini runtime reads the manifest under its plain name: the same bytes there, so
    // that the name never means two contents.
    if (AssetBundleNameUtil::BundleNameEncode(manifestName) != manifestName)
      files.push_back({manifestName, manifestBytes, manifestShown});
    add(manifestName, std::move(manifestBytes), Hex(manifestText, false), manifestShown);

    for (SourceBundle& bundle : bundles_) {
      bundle.index.name = bundle.name;
      bundle.index.dependencies = bundle.dependencies;
      // The content hash covers what the bundle holds, not how the archive lays it out.
      std::string content = engine::WriteBundleIndex(bundle.index);
      for (const std::string& bytes : bundle.contents) content += Hex(bytes, false);
      add(bundle.name, engine::WriteBundleArchive(bundle.index, bundle.contents), Hex(content, false),
          "the bundle " + bundle.name + " of " + bundle.abPath);
    }

    std::sort(groups.begin(), groups.end());
    config.allGroups = groups;
    // On-demand bundles stay in the output, which is also what a resource server
    // publishes; the client opens them only once downloaded into its data folder.
    config.groupsInStreaming.emplace();
    for (const std::string& group : groups)
      if (!onDemandGroups_.contains(group)) config.groupsInStreaming->push_back(group);
    for (const auto& [group, settings] : onDemandGroups_)
      if (std::find(groups.begin(), groups.end(), group) == groups.end())
        Error(settings, "onDemand: the group '" + group + "' holds no assets");
    if (!errors_.empty()) return false;
    std::string document = config.ToJson();
    std::string unreadable;
    if (!AssetBundleConfig::FromJson(document, &unreadable))
      return Error(options_.output, "the written version.txt would be refused: " + unreadable), false;
    files.push_back({"version.txt", document, "the bundle list"});
    return Replace(files);
  }

  // Writes the files into a fresh folder beside the output folder, then swaps it in.
  bool Replace(const std::vector<OutputFile>& files) {
    fs::path root = options_.output / "AssetBundles";
    fs::path target = root / runtime::Path::PlatformName();
    fs::path staging = root / ("." + runtime::Path::PlatformName() + ".packing");
    fs::path old = root / ("." + runtime::Path::PlatformName() + ".old");
    std::error_code ec;
    fs::remove_all(staging, ec);
    fs::remove_all(old, ec);
    for (const OutputFile& file : files) {
      std::string reason;
      if (!engine::files::WriteFileAtomic(staging / file.fileName, file.bytes, &reason)) {
        fs::remove_all(staging, ec);
        return Error(target / file.fileName, "cannot be written (" + file.shown + "): " + CauseOf(reason)), false;
      }
    }
    if (fs::exists(target, ec)) fs::rename(target, old, ec);
    if (!ec) fs::rename(staging, target, ec);
    if (ec) {
      std::string reason = ec.message();
      if (!fs::exists(target) && fs::exists(old)) fs::rename(old, target, ec);
      fs::remove_all(staging, ec);
      return Error(target, "cannot be replaced: " + reason), false;
    }
    fs::remove_all(old, ec);
    return true;
  }

  const PackOptions& options_;
  std::vector<std::string>& errors_;
  ValidationEngine* validation_ = nullptr;
  bool luaKeyLoaded_ = false, luaKeyMissing_ = false;
  std::string appVersion_;
  std::vector<SourceBundle> bundles_;
  std::map<std::string, size_t> byName_, byPath_;
  std::map<std::string, fs::path> onDemandGroups_;  // group -> the settings that say so
};

}  // namespace

bool Pack(const PackOptions& options, std::vector<std::string>& errors) {
  Packer packer(options, errors);
  return packer.Run();
}

int PackCommand(const std::vector<std::string>& args) {
  if (std::any_of(args.begin(), args.end(), [](const std::string& arg) { return AsksForHelp(arg); })) {
    std::printf("%s%s", kUsageHeading, kPackUsage);
    return 0;
  }
  PackOptions options;
  std::vector<std::string> positional;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--res-version") {
      constexpr long long kMaxResVersion = 2147483647;
      std::string text = i + 1 < args.size() ? args[i + 1] : "";
      std::optional<long long> value = ParseWholeNumber(text, 0, kMaxResVersion);
      if (!value) {
        std::fprintf(stderr, "kestrin: %s\n", WholeNumberError(args[i], text, 0, kMaxResVersion).c_str());
        return 2;
      }
      options.resVersion = static_cast<int>(*value);
      ++i;
    } else if (!args[i].empty() && args[i][0] == '-') {
      std::fprintf(stderr, "kestrin: unknown option %s (kestrin pack --help lists them)\n", args[i].c_str());
      return 2;
    } else {
      positional.push_back(args[i]);
    }
  }
  if (positional.size() != 2) {
    std::fprintf(stderr, "kestrin: pack takes a game folder and an output folder\n");
    return 2;
  }
  options.source = positional[0];
  options.output = positional[1];
  std::vector<std::string> errors;
  if (!Pack(options, errors)) {
    for (const std::string& error : errors) std::fprintf(stderr, "kestrin: pack: %s\n", error.c_str());
    return 1;
  }
  std::printf("kestrin: packed %s into %s\n", options.source.string().c_str(),
              (options.output / "AssetBundles" / runtime::Path::PlatformName()).string().c_str());
  return 0;
}

}  // namespace kestrin::app
