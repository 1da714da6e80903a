#pragma once
// A booted framework object with the components the Lua host and the Lua behaviours use
// (launcher, asset, Lua, UI, hot update, SDK hub with its attribution bridge), script
// bundles written where the bundle loader finds them, a stand-in for the local bundle
// configuration, and an entry script that binds every global of the chain.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/lua/lua.h"
#include "runtime/core/crypto/cipher_helper.h"
#include "runtime/core/crypto/md5_helper.h"
#include "runtime/core/time/timer.h"
#include "runtime/lua/lua_component.h"
#include "runtime/resources/bundles/asset_bundle_config.h"
#include "runtime/resources/hotfix/hotfix_component.h"
#include "runtime/resources/paths/path.h"
#include "tests/support/bundle_folder.h"
#include "tests/support/runtime_fixture.h"

namespace kestrin::testing {

// The local bundle configuration as the hot update will provide it.
class BundleConfigStandIn : public runtime::HotfixManager {
 public:
  const runtime::AssetBundleConfig* GetLocalBundleConfig() const override { return config ? &*config : nullptr; }
  std::optional<runtime::AssetBundleConfig> config;
};

// A class system for "__CREATE_LUA_CLASS_FROM_CS": classes are tables in `classes`; an
// instance gets each class function as a closure over itself, since the framework calls
// them without arguments. `journal` collects what the scripts report.
inline constexpr const char* kClassSystem = R"(
journal = {}
classes = {}
local function note(text) journal[#journal + 1] = text end
_G.note = note
function __CREATE_LUA_CLASS_FROM_CS(instance, name)
  local class = classes[name]
  if class == nil then return nil end
  for key, value in pairs(class) do
    if type(value) == "function" then
      instance[key] = function(...) return value(instance, ...) end
    end
  end
  return class
end
)";

// Every other global of the chain, each noting its call.
inline constexpr const char* kOtherGlobals = R"(
function __RELATE_LOCALIZATION_TABLE_DATA() note("relate") return {} end
function __CREATE_PROCEDURE_LUA_CLASS_FROM_CS(t, name) note("procedure " .. name) return t end
function __ON_APPLICATION_PAUSE(paused) note("pause " .. tostring(paused)) end
function __ON_APPLICATION_QUIT() note("quit") end
function __ON_SDK_TGA_INIT() note("tga") end
function __ON_SDK_AF_CONVERSION_DATAS(t) note("conversion " .. tostring(t.af_status)) end
function __ON_SDK_AF_DEEPLINK_DATAS(t) note("deeplink " .. tostring(t.deferred)) end
function __ON_SDK_FIREBASE_MESSAGE_TOKENRECEIVED_RESULT(token) note("token " .. token) end
function __ON_SDK_FIREBASE_MESSAGE_CLICK_RESULT(t) note("click") end
function __ON_GETLOCALIZATION_RESULT(key) return "text of " .. key end
SoundHelper = { PlaySoundByKey = function(key) note("sound " .. key) end }
)";

class LuaHostTest : public RuntimeTest {
 protected:
  static constexpr const char* kLogics = "Assets/LuacScripts/Logics";
  static constexpr const char* kFrameworks = "Assets/LuacScripts/Frameworks";
  static constexpr const char* kTables = "Assets/LuacScripts/Tables";
  static constexpr const char* kLocalizations = "Assets/LuacScripts/Localizations";
  static constexpr const char* kPatch = "Assets/LuacScripts/Patch";

  using Scripts = std::vector<std::pair<std::string, std::string>>;  // asset name, source

  LuaHostTest() : bundles(engine()) {
    runtime::Path::ResetCaches();
    runtime::Timer::ResetStatics();
    WriteTestKeys();
  }
  ~LuaHostTest() override {
    runtime::Timer::ResetStatics();
    runtime::Path::ResetCaches();
  }

