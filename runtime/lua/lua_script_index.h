#pragma once
// Where the scripts of the script bundles lie. A script asset is named by its folders, its
// module name and the ending ".lua.bytes" ("ui/shop.lua.bytes"); its key is the last
// element of that name without the ending ("shop"). Keys are flat, so folders play no part
// in a lookup, and lower case: the packer stores asset names lower-cased, the index
// lower-cases each key and a lookup the module asked for, all through LowerScriptName.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/assets/asset_bundle.h"
#include "engine/core/object.h"

namespace kestrin::runtime {

struct LuaScriptEntry {
  engine::Ref<engine::AssetBundle> bundle;
  bool encrypted = false;
  std::string assetName;  // the asset's full name inside the bundle
};

using LuaScriptIndex = std::unordered_map<std::string, LuaScriptEntry>;

// The one lower-casing of script names: ASCII letters only, as bundle names are lowered,
// so that every other byte of a UTF-8 name is kept.
std::string LowerScriptName(std::string_view name);

// The key of a script asset name: the text after the last "/" without its last 10
// characters (".lua.bytes"). Nullopt when that text is shorter than 10 characters.
std::optional<std::string> ScriptKeyOf(std::string_view assetName);

// Adds every asset of `bundle`, in the bundle's order, to `index` under its lower-cased
// key. A null bundle adds nothing and succeeds. At an asset whose key is taken already the
// engine's error log gets "lua文件重名:" and the asset name, at one whose name is too short
// for a key it gets "lua文件名无效:" and the asset name; either way the rest of the bundle
// is not indexed and the answer is false.
bool IndexScriptBundle(engine::AssetBundle* bundle, bool encrypted, LuaScriptIndex& index);

// The bytes of a script: the text asset's bytes, unscrambled when the entry is encrypted.
// The asset object is unloaded again at once. Nullopt when the bundle is gone or the asset
// cannot be read (the engine logs why). Unscrambling needs the cipher keys
// (KestrinException before CipherHelper::Init).
std::optional<std::string> ReadScript(const LuaScriptEntry& entry);

}  // namespace kestrin::runtime
