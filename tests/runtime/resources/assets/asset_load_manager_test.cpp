// The asset cache: holders, the frame-counted unload, callback timing and failures.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/bundle_assets.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "runtime/core/kestrin_exception.h"
#include "tests/runtime/resources/assets/asset_fixture.h"

namespace kestrin::runtime {
namespace {

using engine::AssetKind;
using engine::LogChannel;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr const char* kUI = "Assets/UI";
constexpr const char* kScene = R"({"objects": [{"name": "LevelRoot"}]})";

class AssetCacheTest : public testing::AssetTest {
 protected:
  void StartWithUI(int assetDelay = 3600, int sceneDelay = 60) {
    folder.Add("Assets/Common", {{"shared", AssetKind::Text, "s"}});
    folder.Add(kUI,
               {{"a", AssetKind::Text, "A"},
                {"b", AssetKind::Text, "B"},
                {"c", AssetKind::Text, "C"},
                {"Level", AssetKind::Scene, kScene}},
               {"Assets/Common"});
    Start(assetDelay, sceneDelay);
  }

  // A callback that records what it received.
  AssetLoadManager::AssetLoadOverCallback Record(std::vector<std::string>& calls, std::string tag = "") {
    return [&calls, tag](const std::string& abPath, const std::string& name, engine::Object* object) {
      auto* text = dynamic_cast<engine::TextAsset*>(object);
      calls.push_back(tag + abPath + "/" + name + "=" + (text ? std::string(text->text()) : "null"));
    };
  }
};

TEST_F(AssetCacheTest, ReleasedAssetUnloadsAtStepDelayPlusTwoPlusOnePerEntryWaiting) {
  StartWithUI(/*assetDelay=*/3);
  engine::Object* a = asset->LoadAssetSync("Text", kUI, "a");
  engine::Object* b = asset->LoadAssetSync("Text", kUI, "b");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(BundleCount(kUI), 2);
  EXPECT_EQ(BundleCount("Assets/Common"), 2);
  asset->UnloadAsset(a);  // countdown 3
  asset->UnloadAsset(b);  // countdown 3 + 1 entry waiting
  EXPECT_EQ(Entry("Assets/UI/a")->UnloadTickNum(), 3);
  EXPECT_EQ(Entry("Assets/UI/b")->UnloadTickNum(), 4);
  std::vector<int> aLoaded, bLoaded;
  for (int step = 1; step <= 7; ++step) {
    Step();
    if (Entry("Assets/UI/a")) aLoaded.push_back(step);
    if (Entry("Assets/UI/b")) bLoaded.push_back(step);
  }
  EXPECT_THAT(aLoaded, ElementsAre(1, 2, 3, 4));     // gone in step 5 = 3 + 2
  EXPECT_THAT(bLoaded, ElementsAre(1, 2, 3, 4, 5));  // gone in step 6
  // Each unload gives back its bundle reference; the last one closes the bundle at once.
  EXPECT_EQ(BundleCount(kUI), -1);
  EXPECT_FALSE(BundleOpen(kUI));
  EXPECT_FALSE(BundleOpen("Assets/Common"));
  EXPECT_TRUE(cache().AssetsById().empty());
}

TEST_F(AssetCacheTest, AReloadBeforeExpiryReusesTheEntry) {
  StartWithUI(/*assetDelay=*/3);
  engine::Object* a = asset->LoadAssetSync("Text", kUI, "a");
  asset->UnloadAsset(a);
  Step(2);
  EXPECT_EQ(asset->LoadAssetSync("Text", kUI, "a"), a);
  EXPECT_EQ(Entry("Assets/UI/a")->RefCount, 1);
  Step();
  EXPECT_TRUE(cache().UnloadList().empty());
  Step(10);
  EXPECT_EQ(asset->LoadAssetSync("Text", kUI, "a"), a);
  EXPECT_EQ(BundleCount(kUI), 1);
}

TEST_F(AssetCacheTest, AnImmediateReleaseUnloadsAndCallsBackDuringTheCall) {
  StartWithUI();
  engine::Object* a = asset->LoadAssetSync("Text", kUI, "a");
  engine::Object* b = asset->LoadAssetSync("Text", kUI, "b");
  asset->UnloadAsset(b);
  int bTick = Entry("Assets/UI/b")->UnloadTickNum();
  std::vector<std::string> unloaded;
  asset->UnloadAsset(
      a, [&](const std::string& abPath, const std::string& name) { unloaded.push_back(abPath + "/" + name); }, true);
  EXPECT_THAT(unloaded, ElementsAre("Assets/UI/a"));
  EXPECT_EQ(Entry("Assets/UI/a"), nullptr);
  EXPECT_EQ(BundleCount(kUI), 1);
  // The immediate pass counted the other waiting entry down too.
  EXPECT_EQ(Entry("Assets/UI/b")->UnloadTickNum(), bTick - 1);
}

TEST_F(AssetCacheTest, TwoAsyncRequestsMakeOneEntryServedInOnePass) {
  StartWithUI();
  std::vector<std::string> calls;
  asset->LoadAssetAsync("Text", kUI, "a", Record(calls, "1:"));
  asset->LoadAssetAsync("Text", kUI, "a", Record(calls, "2:"));
  EXPECT_EQ(cache().LoadingList().size(), 1u);
  int steps = 0;
  while (calls.empty() && steps < 10) Step(), ++steps;
  EXPECT_THAT(calls, ElementsAre("1:Assets/UI/a=A", "2:Assets/UI/a=A"));
  EXPECT_EQ(Entry("Assets/UI/a")->RefCount, 2);
  EXPECT_EQ(BundleCount(kUI), 1);
  // A loaded asset's callback waits for the next step.
  asset->LoadAssetAsync("Text", kUI, "a", Record(calls, "3:"));
  EXPECT_EQ(calls.size(), 2u);
  Step();
  EXPECT_EQ(calls.size(), 3u);
  EXPECT_EQ(Entry("Assets/UI/a")->RefCount, 3);
}

TEST_F(AssetCacheTest, ASyncLoadFinishesTheAsyncLoadInFlightAndItsCallbacksWaitAStep) {
  StartWithUI();
  std::vector<std::string> calls;
  asset->LoadAssetAsync("Text", kUI, "a", Record(calls));
  engine::Object* a = asset->LoadAssetSync("Text", kUI, "a");
  ASSERT_NE(a, nullptr);
  EXPECT_THAT(calls, IsEmpty());
  EXPECT_EQ(BundleCount(kUI), 1);  // the entry's own; the synchronous one went back
  Step();
  EXPECT_THAT(calls, ElementsAre("Assets/UI/a=A"));
  EXPECT_EQ(Entry("Assets/UI/a")->RefCount, 2);
  // Once the bundle opened, the same is true of a request whose asset request is in flight.
  asset->LoadAssetAsync("Text", kUI, "b", Record(calls));
  EXPECT_NE(asset->LoadAssetSync("Text", kUI, "b"), nullptr);
  Step();
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_EQ(Entry("Assets/UI/b")->RefCount, 2);
}

TEST_F(AssetCacheTest, ASyncLoadWhoseBundleOpenLoadsTheSameAssetAgainJoinsOneEntry) {
  StartWithUI(/*assetDelay=*/1);
  // The bundle's open is in flight; the synchronous load finishes it, and a callback of
  // the open loads the same asset before the first load has cached it.
  engine::Object* inner = nullptr;
  bundles().LoadAsync(kUI, [&](engine::AssetBundle*) { inner = asset->LoadAssetSync("Text", kUI, "a"); });
  engine::Object* outer = asset->LoadAssetSync("Text", kUI, "a");
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(inner, outer);
  EXPECT_EQ(cache().LoadedList().size(), 1u);
  EXPECT_EQ(Entry("Assets/UI/a")->RefCount, 2);
  EXPECT_EQ(BundleCount(kUI), 2);  // the open's own and the entry's
  asset->UnloadAsset(outer);
  asset->UnloadAsset(inner);
  bundles().Unload(kUI);
  Step(4);
  EXPECT_EQ(Entry("Assets/UI/a"), nullptr);
  EXPECT_FALSE(BundleOpen(kUI));
  EXPECT_FALSE(log().Contains(LogChannel::Error, ""));
}

TEST_F(AssetCacheTest, MissingBundleOrAssetAnswersNullNextStepWithNoCountAndTheBundleClosed) {
  StartWithUI();
  std::vector<std::string> calls;
  asset->LoadAssetAsync("Text", "Assets/Nowhere", "a", Record(calls));
  EXPECT_TRUE(log().Contains(LogChannel::Error, "AssetLoadManager.LoadAsync异步加载错误！Assets/Nowhere/a"));
  EXPECT_THAT(calls, IsEmpty());
  Step();
  EXPECT_THAT(calls, ElementsAre("Assets/Nowhere/a=null"));

  asset->LoadAssetAsync("Text", kUI, "missing", Record(calls));
  for (int i = 0; i < 6 && calls.size() < 2; ++i) Step();
  EXPECT_THAT(calls, ElementsAre("Assets/Nowhere/a=null", "Assets/UI/missing=null"));
  EXPECT_EQ(Entry("Assets/UI/missing"), nullptr);
  Step();
  EXPECT_FALSE(BundleOpen(kUI));
  EXPECT_EQ(BundleCount(kUI), -1);

  EXPECT_EQ(asset->LoadAssetSync("Text", kUI, "missing"), nullptr);
  EXPECT_TRUE(log().Contains(LogChannel::Error, "资源不存在!!: AssetType:Text, AssetName:missing, ABPath:Assets/UI"));
  EXPECT_EQ(BundleCount(kUI), 0);
  Step();
  EXPECT_FALSE(BundleOpen(kUI));
  EXPECT_TRUE(cache().LoadedList().empty());
}

TEST_F(AssetCacheTest, AReleaseWithNoHolderLeftSparesTheNextHolder) {
  StartWithUI(/*assetDelay=*/2);
  engine::Object* a = asset->LoadAssetSync("Text", kUI, "a");
  asset->UnloadAsset(a);
  asset->UnloadAsset(a);
  EXPECT_TRUE(log().Contains(LogChannel::Error, "AssetLoadManager Destroy 引用计数错误 ! assetName:Assets/UI/a"));
  EXPECT_EQ(Entry("Assets/UI/a")->RefCount, 0);
  EXPECT_EQ(asset->LoadAssetSync("Text", kUI, "a"), a);
  Step(8);
  ASSERT_NE(Entry("Assets/UI/a"), nullptr);
  EXPECT_EQ(Entry("Assets/UI/a")->RefCount, 1);
}

TEST_F(AssetCacheTest, CallbackFailuresLeaveTheOtherCallbacksServedOnceAndTheForeignOneReachesTheFrame) {
  StartWithUI();
  std::vector<std::string> calls;
  asset->LoadAssetAsync("Text", kUI, "a", Record(calls, "1:"));
  asset->LoadAssetAsync("Text", kUI, "a", [&](const std::string&, const std::string&, engine::Object*) {
    calls.push_back("kestrin");
    throw KestrinException("回调失败");
  });
  asset->LoadAssetAsync("Text", kUI, "a", [&](const std::string&, const std::string&, engine::Object*) {
    calls.push_back("foreign");
    throw std::runtime_error("foreign failure");
  });
  asset->LoadAssetAsync("Text", kUI, "a", Record(calls, "4:"));
  for (int i = 0; i < 6 && calls.empty(); ++i) Step();
  EXPECT_THAT(calls, ElementsAre("1:Assets/UI/a=A", "kestrin", "foreign", "4:Assets/UI/a=A"));
  EXPECT_TRUE(log().Contains(LogChannel::Error, "回调失败"));
  EXPECT_TRUE(log().Contains(LogChannel::Error, "foreign failure"));
  EXPECT_EQ(Entry("Assets/UI/a")->RefCount, 4);
  Step(3);
  EXPECT_EQ(calls.size(), 4u);
  EXPECT_EQ(Entry("Assets/UI/a")->RefCount, 4);
}

TEST_F(AssetCacheTest, ACallbackDestroyingTheFacadeAtOnceLetsThePassFinish) {
  StartWithUI();
  std::vector<std::string> calls;
  asset->LoadAssetAsync("Text", kUI, "a", [&](const std::string&, const std::string&, engine::Object*) {
    calls.push_back("destroys");
    world().DestroyImmediate(root);
  });
  asset->LoadAssetAsync("Text", kUI, "a", Record(calls));
  for (int i = 0; i < 6 && calls.empty(); ++i) Step();
  EXPECT_THAT(calls, ElementsAre("destroys", "Assets/UI/a=A"));
  Step();
}

TEST_F(AssetCacheTest, ResidentPreloadStaysUntilAWeakPreloadPutsItBack) {
  StartWithUI(/*assetDelay=*/1);
  std::vector<std::string> calls;
  asset->PreLoadAssetAsync("Text", kUI, "a", Record(calls), /*isWeak=*/false);
  asset->PreLoadAssetAsync("Text", kUI, "b", Record(calls));
  EXPECT_EQ(cache().PreloadedAsyncList().size(), 2u);
  for (int i = 0; i < 8 && calls.size() < 2; ++i) Step();
  ASSERT_EQ(calls.size(), 2u);  // one preload at a time, each once nothing else loads
  EXPECT_FALSE(Entry("Assets/UI/a")->IsWeak);
  asset->UnloadAsset(Entry("Assets/UI/a")->Asset.Get());
  Step(6);
  ASSERT_NE(Entry("Assets/UI/a"), nullptr);  // resident
  asset->PreLoadAssetAsync("Text", kUI, "a", nullptr, /*isWeak=*/true);
  EXPECT_EQ(cache().UnloadList().size(), 1u);
  Step();
  EXPECT_NE(Entry("Assets/UI/a"), nullptr);
  Step();
  EXPECT_EQ(Entry("Assets/UI/a"), nullptr);
}

TEST_F(AssetCacheTest, AWeakPreloadOfALoadingResidentOneUnloadsItOnceLoadedAndUnheld) {
  StartWithUI(/*assetDelay=*/1);
  asset->PreLoadAssetAsync("Text", kUI, "a", nullptr, /*isWeak=*/false);
  Step();
  ASSERT_EQ(cache().LoadingList().size(), 1u);
  asset->PreLoadAssetAsync("Text", kUI, "a", nullptr, /*isWeak=*/true);
  EXPECT_EQ(cache().UnloadList().size(), 1u);
  // It waits there without counting down while it loads, then goes unheld.
  for (int i = 0; i < 8 && Entry("Assets/UI/a"); ++i) Step();
  EXPECT_EQ(Entry("Assets/UI/a"), nullptr);
  EXPECT_TRUE(cache().UnloadList().empty());
  EXPECT_FALSE(BundleOpen(kUI));
}

TEST_F(AssetCacheTest, SpriteAndAnotherTypeNameShareTheEntryOnDevices) {
  StartWithUI();
  engine::Object* first = asset->LoadAssetSync("Text", kUI, "a");
  engine::Object* second = asset->LoadAssetSync("Sprite", kUI, "a");
  EXPECT_EQ(first, second);
  EXPECT_EQ(cache().LoadedList().size(), 1u);
  EXPECT_EQ(Entry("Assets/UI/a")->RefCount, 2);
}

TEST_F(AssetCacheTest, ForcedUnloadAndTheCollectionsAfterManyLoads) {
  StartWithUI();
  asset->SetLoadedMaxNumToCleanMemery(2);
  std::vector<std::string> calls;
  for (const char* name : {"a", "b", "c"}) asset->LoadAssetAsync("Text", kUI, name, Record(calls));
  uint64_t before = engine().garbageCollections();
  for (int i = 0; i < 6 && calls.size() < 3; ++i) Step();
  ASSERT_EQ(calls.size(), 3u);
  asset->LoadAssetAsync("Text", kUI, "a", Record(calls));  // a pass of loaded callbacks checks the count
  Step();
  EXPECT_EQ(engine().garbageCollections(), before + 1);
  EXPECT_EQ(cache().LoadsSinceCollect(), 0);

  for (const char* key : {"Assets/UI/a", "Assets/UI/b"}) {
    AssetLoadManager::AssetObject* entry = Entry(key);
    while (entry->RefCount > 0) asset->UnloadAsset(entry->Asset.Get());
  }
  asset->ForceUnloadUnusedAssets();
  EXPECT_EQ(engine().garbageCollections(), before + 2);
  EXPECT_EQ(Entry("Assets/UI/a"), nullptr);
  EXPECT_EQ(Entry("Assets/UI/b"), nullptr);
  EXPECT_NE(Entry("Assets/UI/c"), nullptr);
}

TEST_F(AssetCacheTest, ScenesLoadAdditivelyAndUnloadByName) {
  StartWithUI(3600, /*sceneDelay=*/1);
  std::vector<std::string> calls;
  asset->LoadAssetAsync("Scene", kUI, "Level", Record(calls));
  for (int i = 0; i < 8 && calls.empty(); ++i) Step();
  EXPECT_THAT(calls, ElementsAre("Assets/UI/Level=null"));
  engine::Scene* level = world().FindScene("Level");
  ASSERT_NE(level, nullptr);
  EXPECT_TRUE(level->isLoaded());
  ASSERT_EQ(cache().Scenes().size(), 1u);
  asset->UnloadAsset(level);
  Step(4);
  EXPECT_EQ(world().FindScene("Level"), nullptr);
  EXPECT_TRUE(cache().Scenes().empty());
  EXPECT_FALSE(BundleOpen(kUI));
}

TEST_F(AssetCacheTest, ASyncSceneLoadFinishingAnAsyncOneLoadsTheSceneOnce) {
  StartWithUI();
  std::vector<std::string> calls;
  asset->LoadAssetAsync("Scene", kUI, "Level", Record(calls));
  EXPECT_EQ(asset->LoadAssetSync("Scene", kUI, "Level"), nullptr);
  Step(4);
  EXPECT_THAT(calls, ElementsAre("Assets/UI/Level=null"));
  int levels = 0;
  for (engine::Scene* scene : world().Scenes()) levels += scene->name() == "Level";
  EXPECT_EQ(levels, 1);
  EXPECT_EQ(Entry("Assets/UI/Level")->RefCount, 2);
  EXPECT_EQ(BundleCount(kUI), 1);
}

TEST_F(AssetCacheTest, ASceneLoadedAgainByTheBundleOpenOfItsSyncLoadLoadsOnce) {
  StartWithUI();
  std::vector<std::string> calls;
  asset->LoadAssetAsync("Scene", kUI, "Level", Record(calls));
  // The synchronous load opens the bundle now; a callback of that open loads the scene too.
  bundles().LoadAsync(kUI, [&](engine::AssetBundle*) { asset->LoadAssetSync("Scene", kUI, "Level"); });
  asset->LoadAssetSync("Scene", kUI, "Level");
  Step(4);
  EXPECT_THAT(calls, ElementsAre("Assets/UI/Level=null"));
  int levels = 0;
  for (engine::Scene* scene : world().Scenes()) levels += scene->name() == "Level";
  EXPECT_EQ(levels, 1);
  EXPECT_EQ(cache().Scenes().size(), 1u);
  EXPECT_EQ(Entry("Assets/UI/Level")->RefCount, 3);
  EXPECT_EQ(BundleCount(kUI), 2);  // the entry's and the open's
}

TEST_F(AssetCacheTest, UnloadOfObjectsTheCacheDoesNotHold) {
  StartWithUI();
  engine::GameObject* instance = world().CreateObject("Instance");
  asset->UnloadAsset(instance);
  EXPECT_TRUE(instance->IsPendingDestroy());
  engine::TextAsset stray("stray", "x");
  asset->UnloadAsset(&stray);
  EXPECT_TRUE(
      log().Contains(LogChannel::Error, "AssetLoadManager Destroy 无GameObject name=stray type=Engine.TextAsset"));
  asset->UnloadAsset(static_cast<engine::Object*>(nullptr));
  EXPECT_TRUE(log().Contains(LogChannel::Warning, "AssetComponent.UnloadAsset asset 无效。"));
  asset->SetStrictCheck(false);
  log().Clear();
  asset->UnloadAsset(&stray);
  EXPECT_FALSE(log().Contains(LogChannel::Error, ""));
}

TEST_F(AssetCacheTest, RegisteredAssetsAndTakenBackRequests) {
  StartWithUI();
  engine::TextAsset made("made", "m");
  cache().AddAsset("Text", "Assets/Made", "made", &made);
  cache().AddAssetRef("Text", "Assets/Made", "made");
  EXPECT_EQ(Entry("Assets/Made/made")->RefCount, 2);
  EXPECT_THROW(cache().AddAsset("Text", "Assets/Made", "made", &made), KestrinException);
  cache().AddAssetRef("Text", "Assets/Made", "other");
  EXPECT_TRUE(log().Contains(LogChannel::Error, "AssetLoadManager 追加引用计数错误 : Assets/Made/other"));

  std::vector<std::string> calls;
  auto kept = Record(calls, "kept:");
  auto taken = Record(calls, "taken:");
  asset->LoadAssetAsync("Text", kUI, "a", taken);
  asset->LoadAssetAsync("Text", kUI, "a", kept);
  cache().RemoveCallBack("Text", kUI, "a", taken);
  for (int i = 0; i < 6 && calls.empty(); ++i) Step();
  EXPECT_THAT(calls, ElementsAre("kept:Assets/UI/a=A"));
  EXPECT_EQ(Entry("Assets/UI/a")->RefCount, 1);

  // Taken back after the load failed, before the null answer went out.
  calls.clear();
  asset->LoadAssetAsync("Text", "Assets/Nowhere", "a", taken);
  asset->LoadAssetAsync("Text", "Assets/Nowhere", "a", kept);
  cache().RemoveCallBack("Text", "Assets/Nowhere", "a", taken);
  Step();
  EXPECT_THAT(calls, ElementsAre("kept:Assets/Nowhere/a=null"));

  // Taken back by another null answer of the same pass.
  calls.clear();
  asset->LoadAssetAsync("Text", kUI, "missing", [&](const std::string&, const std::string&, engine::Object*) {
    calls.push_back("first");
    cache().RemoveCallBack("Text", kUI, "missing", taken);
  });
  asset->LoadAssetAsync("Text", kUI, "missing", taken);
  for (int i = 0; i < 6 && calls.empty(); ++i) Step();
  Step();
  EXPECT_THAT(calls, ElementsAre("first"));
}

TEST_F(AssetCacheTest, ADamagedBundleGivesAClearErrorAndNothingCached) {
  folder.ListOnly("Assets/Broken");
  folder.WriteRaw("Assets/Broken", "PK\x03\x04 not really");
  Start();
  EXPECT_EQ(asset->LoadAssetSync("Text", "Assets/Broken", "a"), nullptr);
  EXPECT_TRUE(log().Contains(LogChannel::Error, "Bundle加载失败:Assets/Broken"));
  EXPECT_TRUE(log().Contains(LogChannel::Error, "not a readable zip archive"));
  EXPECT_TRUE(cache().LoadedList().empty());
  std::vector<std::string> calls;
  asset->LoadAssetAsync("Text", "Assets/Broken", "a", Record(calls));
  for (int i = 0; i < 6 && calls.empty(); ++i) Step();
  EXPECT_THAT(calls, ElementsAre("Assets/Broken/a=null"));
  Step();
  EXPECT_TRUE(bundles().LoadedABList().empty());
}

struct ArgumentCase {
  const char* name;
  std::function<void(AssetComponent&)> call;
  const char* message;
};

class AssetArgumentTest : public testing::AssetTest, public ::testing::WithParamInterface<ArgumentCase> {};

TEST_P(AssetArgumentTest, ABadArgumentIsReportedAndNothingHappens) {
  folder.Add(kUI, {{"a", AssetKind::Text, "A"}});
  Start();
  GetParam().call(*asset);
  EXPECT_EQ(log().Texts(LogChannel::Error), std::vector<std::string>{GetParam().message});
  EXPECT_TRUE(cache().LoadingList().empty());
  EXPECT_TRUE(cache().LoadedList().empty());
}

auto Noop() {
  return [](const std::string&, const std::string&, engine::Object*) {};
}
auto NoopPrefab() {
  return [](const std::string&, const std::string&, engine::GameObject*) {};
}

INSTANTIATE_TEST_SUITE_P(
    Facade, AssetArgumentTest,
    ::testing::Values(
        ArgumentCase{"SyncType", [](AssetComponent& a) { a.LoadAssetSync("", "Assets/UI", "a"); },
                     "AssetComponent.LoadAssetSync typeName 无效。typeName :  , abPath : Assets/UI , assetName :a"},
        ArgumentCase{"SyncPath", [](AssetComponent& a) { a.LoadAssetSync("T", "", "a"); },
                     "AssetComponent.LoadAssetSync abPath 无效。typeName : T , abPath :  , assetName :a"},
        ArgumentCase{"SyncPrefix", [](AssetComponent& a) { a.LoadAssetSync("T", "assets/UI", "a"); },
                     "AssetComponent.LoadAssetSync abPath assets/UI 未以Assets开头。"},
        ArgumentCase{"SyncName", [](AssetComponent& a) { a.LoadAssetSync("T", "Assets/UI", ""); },
                     "AssetComponent.LoadAssetSync assetName 无效。typeName : T , abPath : Assets/UI , assetName :"},
        ArgumentCase{"AsyncCallback", [](AssetComponent& a) { a.LoadAssetAsync("", "", "", nullptr); },
                     "AssetComponent.LoadAssetAsync overCallback 无效。"},
        ArgumentCase{"AsyncPrefix", [](AssetComponent& a) { a.LoadAssetAsync("T", "UI", "a", Noop()); },
                     "AssetComponent.LoadAssetAsync abPath: UI 未以Assets开头。"},
        ArgumentCase{"AsyncName", [](AssetComponent& a) { a.LoadAssetAsync("T", "Assets/UI", "", Noop()); },
                     "AssetComponent.LoadAssetAsync assetName 无效。"},
        ArgumentCase{"PreloadType", [](AssetComponent& a) { a.PreLoadAssetAsync("", "Assets/UI", "a", nullptr); },
                     "AssetComponent.PreLoadAssetAsync typeName 无效。"},
        ArgumentCase{"PrefabSyncPrefix",
                     [](AssetComponent& a) { a.LoadPrefabSync("Prefabs", "P", a.gameObject()->transform()); },
                     "AssetComponent.LoadPrefabSync abPath Prefabs 未以Assets开头。"},
        ArgumentCase{"PrefabSyncParent", [](AssetComponent& a) { a.LoadPrefabSync("Assets/UI", "P", nullptr); },
                     "AssetComponent.LoadPrefabSync parent 无效。abPath : Assets/UI,assetName : P"},
        ArgumentCase{"PrefabAsyncCallback",
                     [](AssetComponent& a) { a.LoadPrefabAsync("Assets/UI", "P", nullptr, {}, nullptr); },
                     "AssetComponent.LoadPrefabAsync overCallback 无效。"},
        ArgumentCase{"PrefabAsyncName",
                     [](AssetComponent& a) { a.LoadPrefabAsync("Assets/UI", "", nullptr, {}, NoopPrefab()); },
                     "AssetComponent.LoadPrefabAsync assetName 无效。"},
        ArgumentCase{"PrefabAsyncParent",
                     [](AssetComponent& a) { a.LoadPrefabAsync("Assets/UI", "P", nullptr, {}, NoopPrefab()); },
                     "AssetComponent.LoadPrefabAsync parent 无效。abPath : Assets/UI,assetName : P"},
        ArgumentCase{"DestroyNull", [](AssetComponent& a) { a.DestroyPrefabSync(nullptr); },
                     "AssetComponent.DestroyPrefabSync GameObject is Null。"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(AssetCacheTest, FileExistenceAsksTheManifestOnly) {
  StartWithUI();
  EXPECT_TRUE(asset->IsFileExist("Text", kUI, "anything"));
  EXPECT_FALSE(asset->IsFileExist("Text", "Assets/Nowhere", "a"));
  EXPECT_FALSE(asset->IsFileExist("", kUI, "a"));
}

// The editor resource mode: assets straight from the game folder's source files.
class EditorAssetTest : public testing::AssetTest {
 protected:
  EditorAssetTest() { engine().application().SetEditor(true); }
};

TEST_F(EditorAssetTest, AssetsComeFromSourceFilesKeyedWithTheirSuffix) {
  testing::WriteFile(gameFolder() / "Assets/Game/Jsons/Configs.json", R"({"A": [1, 2]})");
  testing::WriteFile(gameFolder() / "Assets/Game/Prefabs/Panel.prefab", R"({"template": {"name": "Panel"}})");
  testing::WriteFile(gameFolder() / "Assets/Game/Scenes/Level.scene", kScene);
  Start(/*assetDelay=*/1);
  auto* configs = dynamic_cast<engine::TextAsset*>(asset->LoadAssetSync("JsonAsset", "Assets/Game/Jsons", "Configs"));
  ASSERT_NE(configs, nullptr);
  EXPECT_EQ(configs->text(), R"({"A": [1, 2]})");
  EXPECT_NE(Entry("Assets/Game/Jsons/Configs.json"), nullptr);
  EXPECT_FALSE(asset->IsFileExist("JsonAsset", "Assets/Game/Jsons", "Configs"));

  std::vector<std::string> calls;
  asset->LoadAssetAsync("GameObject", "Assets/Game/Prefabs", "Panel",
                        [&](const std::string&, const std::string& name, engine::Object* object) {
                          calls.push_back(name + (dynamic_cast<engine::GameObject*>(object) ? "=template" : "=null"));
                        });
  asset->LoadAssetAsync("Scene", "Assets/Game/Scenes", "Level",
                        [&](const std::string&, const std::string& name, engine::Object*) { calls.push_back(name); });
  asset->LoadAssetAsync(
      "JsonAsset", "Assets/Game/Jsons", "../../boot",
      [&](const std::string&, const std::string&, engine::Object* o) { calls.push_back(o ? "escaped" : "refused"); });
  EXPECT_THAT(calls, IsEmpty());
  Step(4);
  EXPECT_THAT(calls, ElementsAre("Panel=template", "refused", "Level"));
  EXPECT_NE(world().FindScene("Level"), nullptr);
  EXPECT_TRUE(engine().bundles().GetAllLoadedAssetBundles().empty());

  asset->UnloadAsset(configs);
  Step(4);
  EXPECT_EQ(Entry("Assets/Game/Jsons/Configs.json"), nullptr);
}

}  // namespace
}  // namespace kestrin::runtime
