#include "runtime/lua/lua_script_index.h"

#include <cstdint>
#include <span>

#include "engine/assets/bundle_assets.h"
#include "engine/core/log.h"
#include "runtime/core/crypto/cipher_helper.h"

namespace kestrin::runtime {
namespace {

constexpr size_t kScriptEndingLength = 10;  // ".lua.bytes"

}  // namespace

std::string LowerScriptName(std::string_view name) {
  std::string lower(name);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

std::optional<std::string> ScriptKeyOf(std::string_view assetName) {
  size_t slash = assetName.rfind('/');
  std::string_view last = slash == std::string_view::npos ? assetName : assetName.substr(slash + 1);
  if (last.size() < kScriptEndingLength) return std::nullopt;
  return std::string(last.substr(0, last.size() - kScriptEndingLength));
}

bool IndexScriptBundle(engine::AssetBundle* bundle, bool encrypted, LuaScriptIndex& index) {
  if (!bundle) return true;
  for (const std::string& assetName : bundle->GetAllAssetNames()) {
    std::optional<std::string> key = ScriptKeyOf(assetName);
    if (!key) {
      engine::EngineLog::Error("lua文件名无效:" + assetName);
      return false;
    }
    auto [it, added] = index.try_emplace(LowerScriptName(*key), LuaScriptEntry{bundle, encrypted, assetName});
    if (!added) {
      engine::EngineLog::Error("lua文件重名:" + assetName);
      return false;
    }
  }
  return true;
}

std::optional<std::string> ReadScript(const LuaScriptEntry& entry) {
  engine::AssetBundle* bundle = entry.bundle.Get();
  if (!bundle) return std::nullopt;
  auto* asset = bundle->LoadAsset<engine::TextAsset>(entry.assetName);
  if (!asset) return std::nullopt;
  // A copy: the unscrambling works in place and the asset goes right after.
  std::string bytes = asset->bytes();
  bundle->UnloadAsset(entry.assetName);
  if (entry.encrypted)
    CipherHelper::DecryptLuaCodes(std::span<uint8_t>(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()));
  return bytes;
}

}  // namespace kestrin::runtime
