// Entering and leaving a mini game: the environment, the loader, the bridge chain.
#include "mini_runtime/lua/mini_lua_component.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "mini_runtime/core/mini_kestrin_exception.h"
#include "mini_runtime/lua/mini_encryption.h"
#include "runtime/root/runtime_registry.h"
#include "tests/support/mini_fixture.h"

namespace kestrin::mini {
namespace {

using ::testing::HasSubstr;
namespace lua = engine::lua;

constexpr const char* kPuzzle = "Assets/GameGroups/Puzzle/LuaScripts";
constexpr const char* kRacer = "Assets/GameGroups/Racer/LuaScripts";
constexpr const char* kBroken = "Assets/GameGroups/Broken/LuaScripts";
constexpr const char* kCommon = "Assets/GameGroups/Common/LuaScripts";

// Defines the bridges it is given and counts its runs.
std::string Bridges(const std::vector<int>& defined) {
  static const char* names[] = {"__MINI_CREATE_LUA_CLASS_FROM_CS", "mini_application_pause_callback",
                                "mini_application_quit_callback",  "mini_keyboards_up_callback",
                                "mini_get_res_def_info_callback",  "mini_ui_localizing_callback"};
  std::string code = "bridge_runs = (bridge_runs or 0) + 1\n";
  for (int i = 1; i <= 6; ++i) code += std::string(names[i - 1]) + " = nil\n";
  for (int i : defined) code += std::string(names[i - 1]) + " = function(...) note = '" + names[i - 1] + "' end\n";
  return code;
}

class MiniLuaTest : public testing::MiniTest {
 protected:
  MiniLuaTest() {
    WriteMiniGames({{"Puzzle", kPuzzle}, {"Racer", kRacer}, {"Broken", kBroken}});
    AddScripts(kPuzzle, {{"mini_bridges.lua", Bridges({1, 2, 3, 4, 5, 6})},
                         {"shared.lua", "return 'mini'"},
                         {"later.lua", "return 'later'"}});
    AddScripts(kRacer, {{"mini_bridges.lua", Bridges({1, 2, 4})}});
    AddScripts(kBroken, {{"mini_bridges.lua", "error('bridge failed')"}});
    AddScripts(kCommon, {{"util.lua", "return 'common util'"}, {"mini_bridges.lua", "error('not this one')"}});
    bundles.WriteManifest();
  }

  void AddScripts(const std::string& folder, const std::vector<std::pair<std::string, std::string>>& scripts) {
    std::vector<testing::BundleFolder::Asset> assets;
    for (const auto& [name, source] : scripts) assets.push_back({name, engine::AssetKind::Text, source});
    bundles.Add(folder, assets);
  }

  // A host environment with its own searcher, which knows "shared".
  std::unique_ptr<lua::State> HostState() {
    auto state = std::make_unique<lua::State>();
    runtime::BindRuntime(*state);
    BindMiniRuntime(*state);
    state->SetSearchers({[](const std::string& module) -> std::optional<lua::State::Chunk> {
      if (module == "shared") return lua::State::Chunk{"return 'host'", "shared"};
      return std::nullopt;
    }});
    return state;
  }