  // The framework object: `components` go in this order, then a child "UI" for templates.
  static nlohmann::json Scene(const nlohmann::json& components) {
    return {{"objects", {{{"name", "Kestrin"}, {"components", components}, {"children", {{{"name", "Holder"}}}}}}}};
  }
  static nlohmann::json AllComponents(const std::string& entry = "main") {
    return {{{"type", "Kestrin.Runtime.LauncherComponent"}},
            {{"type", "Kestrin.Runtime.AssetComponent"}},
            {{"type", "Kestrin.Runtime.LuaComponent"}, {"fields", {{"m_EntryLuaScriptName", entry}}}},
            {{"type", "Kestrin.Runtime.UIComponent"}},
            {{"type", "Kestrin.Runtime.HotfixComponent"}},
            {{"type", "Kestrin.Runtime.AFHelper"}, {"id", "af"}},
            {{"type", "Kestrin.Runtime.SDKComponent"}, {"fields", {{"m_AFHelper", {{"ref", "af"}}}}}}};
  }

  // Boots the scene and gives the hot-update component the configuration stand-in.
  void BootHost(const nlohmann::json& components = AllComponents()) {
    Boot(Scene(components));
    lua = runtime::KestrinComponentsGroup::Find<runtime::LuaComponent>();
    if (auto* hotfix = runtime::KestrinComponentsGroup::Find<runtime::HotfixComponent>()) {
      auto standIn = std::make_unique<BundleConfigStandIn>();
      configuration = standIn.get();
      hotfix->SetHotfixManager(std::move(standIn));
    }
  }

  // The bytes as the packer stores them: scrambled under the test Lua key.
  static std::string Scramble(std::string bytes) {
    runtime::CipherHelper::EncryptLuaCodes(std::span<uint8_t>(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()));
    return bytes;
  }
  // Writes a script bundle; `saved` puts it in the saved bundle folder (where a patch lies).
  void AddScripts(const std::string& abPath, const Scripts& scripts, bool saved = false) {
    std::vector<BundleFolder::Asset> assets;
    for (const auto& [name, source] : scripts) assets.push_back({name, engine::AssetKind::Text, Scramble(source)});
    bundles.Add(abPath, assets, {}, saved);
  }
  // The patch file in the saved bundle folder.
  std::filesystem::path PatchFile() const {
    return bundles.Saved() / runtime::AssetBundleNameUtil::BundleNameEncode(BundleFolder::Name(kPatch));
  }
  // Lists the patch bundle in the local configuration with this md5.
  void ListPatch(const std::string& md5) {
    runtime::AssetBundleConfig config;
    std::string name = BundleFolder::Name(kPatch);
    config.bundles.Set(name, {name, "hash", md5, "c", 0, runtime::AssetBundleNameUtil::BundleNameEncode(name)});
    configuration->config = config;
  }
  void ListPatchWithItsMD5() { ListPatch(runtime::MD5Helper::FileMD5(PatchFile())); }

  // The entry script "main" with the class system and every other global.
  void AddEntry(const std::string& extra = "") {
    AddScripts(kFrameworks, {{"main.lua.bytes", std::string(kClassSystem) + kOtherGlobals + extra}});
  }

  std::vector<engine::lua::Value> RunLua(const std::string& code) { return lua->Env()->DoString(code); }
  // What `require(module)` returns, as text, or "error: <message>".
  std::string Require(const std::string& module) {
    engine::lua::Function probe(RunLua(R"(
      return function(name)
        local ok, result = pcall(require, name)
        if ok then return tostring(result) end
        return "error: " .. tostring(result)
      end)")[0]);
    return probe.Call<std::string>(module);
  }
  // The error lines, leaving out those of script bundles a test did not write and those of
  // the UI component, whose canvases and localisation the host's scene lacks.
  std::vector<std::string> Errors() {
    std::vector<std::string> lines;
    for (const std::string& line : log().Texts(engine::LogChannel::Error))
      if (line.find("Lua脚本包不存在!") == std::string::npos &&
          line != "LocalizationComponent 无效。" && line != "Screen UI Canvas Scaler 无效。")
        lines.push_back(line);
    return lines;
  }
  std::vector<std::string> Journal() {
    std::vector<std::string> out;
    engine::lua::Table journal(lua->Env()->Globals().RawGet(std::string("journal")));
    for (size_t i = 1; i <= journal.Length(); ++i) out.push_back(journal.RawGet<std::string>(static_cast<int>(i)));
    return out;
  }

  BundleFolder bundles;
  runtime::LuaComponent* lua = nullptr;
  BundleConfigStandIn* configuration = nullptr;
};

}  // namespace kestrin::testing
