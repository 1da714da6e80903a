// `require` of 500 modules through the Lua host's loaders (the index probe, the read of
// the text asset from its bundle, the unscrambling, then Lua's compile and run), against
// `require` of the same source bytes from plain files through Lua's own file searcher.
// Each iteration clears package.loaded for the 500 modules first. The per_module counter is
// the time per module; the goal is at most twice the plain-file time.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <lua.hpp>
#include <span>
#include <string>
#include <vector>

#include "bench/lua_bench_game.h"
#include "engine/assets/bundle_index.h"
#include "engine/assets/bundle_writer.h"
#include "engine/io/folders.h"
#include "engine/lua/lua.h"
#include "runtime/core/crypto/cipher_helper.h"
#include "runtime/resources/bundles/asset_bundle_name_util.h"

namespace {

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
    std::vector<engine::BundleIndex> indexes(4);
    std::vector<std::vector<std::string>> contents(4);
    for (int i = 0; i < kModules; ++i) {
      std::string source = ModuleSource(i);
      game_.root().Write("plain/" + Name(i) + ".lua", source);
      runtime::CipherHelper::EncryptLuaCodes(
          std::span<uint8_t>(reinterpret_cast<uint8_t*>(source.data()), source.size()));
      std::string asset = "scripts/" + Name(i) + ".lua.bytes";
      indexes[i % 4].assets.push_back({asset, engine::AssetKind::Text, "assets/" + asset});
      contents[i % 4].push_back(std::move(source));
    }
    for (int b = 0; b < 4; ++b) {
      std::string name = runtime::AssetBundleNameUtil::FormatAbPath(std::string("Assets/LuacScripts/") + kRoots[b]);
      indexes[b].name = name;
      testing::WriteFile(game_.engine().folders().builtIn() / "AssetBundles/Android" /
                             runtime::AssetBundleNameUtil::BundleNameEncode(name),
                         engine::WriteBundleArchive(indexes[b], contents[b]));
    }
  }
  engine::lua::State& Env() { return *game_.lua().Env(); }
  std::filesystem::path PlainFolder() const { return game_.root().path() / "plain"; }

 private:
  bench::LuaBenchGame game_;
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
