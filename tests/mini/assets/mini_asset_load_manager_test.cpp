// The mini asset cache behind MiniRoot.Asset: keys, counts, delays and failed loads.
#include "mini_runtime/assets/mini_asset_load_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/bundle_assets.h"
#include "engine/assets/bundles.h"
#include "mini_runtime/core/mini_kestrin_exception.h"
#include "mini_runtime/mini_registry.h"
#include "runtime/root/runtime_registry.h"
#include "tests/support/mini_fixture.h"

namespace kestrin::mini {
namespace {

using ::testing::ElementsAre;
using Record = MiniAssetLoadManager::Record;

constexpr const char* kUI = "Assets/GameGroups/Puzzle/UI";
constexpr const char* kLevels = "Assets/GameGroups/Puzzle/Levels";

class MiniAssetCacheTest : public testing::MiniTest {
 protected:
  MiniAssetCacheTest() {
    // The UI bundle is the game's root bundle and the levels bundle is not, so the UI bundle is
    // the one that can close in the engine.
    WriteMiniGames({{"Puzzle", kUI}});
    bundles.Add(kUI, {{"coin", engine::AssetKind::Text, "coin"}, {"gem", engine::AssetKind::Text, "gem"}});
    bundles.Add(kLevels, {{"Level1", engine::AssetKind::Scene, R"({"objects": [{"name": "LevelRoot"}]})"}});
    bundles.WriteManifest();
  }

