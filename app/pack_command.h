#pragma once
// `kestrin pack SRC OUT`: the one place that decides how a game's source files become
// bundles (README.md, "Packing a game"):
//   - every folder below SRC/Assets (SRC/Assets included) that holds asset files is one
//     bundle, named by AssetBundleNameUtil::FormatAbPath of its path from SRC
//     ("Assets/Game/Prefabs" gives "assets@game@prefabs.bundle") and stored under
//     BundleNameEncode of that name; its group is GetBundleGroupName of the name;
//   - each file is one asset of the kind its extension gives (engine/assets/source_assets.h);
//     hidden files and folders are left out; a folder or file that cannot be read is an
//     error, as are a link to a folder and a link to a file outside SRC (or SRC/Assets);
//   - an optional "bundle.json" in a folder, {"dependencies": ["Assets/Game/Common"]},
//     names the bundles it depends on by their folder paths; in the folder that names a
//     group (Assets/Game2/<group>, Assets/GameGroups/<group>), which may then hold no
//     assets itself, {"onDemand": true} leaves the whole group out of the built-in groups:
//     its bundles are packed all the same, for the resource server, and downloaded on
//     demand by the client;
//   - SRC/Assets/LuaScripts holds the Lua sources, one folder per script bundle of the
//     compiled-script root: "LuaScripts/Logics" gives "Assets/LuacScripts/Logics" with every
//     ".lua" file below it as a text asset named by its lower-cased path plus ".bytes"
//     ("ui/shop.lua.bytes"), scrambled with CipherHelper::EncryptLuaCodes under the Lua key
//     of SRC/resources/Aes.json; a module key given twice among the base script bundles
//     (the folder "Patch" apart) is refused;
//   - the manifest bundle (PlatformName + BundleExtName) lists every bundle with all of
//     its dependencies; "version.txt" lists every bundle, the manifest bundle included.
// The output is OUT/AssetBundles/<PlatformName>, replaced whole; equal input gives equal
// bytes.

#include <filesystem>
#include <string>
#include <vector>

namespace kestrin::app {

struct PackOptions {
  std::filesystem::path source;
  std::filesystem::path output;
  int resVersion = 0;
};

// Packs, or writes nothing and fills `errors` with one "<file>: <reason>" per problem.
bool Pack(const PackOptions& options, std::vector<std::string>& errors);

// Returns the process exit status.
int PackCommand(const std::vector<std::string>& args);

}  // namespace kestrin::app
