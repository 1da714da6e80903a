// The asset facade as the scripts call it: Lua callbacks, taking them back, template
// parameters and the debug views.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/bundle_assets.h"
#include "engine/core/type_builder.h"
#include "engine/lua/lua.h"
#include "runtime/resources/assets/prefab_lua_behaviour.h"
#include "runtime/root/runtime_registry.h"
#include "tests/runtime/resources/assets/asset_fixture.h"

namespace kestrin::runtime {
namespace {

using engine::AssetKind;
using engine::LogChannel;

// Keeps the Lua parameter table it is handed.
class ParamsProbe : public engine::Behaviour, public PrefabLuaBehaviour {
  KESTRIN_OBJECT(ParamsProbe, engine::Behaviour)

 public:
  void SetLuaParams(const engine::lua::Table& luaParams) override { params = luaParams; }
  void AwakeAppended(bool) override { ++bound; }
  engine::lua::Table params;
  int bound = 0;
};
const engine::TypeInfo& ParamsProbe::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<ParamsProbe>("Tests.ParamsProbe");
  return type;
}

class AssetLuaTest : public testing::AssetTest {
 protected:
  AssetLuaTest() {
    engine::TypeRegistry::Global().Add(ParamsProbe::StaticType());
    folder.Add("Assets/UI", {{"a", AssetKind::Text, "hello"},
                             {"Panel", AssetKind::Template,
                              R"({"template": {"name": "Panel", "components": [{"type": "Tests.ParamsProbe"}]}})"},
                             {"Level", AssetKind::Scene, R"({"objects": [{"name": "LevelRoot"}]})"}});
    Start(/*assetDelay=*/2);
    BindRuntime(lua);
    engine::lua::Stack<AssetComponent*>::Push(lua.L(), asset);
    lua_setglobal(lua.L(), "asset");
    engine::lua::Stack<engine::Transform*>::Push(lua.L(), world().CreateObject("Parent")->transform());
    lua_setglobal(lua.L(), "parent");
  }
  ~AssetLuaTest() override { lua.DoString("calls = nil; asset = nil; parent = nil; kept = nil"); }

  std::vector<engine::lua::Value> Run(const std::string& code) { return lua.DoString(code); }
  std::string Calls() { return Run("return table.concat(calls, ' ')")[0].AsString().value_or("?"); }
  void StepUntil(const std::string& condition) {
    for (int i = 0; i < 10 && !Run("return " + condition)[0].AsBool().value_or(false); ++i) Step();
  }