  // The mini runtime is booted before the asset pointer is used, so a test calls this before
  // anything else that goes through asset.
  MiniAssetLoadManager& Cache() {
    BootMini();
    asset->LoadManifest();
    return *asset->AssetLoadManager();
  }
  // One frame is not enough for a whole load: the bundle has to arrive before the asset in it can
  // be requested. The tests pass 4 to leave room for these steps and for the callback pass.
  void FinishLoads(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      engine().threadPool().WaitIdle();
      Frame();
    }
  }
  // A bundle with no record and one with a count of 0 both give 0 here, so this tells whether
  // references remain, not whether the record is gone.
  int BundleCount(const std::string& abPath) {
    const MiniABLoadManager::Record* record =
        asset->AssetLoadManager()->ABLoadManager().FindLoaded(MiniABLoadManager::GetABFormatPath(abPath));
    return record ? (*record)->RefCount : 0;
  }
};

TEST_F(MiniAssetCacheTest, RefusedArgumentsLoadNothing) {
  Cache();
  // UI/coin is not a bundle path from the manifest. The next two calls leave out the type and the
  // asset name.
  EXPECT_EQ(asset->LoadAssetSync("TextAsset", "UI/coin", "coin"), nullptr);
  EXPECT_EQ(asset->LoadAssetSync("", kUI, "coin"), nullptr);
  EXPECT_EQ(asset->LoadAssetSync("TextAsset", kUI, ""), nullptr);
  // Without a callback nobody could receive the asset or release its reference, so no request is
  // made.
  asset->LoadAssetAsync("TextAsset", kUI, "coin", nullptr);
  EXPECT_TRUE(asset->AssetLoadManager()->LoadingList().empty());
  EXPECT_FALSE(asset->IsAssetExist("TextAsset", "", "coin"));
  EXPECT_TRUE(engine().bundles().GetAllLoadedAssetBundles().empty());
}

TEST_F(MiniAssetCacheTest, KeysCarryTheSuffixOnlyInEditorResourceMode) {
  // The two managers differ only in the first argument, the editor resource mode.
  MiniAssetLoadManager device(false, 3600, 50), editor(true, 3600, 50);
  EXPECT_EQ(device.GetAssetPath("Sprite", "Assets/UI", "coin"), "Assets/UI/coin");
  EXPECT_EQ(editor.GetAssetPath("Sprite", "Assets/UI", "coin"), "Assets/UI/coin.png");
  // A type without a known suffix keeps the bare path, in editor mode as well.
  EXPECT_EQ(editor.GetAssetPath("Unknown", "Assets/UI", "coin"), "Assets/UI/coin");
}

TEST_F(MiniAssetCacheTest, AsyncCallbacksRunInTheNextPassWithOneReferenceEach) {
  MiniAssetLoadManager& cache = Cache();
  std::vector<std::string> seen;
  // The cast of a null asset gives null, so a failed load is noted as "none" and does not crash
  // the callback.
  auto note = [&seen](const Record& record, engine::Object* loaded) {
    auto* text = dynamic_cast<engine::TextAsset*>(loaded);
    seen.push_back(record->AssetName + "=" + (text ? std::string(text->text()) : "none"));
  };
  asset->LoadAssetAsync("TextAsset", kUI, "coin", note);
  asset->LoadAssetAsync("TextAsset", kUI, "coin", note);
  // Two requests for the same type, path and name share one loading record.
  EXPECT_EQ(cache.LoadingList().size(), 1u);
  FinishLoads(4);
  EXPECT_THAT(seen, ElementsAre("coin=coin", "coin=coin"));
  Record record = cache.GetLoadedAssetObjectFromList("TextAsset", kUI, "coin");
  ASSERT_NE(record, nullptr);
  // The record is shared but the references are not: each callback that ran took one, and its
  // receiver has to release it.
  EXPECT_EQ(record->RefCount, 2);

  asset->LoadAssetAsync("TextAsset", kUI, "coin", note);
  EXPECT_EQ(seen.size(), 2u);  // never inside the call
  // The asset is already loaded, so a single pass is enough to run the queued callback and take
  // its reference.
  Frame();
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(record->RefCount, 3);
}

TEST_F(MiniAssetCacheTest, ReleasedAssetsWaitTheirDelayAndAReleaseAtZeroIsIgnored) {
  MiniAssetLoadManager& cache = Cache();
  cache.SetUnloadAssetDelayFrameNum(3);
  engine::Object* coin = asset->LoadAssetSync("TextAsset", kUI, "coin");
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(BundleCount(kUI), 1);
  asset->UnloadAsset(coin, nullptr, false);
  asset->UnloadAsset(coin, nullptr, false);  // already 0
  // The delay of 3 does not mean three passes. The asset has to be found after four of them, and
  // the ignored second release must not shorten the wait.
  for (int pass = 0; pass < 4; ++pass) {
    cache.Update();
    EXPECT_NE(cache.GetLoadedAssetObjectFromList("TextAsset", kUI, "coin"), nullptr) << pass;
  }
  bool unloaded = false;
  // The callback is put on the waiting record itself, and this has to happen before the fifth pass
  // takes that record away.
  cache.GetUnLoadAssetObjectFromList("TextAsset", kUI, "coin")
      ->AssetUnloadOverCallbackList.push_back([&unloaded](const Record&) { unloaded = true; });
  cache.Update();  // the fifth pass: 3 steps to 0, one to -1, then the unload
  EXPECT_EQ(cache.GetLoadedAssetObjectFromList("TextAsset", kUI, "coin"), nullptr);
  EXPECT_TRUE(unloaded);

  // A new reference within the delay cancels the unload; rightNow unloads at once.
  engine::Object* gem = asset->LoadAssetSync("TextAsset", kUI, "gem");
  asset->UnloadAsset(gem, nullptr, false);
  // The waiting record is taken back into use with a count of 1, so the next pass has nothing to
  // unload.
  asset->LoadAssetSync("TextAsset", kUI, "gem");
  cache.Update();
  EXPECT_TRUE(cache.UnloadList().empty());
  // With rightNow the record is gone when the call returns, and no Update is needed.
  asset->UnloadAsset(gem, nullptr, true);
  EXPECT_EQ(cache.GetLoadedAssetObjectFromList("TextAsset", kUI, "gem"), nullptr);
  // Coin and gem each held a reference to the bundle, and both have been given back.
  EXPECT_EQ(BundleCount(kUI), 0);
}

TEST_F(MiniAssetCacheTest, AMissingAssetGivesItsBundleReferenceBack) {
  MiniAssetLoadManager& cache = Cache();
  // The bundle has to be loaded to find out that the asset is missing, so its reference is already
  // taken when the load fails and must be returned.
  EXPECT_EQ(asset->LoadAssetSync("TextAsset", kUI, "missing"), nullptr);
  EXPECT_EQ(BundleCount(kUI), 0);

  std::vector<std::string> seen;
  asset->LoadAssetAsync("TextAsset", kUI, "missing", [&seen](const Record& record, engine::Object* loaded) {
    seen.push_back(loaded ? "asset" : "none");
    // The callback is told of the failure but takes no reference, so it has nothing to release.
    EXPECT_EQ(record->RefCount, 0);
  });
  FinishLoads(4);
  EXPECT_THAT(seen, ElementsAre("none"));
  EXPECT_TRUE(cache.LoadingList().empty());
  // A failed record is kept in neither list, so a later request would start afresh.
  EXPECT_TRUE(cache.LoadedList().empty());
  EXPECT_EQ(BundleCount(kUI), 0);
}

TEST_F(MiniAssetCacheTest, ATakenBackCallbackIsNeverCalledAndTakesNoReference) {
  MiniAssetLoadManager& cache = Cache();
  std::vector<std::string> seen;
  // Each call makes a callback with an identity of its own. Copies of one callback count as the
  // same, which is how RemoveCallBack finds the one passed to LoadAssetAsync earlier.
  auto named = [&seen](std::string name) {
    return MiniAssetLoadManager::MiniAssetLoadOverCallback(
        [&seen, name](const Record&, engine::Object* loaded) { seen.push_back(name + (loaded ? "" : ":none")); });
  };
  // Loading, loaded (queued for the next pass), and failed (due with no asset) records.
  auto loadingKept = named("loading"), loadingTaken = named("loading-taken");
  asset->LoadAssetAsync("TextAsset", kUI, "coin", loadingTaken);
  asset->LoadAssetAsync("TextAsset", kUI, "coin", loadingKept);
  cache.RemoveCallBack("TextAsset", kUI, "coin", loadingTaken);
  cache.RemoveCallBack("TextAsset", kUI, "coin", loadingTaken);  // only the first copy: nothing left
  // A callback that was never added, an asset nobody asked for and a null callback are all
  // ignored, and the callbacks still waiting are left alone.
  cache.RemoveCallBack("TextAsset", kUI, "coin", named("never added"));
  cache.RemoveCallBack("TextAsset", kUI, "unknown", loadingKept);
  cache.RemoveCallBack("TextAsset", kUI, "coin", nullptr);
  FinishLoads(4);
  EXPECT_THAT(seen, ElementsAre("loading"));
  Record coin = cache.GetLoadedAssetObjectFromList("TextAsset", kUI, "coin");
  // Two requests were made, but only the callback that ran took a reference.
  EXPECT_EQ(coin->RefCount, 1);

  auto loadedTaken = named("loaded-taken");
  asset->LoadAssetAsync("TextAsset", kUI, "coin", loadedTaken);
  // Coin is loaded, so this callback is waiting for the next pass and can still be taken out in
  // between.
  cache.RemoveCallBack("TextAsset", kUI, "coin", loadedTaken);
  auto failedTaken = named("failed-taken");
  asset->LoadAssetAsync("TextAsset", kUI, "missing", failedTaken);
  asset->LoadAssetAsync("TextAsset", kUI, "missing", named("failed"));
  // The request ends empty: its callbacks are due in the next pass.
  for (int frame = 0; frame < 10 && cache.GetLoadingAssetObjectFromList("TextAsset", kUI, "missing"); ++frame)
    FinishLoads();
  // The loop above gives up after ten frames, so this makes sure the request has really ended
  // before its waiting callbacks are touched.
  ASSERT_EQ(cache.GetLoadingAssetObjectFromList("TextAsset", kUI, "missing"), nullptr);
  // The record is no longer loading and never became loaded, yet its callbacks must still be found
  // and removed.
  cache.RemoveCallBack("TextAsset", kUI, "missing", failedTaken);
  FinishLoads(2);
  EXPECT_THAT(seen, ElementsAre("loading", "failed:none"));
  // Neither the callback taken from the loaded record nor the failed load has changed coin's
  // count.
  EXPECT_EQ(coin->RefCount, 1);
}

TEST_F(MiniAssetCacheTest, LuaTakesBackACallbackByTheFunctionItPassed) {
  Cache();
  engine::lua::State state;
  runtime::BindRuntime(state);
  BindMiniRuntime(state);
  // The function in taken goes from Lua to C++ twice, once to load and once to be removed, and
  // both must be recognised as the same callback. The list seen is global so that a later chunk
  // can read it.
  state.DoString(R"(
    local asset = Kestrin.MiniRuntime.MiniRoot.Asset
    seen = {}
    local taken = function(record, loaded) seen[#seen + 1] = 'taken' end
    asset:LoadAssetAsync('TextAsset', 'Assets/GameGroups/Puzzle/UI', 'coin', taken)
    asset:LoadAssetAsync('TextAsset', 'Assets/GameGroups/Puzzle/UI', 'coin',
                         function(record, loaded) seen[#seen + 1] = 'kept' end)
    asset.AssetLoadManager:RemoveCallBack('TextAsset', 'Assets/GameGroups/Puzzle/UI', 'coin', taken)
  )");
  FinishLoads(4);
  // Only the second function has run; a missed removal would give "taken,kept".
  EXPECT_EQ(state.DoString("return table.concat(seen, ',')")[0].AsString(), "kept");
}

TEST_F(MiniAssetCacheTest, OneLuaErrorAmongLoadCallbacksLeavesOneUpdateAfterAllRan) {
  MiniAssetLoadManager& cache = Cache();
  engine::lua::State state;
  std::vector<int> order;
  engine::lua::Function raise(state.DoString("return function() error('second failed') end")[0]);
  // Loading first puts the four callbacks below on a loaded record, so they are all due in the
  // same Update and their order can be compared.
  asset->LoadAssetSync("TextAsset", kUI, "coin");
  asset->LoadAssetAsync("TextAsset", kUI, "coin", [&order](const Record&, engine::Object*) { order.push_back(1); });
  asset->LoadAssetAsync("TextAsset", kUI, "coin", [&order, raise](const Record&, engine::Object*) {
    order.push_back(2);
    raise.Call();
  });
  asset->LoadAssetAsync("TextAsset", kUI, "coin", [&order](const Record&, engine::Object*) {
    order.push_back(3);
    throw MiniKestrinException("swallowed");
  });
  asset->LoadAssetAsync("TextAsset", kUI, "coin", [&order](const Record&, engine::Object*) { order.push_back(4); });
  // The Lua error of the second callback leaves Update only after the fourth has run, while the
  // MiniKestrinException of the third is swallowed.
  EXPECT_THROW(cache.Update(), engine::lua::LuaError);
  EXPECT_THAT(order, ElementsAre(1, 2, 3, 4));
  // The list is emptied although an error left the pass, so the next Update calls nobody a second
  // time.
  EXPECT_TRUE(cache.GetLoadedAssetObjectFromList("TextAsset", kUI, "coin")->AssetLoadOverCallbackList.empty());
  // One reference from the sync load and four from the callbacks; the two that threw keep theirs.
  EXPECT_EQ(cache.GetLoadedAssetObjectFromList("TextAsset", kUI, "coin")->RefCount, 5);
  EXPECT_NO_THROW(cache.Update());
}

TEST_F(MiniAssetCacheTest, ASyncLoadFinishesAPendingAsyncLoadOnce) {
  MiniAssetLoadManager& cache = Cache();
  int calls = 0;
  asset->LoadSceneAsync(kLevels, "Level1", [&calls](const Record&, engine::Object*) { ++calls; });
  asset->LoadSceneSync(kLevels, "Level1");  // the bundle is still pending
  // The sync load puts the scene's objects into the world before it returns, without waiting for a
  // frame.
  EXPECT_NE(world().Find("LevelRoot"), nullptr);
  FinishLoads(4);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(cache.Scenes().size(), 1u);
  // Counts scenes by name, because the pending request could otherwise open the same level a
  // second time when its bundle arrives.
  int roots = 0;
  for (engine::Scene* scene : world().Scenes())
    if (scene->name() == "Level1") ++roots;
  EXPECT_EQ(roots, 1);
  Record scene = cache.GetLoadedAssetObjectFromList("Scene", kLevels, "Level1");
  // One reference for the async request and one for the sync load, so two unloads are needed
  // below.
  EXPECT_EQ(scene->RefCount, 2);

  // Released, a scene goes at once.
  asset->UnloadScene("Level1", nullptr);
  asset->UnloadScene("Level1", nullptr);
  EXPECT_TRUE(cache.Scenes().empty());
  // The scene has left the cache already, but its objects get frames to go before the world is
  // searched.
  FinishLoads(2);
  EXPECT_EQ(world().Find("LevelRoot"), nullptr);
}

TEST_F(MiniAssetCacheTest, AHostHeldRootBundleIsReusedAndItsAssetsStayValid) {
  std::string file = (bundles.BuiltIn() / MiniABLoadManager::GetABFormatPath(kUI)).generic_string();
  // The host opens the bundle before the mini runtime is booted, so the cache finds it open when
  // it loads from it.
  engine::AssetBundle* hosts = engine().bundles().LoadFromFile(file);
  engine::Ref<engine::Object> hostCoin = hosts->LoadAsset("coin");
  MiniAssetLoadManager& cache = Cache();
  engine::Object* coin = asset->LoadAssetSync("TextAsset", kUI, "coin");
  // Host and cache share one open bundle and therefore get the very same asset object, not two
  // copies.
  EXPECT_EQ(coin, hostCoin.Get());
  // The asset is released at once, but its bundle only goes in the Update that follows.
  asset->UnloadAsset(coin, nullptr, true);
  cache.Update();
  EXPECT_TRUE(cache.ABLoadManager().LoadedABList().empty());
  // Only the host's hold is left, and with it the bundle and the asset the host took from it stay
  // usable.
  EXPECT_EQ(hosts->holds(), 1);
  EXPECT_NE(hostCoin.Get(), nullptr);
}

}  // namespace
}  // namespace kestrin::mini
