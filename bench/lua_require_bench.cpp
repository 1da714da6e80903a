// `require` of 500 modules through the Lua host's loaders (the index probe, the read of
// the text asset from its bundle, the unscrambling, then Lua's compile and run), against
// `require` of the same source bytes from plain files through Lua's own file searcher.
// Each iteration clears package.loaded for the 500 modules first. The per_module counter is
// the time per module; the goal is at most twice the plain-file time.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <lua.hpp>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/bundle_index.h"
#include "engine/assets/bundle_writer.h"
#include "engine/assets/scene_file.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/io/folders.h"
#include "engine/lua/lua.h"
#include "runtime/core/crypto/cipher_helper.h"
#include "runtime/core/lua/lua_component.h"
#include "runtime/core/root/kestrin_components_group.h"
#include "runtime/resources/bundles/asset_bundle_name_util.h"
#include "runtime/runtime_registry.h"

namespace {

namespace fs = std::filesystem;
using namespace kestrin;

constexpr int kModules = 500;
constexpr const char* kRoots[] = {"Logics", "Frameworks", "Tables", "Localizations"};

// A module of about 1.5 KB: a table of small functions and data, as game scripts are.
std::string ModuleSource(int index) {
  std::string source = "local M = { id = " + std::to_string(index) + ", names = {";
  for (int i = 0; i < 20; ++i) source += "\"item_" + std::to_string(index) + "_" + std::to_string(i) + "\", ";
  source += "} }\n";
  for (int i = 0; i < 12; ++i)
    source += "function M.f" + std::to_string(i) + "(a, b)\n  local total = a or 0\n  for k = 1, (b or " +
              std::to_string(i + 1) + ") do total = total + k * " + std::to_string(i) + " end\n  return total\nend\n";
  return source + "return M\n";
}

std::string Name(int index) { return "module_" + std::to_string(index); }

class Fixture {
 public:
  Fixture() {
    std::random_device random;
    root_ = fs::temp_directory_path() / ("kestrin-bench-" + std::to_string(random()) + std::to_string(random()));
    engine::EngineLog::SetConsoleEnabled(false);
    runtime::RegisterRuntimeTypes();
    Write(root_ / "game/resources/Aes.json",
          R"({"type": "Kestrin.Runtime.AesPassward", "fields": {"ArchiveKey": "TEST-ONLY-archive-key-0123456789",
             "HttpKey": "TEST-ONLY-http-key-0123456789abc", "NormalKey": "TEST-ONLY-normal-key-0123456789a",
             "NormalIv": "TEST-ONLY-iv-012", "LuaKey": "TEST-ONLY-lua-key"}})");
    Write(root_ / "game/boot.json", R"({"objects": [{"name": "Kestrin", "components": [
             {"type": "Kestrin.Runtime.LauncherComponent"}, {"type": "Kestrin.Runtime.AssetComponent"},
             {"type": "Kestrin.Runtime.LuaComponent", "fields": {"m_EntryLuaScriptName": "main"}}]}]})");
    engine::EngineOptions options;
    options.gameFolder = root_ / "game";
    options.dataFolder = root_ / "data";
    options.clock = std::make_shared<engine::ManualClock>();
    options.workerThreads = 1;
    engine_ = std::make_unique<engine::Engine>(options);
    engine::LoadSceneFile(*engine_, root_ / "game/boot.json", "boot.json");
    lua_ = runtime::KestrinComponentsGroup::Find<runtime::LuaComponent>();

    std::vector<engine::BundleIndex> indexes(4);
    std::vector<std::vector<std::string>> contents(4);
    for (int i = 0; i < kModules; ++i) {
      std::string source = ModuleSource(i);
      Write(root_ / "plain" / (Name(i) + ".lua"), source);
      runtime::CipherHelper::EncryptLuaCodes(
          std::span<uint8_t>(reinterpret_cast<uint8_t*>(source.data()), source.size()));
      std::string asset = "scripts/" + Name(i) + ".lua.bytes";
      indexes[i % 4].assets.push_back({asset, engine::AssetKind::Text, "assets/" + asset});
      contents[i % 4].push_back(std::move(source));
    }
    for (int b = 0; b < 4; ++b) {
      std::string name = runtime::AssetBundleNameUtil::FormatAbPath(std::string("Assets/LuacScripts/") + kRoots[b]);
      indexes[b].name = name;
      Write(
          engine_->folders().builtIn() / "AssetBundles/Android" / runtime::AssetBundleNameUtil::BundleNameEncode(name),
          engine::WriteBundleArchive(indexes[b], contents[b]));
    }
  }
  ~Fixture() {
    lua_ = nullptr;
    engine_.reset();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  engine::lua::State& Env() { return *lua_->Env(); }
  fs::path PlainFolder() const { return root_ / "plain"; }

 private:
  static void Write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }

  fs::path root_;
  std::unique_ptr<engine::Engine> engine_;
  runtime::LuaComponent* lua_ = nullptr;
};

constexpr const char* kRequireAll = R"(
  local count = ...
  return function()
    for i = 0, count - 1 do
      local name = "module_" .. i
      package.loaded[name] = nil
      if require(name).id ~= i then error("wrong module " .. name) end
    end
  end
)";

void PerModule(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * kModules);
  state.counters["per_module"] =
      benchmark::Counter(kModules, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_RequireFromScriptBundles(benchmark::State& state) {
  Fixture fixture;
  engine::lua::Function requireAll(fixture.Env().Load(kRequireAll, "=bench").CallMulti(kModules)[0]);
  requireAll.Call();  // the first call loads and indexes the bundles
  for (auto _ : state) requireAll.Call();
  PerModule(state);
}
BENCHMARK(BM_RequireFromScriptBundles)->Unit(benchmark::kMillisecond);

void BM_RequireFromPlainFiles(benchmark::State& state) {
  Fixture fixture;
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  std::string setup = "package.path = '" + (fixture.PlainFolder() / "?.lua").string() + "'\n" + kRequireAll;
  if (luaL_loadstring(L, setup.c_str()) != LUA_OK) state.SkipWithError(lua_tostring(L, -1));
  lua_pushinteger(L, kModules);
  lua_call(L, 1, 1);
  int requireAll = luaL_ref(L, LUA_REGISTRYINDEX);
  for (auto _ : state) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, requireAll);
    if (lua_pcall(L, 0, 0, 0) != LUA_OK) {
      state.SkipWithError(lua_tostring(L, -1));
      break;
    }
  }
  lua_close(L);
  PerModule(state);
}
BENCHMARK(BM_RequireFromPlainFiles)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