  engine::lua::State lua;
};

TEST_F(AssetLuaTest, LuaCallbacksAreServedAndTakenBackByTheSameFunction) {
  Run(R"(
    calls = {}
    local function record(abPath, name, object) calls[#calls + 1] = abPath .. "/" .. name .. "=" .. object.text end
    local function taken() calls[#calls + 1] = "taken" end
    asset:LoadAssetAsync("Text", "Assets/UI", "a", taken)
    asset:LoadAssetAsync("Text", "Assets/UI", "a", record)
    asset.AssetLoadManager:RemoveCallBack("Text", "Assets/UI", "a", taken)
  )");
  StepUntil("#calls > 0");
  EXPECT_EQ(Calls(), "Assets/UI/a=hello");
  EXPECT_EQ(Run("return asset.LoadedAssetList['Assets/UI/a'].RefCount")[0].AsInteger(), 1);
  EXPECT_EQ(Run("return asset.LoadedABList['assets@ui.bundle'].RefCount")[0].AsInteger(), 1);

  // An immediate release calls back during the call.
  Run(R"(
    local a = asset.LoadedAssetList['Assets/UI/a'].Asset
    asset:UnloadAsset(a, function(abPath, name) calls[#calls + 1] = "unloaded " .. name end, true)
    calls[#calls + 1] = "after"
  )");
  EXPECT_EQ(Calls(), "Assets/UI/a=hello unloaded a after");
  EXPECT_TRUE(Run("return asset.LoadedAssetList['Assets/UI/a'] == nil")[0].AsBool().value_or(false));
}

TEST_F(AssetLuaTest, TemplatesGetTheirLuaParametersAndBadArgumentsAreReported) {
  Run(R"(
    calls = {}
    local now = asset:LoadPrefabSync("Assets/UI", "Panel", parent, { id = "sync" })
    calls[#calls + 1] = now.name .. "@" .. now.transform.parent.gameObject.name
    asset:LoadPrefabAsync("Assets/UI", "Panel", parent, { id = "async" }, function(abPath, name, instance)
      calls[#calls + 1] = name .. ":" .. tostring(instance ~= nil)
      kept = instance
    end)
  )");
  StepUntil("kept ~= nil");
  EXPECT_EQ(Calls(), "Panel@Parent Panel:true");
  auto* probe =
      Run("return kept")[0].IsNil() ? nullptr : world().Find("Parent")->GetChild(1)->GetComponent<ParamsProbe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->params.RawGet<std::string>(std::string("id")), "async");
  EXPECT_EQ(probe->bound, 1);
  EXPECT_EQ(Run("return asset.LoadedPrefabList['Assets/UI/Panel'].RefCount")[0].AsInteger(), 2);
  // Live instances are listed by their instance id.
  EXPECT_EQ(Run("return asset.PrefabLoadManager.GOInstanceIDList[kept:GetInstanceID()].AssetName")[0].AsString(),
            "Panel");
  Run("asset:DestroyPrefabSync(kept, true); kept = nil");
  EXPECT_EQ(Run("return asset.LoadedPrefabList['Assets/UI/Panel'].RefCount")[0].AsInteger(), 1);

  log().Clear();
  EXPECT_TRUE(Run("return asset:LoadAssetSync(nil, 'Assets/UI', 'a')")[0].IsNil());
  Run("asset:LoadPrefabSync('Assets/UI', 'Panel', nil)");
  EXPECT_EQ(log().Texts(LogChannel::Error),
            (std::vector<std::string>{
                "AssetComponent.LoadAssetSync typeName 无效。typeName :  , abPath : Assets/UI , assetName :a",
                "AssetComponent.LoadPrefabSync parent 无效。abPath : Assets/UI,assetName : Panel"}));
}

TEST_F(AssetLuaTest, AFailingLuaCallbackReachesTheFrameAfterTheOthersRan) {
  Run(R"(
    calls = {}
    asset:LoadAssetAsync("Text", "Assets/UI", "a", function() error("script failure") end)
    asset:LoadAssetAsync("Text", "Assets/UI", "a", function() calls[#calls + 1] = "second" end)
  )");
  StepUntil("#calls > 0");
  EXPECT_EQ(Calls(), "second");
  EXPECT_TRUE(log().Contains(LogChannel::Error, "script failure"));
  EXPECT_EQ(Run("return asset.LoadedAssetList['Assets/UI/a'].RefCount")[0].AsInteger(), 2);
}

TEST_F(AssetLuaTest, AScriptDrivesTheLoadersItselfButNotFromInsideTheirCallbacks) {
  Run(R"(
    calls = {}
    asset:LoadAssetSync("Text", "Assets/UI", "a")
    local loaders = asset.AssetLoadManager
    local function nested(abPath, name)
      calls[#calls + 1] = "first"
      loaders:Update()
      loaders.ABLoadManager:Update()
      asset.PrefabLoadManager:Update()
      calls[#calls + 1] = "first-end"
    end
    asset:LoadAssetAsync("Text", "Assets/UI", "a", nested)
    asset:LoadAssetAsync("Text", "Assets/UI", "missing", nested)
    asset:LoadAssetAsync("Text", "Assets/UI", "a", function() calls[#calls + 1] = "second" end)
  )");
  // Answered by the script's own step, without an engine frame; the steps asked for from
  // inside a callback do nothing, so every callback runs once and in order.
  Run("asset.AssetLoadManager:Update()");
  EXPECT_EQ(Calls(), "first first-end second");
  StepUntil("#calls >= 5");  // the failed load answers null once its bundle has been read
  EXPECT_EQ(Calls(), "first first-end second first first-end");
}

TEST_F(AssetLuaTest, AScriptUnloadsASceneByTheHandleOfOneOfItsObjects) {
  Run(R"(
    calls = {}
    asset:LoadAssetAsync("Scene", "Assets/UI", "Level", function(abPath, name, object)
      calls[#calls + 1] = name .. ":" .. tostring(object)
    end)
  )");
  StepUntil("#calls > 0");
  Run(R"(
    kept = Engine.GameObject.Find("LevelRoot").scene
    calls[#calls + 1] = kept.name .. ":" .. tostring(kept.isLoaded)
    asset:UnloadAsset(kept, function(abPath, name) calls[#calls + 1] = "unloaded " .. name end, true)
  )");
  EXPECT_EQ(Calls(), "Level:nil Level:true unloaded Level");
  Step(2);
  EXPECT_EQ(world().FindScene("Level"), nullptr);
  // The handle outlives its scene: it reads as not loaded, and unloading it does nothing.
  Run("calls = {}; asset.AssetLoadManager:Unload(kept, function() calls[1] = 'again' end, true)");
  EXPECT_EQ(Calls(), "");
  EXPECT_FALSE(Run("return kept.isLoaded")[0].AsBool().value_or(true));
  EXPECT_THAT(Run("return select(2, pcall(asset.UnloadAsset, asset, 'Level'))")[0].AsString().value_or(""),
              ::testing::HasSubstr("Engine.Object or Engine.Scene"));
}

}  // namespace
}  // namespace kestrin::runtime