  static std::string ErrorOf(const std::function<void()>& run) {
    try {
      run();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "no error";
  }

  bool AllBridgesBound() const {
    return lua->LuaCreateLuaClassFromCSEventDelegate().IsValid() && lua->LuaLocalizingCSEventDelegate().IsValid();
  }
};

TEST_F(MiniLuaTest, HostEnvironmentIsSharedAcrossEntriesWithOneLoader) {
  BootMini();
  auto host = HostState();
  lua->LockMiniGame("Puzzle", "English", host.get());
  EXPECT_EQ(lua->Env(), host.get());
  EXPECT_TRUE(AllBridgesBound());
  EXPECT_TRUE(Camera("screen")->enabled() && Camera("sceneUI")->enabled() && Camera("scene")->enabled());
  auto results = host->DoString("return require('shared'), require('util'), #package.searchers, bridge_runs");
  EXPECT_EQ(results[0].AsString(), "host");  // the host's searcher comes first
  EXPECT_EQ(results[1].AsString(), "common util");
  EXPECT_EQ(results[2].AsInteger(), 3);
  EXPECT_EQ(results[3].AsInteger(), 1);

  lua->UnlockMiniGame();
  EXPECT_EQ(lua->Env(), nullptr);
  EXPECT_FALSE(lua->LuaApplicationPauseFromCSEventDelegate().IsValid());
  EXPECT_FALSE(Camera("screen")->enabled() || Camera("sceneUI")->enabled() || Camera("scene")->enabled());
  EXPECT_THAT(ErrorOf([&] { host->DoString("require('later')"); }), HasSubstr("module 'later' not found"));

  lua->LockMiniGame("Puzzle", "English", host.get());
  results = host->DoString("return #package.searchers, bridge_runs, require('later')");
  EXPECT_EQ(results[0].AsInteger(), 3);
  EXPECT_EQ(results[1].AsInteger(), 1);  // "mini_bridges" stays in package.loaded
  EXPECT_EQ(results[2].AsString(), "later");
  EXPECT_TRUE(AllBridgesBound());
}

TEST_F(MiniLuaTest, AnEnvironmentMadeForTheEntryClosesWhenItsLastHolderGoes) {
  BootMini();
  lua->LockMiniGame("Puzzle", "English", nullptr);
  ASSERT_NE(lua->Env(), nullptr);
  std::weak_ptr<lua::Core> core = lua->Env()->core();
  EXPECT_EQ(lua->Env()->DoString("return #package.searchers, Kestrin.MiniRuntime.MiniRoot.Lua ~= nil")[0].AsInteger(),
            2);  // preload, then the mini loader

  // A load callback from the scripts keeps the state alive past the leave.
  lua->Env()->DoString(R"(
    Kestrin.MiniRuntime.MiniRoot.Asset:LoadAssetAsync("TextAsset", ")" +
                       std::string(kPuzzle) +
                       R"(", "shared.lua", function(record, asset) loaded = asset.text end)
  )");
  lua->UnlockMiniGame();
  Frame();
  ASSERT_FALSE(core.expired());
  EXPECT_NE(core.lock()->L, nullptr);
  engine().threadPool().WaitIdle();
  Frame(3);
  EXPECT_TRUE(core.expired() || core.lock()->L == nullptr);
}

TEST_F(MiniLuaTest, ASecondEntryReadsTheChainAfreshAndStopsAtTheFirstMissingGlobal) {
  BootMini();
  lua->LockMiniGame("Puzzle", "English", nullptr);
  EXPECT_TRUE(AllBridgesBound());
  lua->LockMiniGame("Racer", "French", nullptr);
  EXPECT_TRUE(lua->LuaCreateLuaClassFromCSEventDelegate().IsValid());
  EXPECT_TRUE(lua->LuaApplicationPauseFromCSEventDelegate().IsValid());
  for (const lua::Function* bridge :
       {&lua->LuaApplicationQuitFromCSEventDelegate(), &lua->LuaKeysUpFromCSEventDelegate(),
        &lua->LuaGetResDefInfoEventDelegate(), &lua->LuaLocalizingCSEventDelegate()})
    EXPECT_FALSE(bridge->IsValid());  // 4 exists, but the chain stopped at 3
}

TEST_F(MiniLuaTest, CompiledScriptsAreUnmaskedWithTheConfiguredKey) {
  const std::string key = "TEST-ONLY-minikey-20";  // 20 bytes
  std::string source = "return 'a compiled script of 45 bytes.....'  ";
  ASSERT_EQ(source.size(), 45u);
  std::string masked = MiniEncryption::GetXorBytes(source, key);
  for (size_t i = 0; i < 45; ++i) EXPECT_EQ(masked[i], static_cast<char>(source[i] ^ key[i % 20]));
  WriteMiniGames({{"Puzzle", "Assets/GameGroups/Puzzle/LuacScripts"}});
  AddScripts("Assets/GameGroups/Puzzle/LuacScripts",
             {{"mini_bridges.lua", MiniEncryption::GetXorBytes(Bridges({1}), key)}, {"masked.lua", masked}});
  bundles.WriteManifest();
  BootMini({{"m_EditorResourceMode", false}, {"m_LuacMode", true}}, {{"m_LuacEncrytionKey", key}});
  lua->LockMiniGame("Puzzle", "English", nullptr);
  EXPECT_EQ(lua->Env()->DoString("return require('masked')")[0].AsString(), "a compiled script of 45 bytes.....");
  EXPECT_TRUE(lua->LoadedLuaScriptsDic().Contains("masked.lua"));

  lua->DecryptLuaCodesDelegate = [](const std::string&) { return std::string("return 'hooked'"); };
  lua->Env()->DoString("package.loaded.masked = nil");
  EXPECT_EQ(lua->Env()->DoString("return require('masked')")[0].AsString(), "hooked");
  lua->UnlockMiniGame();
  EXPECT_FALSE(lua->DecryptLuaCodesDelegate);
}

TEST_F(MiniLuaTest, TheLoaderServesOnlyTheEnteredGameAndNamesWithoutExtension) {
  BootMini();
  EXPECT_FALSE(lua->CustomLuaLoader("shared"));  // nothing entered
  lua->LockMiniGame("Puzzle", "English", nullptr);
  EXPECT_FALSE(lua->CustomLuaLoader("shared.lua"));
  std::optional<lua::State::Chunk> chunk = lua->CustomLuaLoader("shared");
  ASSERT_TRUE(chunk);
  EXPECT_EQ(chunk->name, "shared.lua");
  EXPECT_EQ(chunk->bytes, "return 'mini'");
  EXPECT_FALSE(lua->CustomLuaLoader("missing"));
}

TEST_F(MiniLuaTest, BadEntriesFailClearlyAndLeaveTheRuntimeReadyToEnterAgain) {
  BootMini();
  auto host = HostState();
  // A game that is not listed: the loader finds no "mini_bridges".
  EXPECT_THAT(ErrorOf([&] { lua->LockMiniGame("Nope", "English", host.get()); }),
              HasSubstr("module 'mini_bridges' not found"));
  EXPECT_THAT(ErrorOf([&] { lua->LockMiniGame("Puzzle", "Klingon", host.get()); }), HasSubstr("Language 无效。"));
  EXPECT_THAT(ErrorOf([&] { lua->LockMiniGame("Puzzle", "Unspecified", host.get()); }), HasSubstr("Language 无效。"));
  EXPECT_FALSE(lua->LuaCreateLuaClassFromCSEventDelegate().IsValid());

  EXPECT_THAT(ErrorOf([&] { lua->LockMiniGame("Broken", "English", nullptr); }), HasSubstr("bridge failed"));
  lua->UnlockMiniGame();

  lua->LockMiniGame("Puzzle", "English", host.get());
  EXPECT_TRUE(AllBridgesBound());

  MiniRoot::ResetStatics();
  EXPECT_THAT(ErrorOf([&] { lua->LockMiniGame("Puzzle", "English", host.get()); }), HasSubstr("MiniRoot.Asset 无效。"));
}

TEST_F(MiniLuaTest, AMissingGameListIsReported) {
  std::filesystem::remove(gameFolder() / "resources" / "MiniGames.txt");
  BootMini();
  EXPECT_THAT(ErrorOf([&] { lua->LockMiniGame("Puzzle", "English", nullptr); }), HasSubstr("MiniGames 无效。"));
  EXPECT_EQ(lua->Env(), nullptr);
}

TEST_F(MiniLuaTest, PauseAndQuitReachTheGameOnlyWhileTheBridgesAreBound) {
  BootMini();
  auto host = HostState();
  lua->LockMiniGame("Puzzle", "English", host.get());
  engine().application().RaisePause(true);
  EXPECT_EQ(host->Globals().RawGet(std::string("note")).AsString(), "mini_application_pause_callback");
  host->DoString("note = nil");
  lua->UnlockMiniGame();
  engine().application().RaisePause(false);
  EXPECT_TRUE(host->Globals().RawGet(std::string("note")).IsNil());
}

TEST_F(MiniLuaTest, ScriptsReachTheMiniRuntimeUnderItsNamespace) {
  BootMini();
  auto host = HostState();
  engine::LogCapture capture;
  auto results = host->DoString(R"(
    local Mini = Kestrin.MiniRuntime
    local Group = Mini.MiniKestrinComponentsGroup
    Mini.MiniRoot.Lua:LockMiniGame("Puzzle", "English", _G)
    Mini.MiniLog.Debug("grey {0}", 1)
    return Group.GetComponent("MiniLuaComponent") == Mini.MiniRoot.Lua,
           Group.GetComponent("Kestrin.MiniRuntime.MiniLuaComponent") == Mini.MiniRoot.Lua,
           Group.GetComponent("miniluacomponent"),
           Mini.MiniTxt.Format("{0}-{1}", 1, 2),
           require("shared"),
           Mini.MiniRoot.Lua.Env == _G
  )");
  EXPECT_EQ(results[0].AsBool(), true);
  EXPECT_EQ(results[1].AsBool(), true);
  EXPECT_TRUE(results[2].IsNil());
  EXPECT_EQ(results[3].AsString(), "1-2");
  EXPECT_EQ(results[4].AsString(), "host");
  EXPECT_EQ(results[5].AsBool(), true);
  EXPECT_TRUE(capture.Contains(engine::LogChannel::Plain, "<color=#888888>grey 1</color>"));
  EXPECT_THAT(ErrorOf([&] { host->DoString("Kestrin.MiniRuntime.MiniLog.Fatal('stop')"); }), HasSubstr("stop"));
  EXPECT_THAT(
      ErrorOf([&] { host->DoString("Kestrin.MiniRuntime.MiniRoot.Lua:LockMiniGame('Puzzle', 'English', {})"); }),
      HasSubstr("Env 无效。"));
  host->DoString("Kestrin.MiniRuntime.MiniRoot.Lua:UnlockMiniGame()");
  EXPECT_EQ(lua->Env(), nullptr);
}

}  // namespace
}  // namespace kestrin::mini
