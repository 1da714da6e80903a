// Loading, counting, sharing and releasing the mini game's bundles.
#include "mini_runtime/assets/mini_ab_load_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/bundles.h"
#include "mini_runtime/assets/mini_path.h"
#include "mini_runtime/core/mini_kestrin_exception.h"
#include "tests/support/mini_fixture.h"

namespace kestrin::mini {
namespace {

using ::testing::ElementsAre;
using Record = MiniABLoadManager::Record;

constexpr const char* kRoot = "Assets/GameGroups/Puzzle/LuaScripts";
constexpr const char* kArt = "Assets/GameGroups/Puzzle/Art";
constexpr const char* kShared = "Assets/GameGroups/Shared";

// The three bundles form a small graph: the scripts need the art and the shared bundle, and the
// art needs the shared one too. The shared bundle is thus reached by two ways from the root, which
// the counts below depend on.
class MiniABLoadManagerTest : public testing::MiniTest {
 protected:
  MiniABLoadManagerTest() {
    WriteMiniGames({{"Puzzle", kRoot}});
    bundles.Add(kShared, {{"common", engine::AssetKind::Text, "c"}});
    bundles.Add(kArt, {{"art", engine::AssetKind::Text, "a"}}, {kShared});
    bundles.Add(kRoot, {{"main.lua", engine::AssetKind::Text, "m"}}, {kArt, kShared});
  }

  // The manifest is written here and not in the constructor, so a test can add its own bundles
  // first. Bundles it should list must be added before this call.
  MiniABLoadManager& Ready() {
    bundles.WriteManifest();
    manager.LoadManifest();
    return manager;
  }
  // -1 means there is no record at all, which keeps an unloaded bundle apart from one whose count
  // is 0.
  int Count(const std::string& abPath) const {
    const Record* record = manager.FindLoaded(MiniABLoadManager::GetABFormatPath(abPath));
    return record ? (*record)->RefCount : -1;
  }
  engine::Bundles& engineBundles() { return engine().bundles(); }
  // Asks the engine, not the manager. The two can differ: a bundle may stay open in the engine
  // after the manager has dropped its record.
  engine::AssetBundle* Open(const std::string& abPath) {
    return engineBundles().Find(MiniABLoadManager::GetABFormatPath(abPath));
  }
  // The reads end on the pool's threads, and the frame then lets the engine take over their
  // results. Callbacks still need a manager.Update() afterwards.
  void FinishReads() {
    engine().threadPool().WaitIdle();
    Frame();
  }

  MiniABLoadManager manager;
};

TEST_F(MiniABLoadManagerTest, OneNamingTableForBothRuntimes) {
  EXPECT_EQ(MiniABLoadManager::GetABFormatPath("Assets/GameGroups/Puzzle/LuacScripts"),
            "assets@gamegroups@puzzle@luacscripts.bundle");
  EXPECT_EQ(MiniABLoadManager::GetABFormatPath("Assets/GameGroups/Puzzle/LuacScripts"),
            runtime::AssetBundleNameUtil::FormatAbPath("Assets/GameGroups/Puzzle/LuacScripts"));
}

TEST_F(MiniABLoadManagerTest, ManifestListsBundlesAndIsGivenBackAfterReading) {
  Ready();
  EXPECT_TRUE(manager.IsABExist(kArt));
  EXPECT_FALSE(manager.IsABExist("Assets/Elsewhere"));
  ASSERT_TRUE(manager.RootABNameList());
  // Only the path registered by WriteMiniGames is a root bundle. The art and shared bundles are
  // listed in the manifest but are not roots, and this decides later which ones close.
  EXPECT_THAT(*manager.RootABNameList(), ElementsAre("assets@gamegroups@puzzle@luascripts.bundle"));
  EXPECT_EQ(engineBundles().Find("Android.bundle"), nullptr);

  // Held by someone else before: still open afterwards, with that one hold only.
  engine::AssetBundle* held = engineBundles().LoadFromFile(bundles.BuiltIn().generic_string() + "/Android.bundle");
  ASSERT_NE(held, nullptr);
  // Reading the manifest again takes a hold on a bundle that is already open and must give back
  // exactly that one.
  manager.LoadManifest();
  EXPECT_EQ(engineBundles().Find("Android.bundle"), held);
  EXPECT_EQ(held->holds(), 1);
}

TEST_F(MiniABLoadManagerTest, SyncLoadsCountDependenciesAndUnloadOnlyRootBundles) {
  Ready();
  ASSERT_NE(manager.LoadSync(kRoot), nullptr);
  ASSERT_NE(manager.LoadSync(kRoot), nullptr);
  EXPECT_EQ(Count(kRoot), 2);
  EXPECT_EQ(Count(kArt), 2);
  // Two loads, and in each one reference from the root and one from the art bundle: 2 * 2 = 4.
  EXPECT_EQ(Count(kShared), 4);  // its own and through the art bundle
  // One unload takes back one load's references through the whole graph, so the root goes from 2
  // to 1 and stays loaded.
  manager.Unload(kRoot);
  manager.Update();
  EXPECT_EQ(Count(kRoot), 1);
  manager.Unload(kRoot);
  manager.Unload(kRoot);  // past 0: ignored
  // Unload only lowers the counts. The root, art and shared records are now at 0 and wait in this
  // list until Update removes them.
  EXPECT_EQ(manager.UnloadABList().size(), 3u);
  manager.Update();
  EXPECT_TRUE(manager.LoadedABList().empty());
  EXPECT_EQ(Open(kRoot), nullptr);    // a root bundle closes
  ASSERT_NE(Open(kArt), nullptr);     // the others stay open in the engine
  EXPECT_EQ(Open(kArt)->holds(), 1);  // with the manager's one hold
  // The next load takes the open bundle and no second hold.
  manager.LoadSync(kArt);
  EXPECT_EQ(Open(kArt)->holds(), 1);
  EXPECT_EQ(Count(kArt), 1);
}

TEST_F(MiniABLoadManagerTest, ABundleTheHostHoldsIsSharedAndStaysOpenForIt) {
  Ready();
  std::string file = (bundles.BuiltIn() / MiniABLoadManager::GetABFormatPath(kRoot)).generic_string();
  engine::AssetBundle* hosts = engineBundles().LoadFromFile(file);
  engine::Ref<engine::Object> hostAsset = hosts->LoadAsset("main.lua");
  // With the file gone, LoadSync can only succeed by taking the bundle the host has open.
  std::filesystem::remove(file);  // reused without opening the file
  EXPECT_EQ(manager.LoadSync(kRoot), hosts);
  // One hold is the host's and one the manager's.
  EXPECT_EQ(hosts->holds(), 2);
  manager.Unload(kRoot);
  manager.Update();
  EXPECT_TRUE(manager.LoadedABList().empty() || !manager.FindLoaded(MiniABLoadManager::GetABFormatPath(kRoot)));
  EXPECT_EQ(Open(kRoot), hosts);
  // This is a root bundle, which the manager would close, but it gives up just its own hold, and
  // the host's keeps the bundle open.
  EXPECT_EQ(hosts->holds(), 1);
  EXPECT_NE(hostAsset.Get(), nullptr);
}

TEST_F(MiniABLoadManagerTest, AsyncLoadsWaitForPlacesAndDependencies) {
  std::vector<std::string> many;
  // Eleven is one more than the ten loads that may run at a time, so the last one has to queue as
  // ready.
  for (int i = 0; i < 11; ++i) {
    many.push_back("Assets/GameGroups/Many/B" + std::to_string(i));
    bundles.Add(many.back(), {{"x", engine::AssetKind::Text, "x"}});
  }
  Ready();
  std::vector<std::string> called;
  for (const std::string& path : many)
    manager.LoadAsync(path, [&called](const Record& record, engine::AssetBundle* ab) {
      called.push_back(record->FormatPath + (ab ? "" : " none"));
    });
  EXPECT_EQ(manager.LoadingABList().size(), 10u);
  EXPECT_EQ(manager.ReadyABList().size(), 1u);
  EXPECT_TRUE(called.empty());
  FinishReads();
  // Finished loads are called back and leave their places, and the same pass fills a free place
  // from the ready list.
  manager.Update();
  EXPECT_EQ(called.size(), 10u);
  EXPECT_EQ(manager.LoadingABList().size(), 1u);  // the eleventh started in the same step
  FinishReads();
  manager.Update();
  EXPECT_EQ(called.size(), 11u);

  // A loaded bundle calls back before LoadAsync returns; a bundle waits for its dependencies.
  int rootCalls = 0;
  // A call without a bundle would add 100, so a total of 1 proves both one call and a bundle that
  // was there.
  manager.LoadAsync(kRoot, [&rootCalls](const Record&, engine::AssetBundle* ab) { rootCalls += ab ? 1 : 100; });
  // The scripts bundle directly names two dependencies, art and shared, and neither is loaded yet.
  EXPECT_EQ((*manager.LoadingABList().Find(MiniABLoadManager::GetABFormatPath(kRoot)))->DependLoadingCount, 2);
  FinishReads();
  manager.Update();
  // A second round of reads and update, as the root can only finish after the bundles it waits
  // for.
  FinishReads();
  manager.Update();
  EXPECT_EQ(rootCalls, 1);
  manager.LoadAsync(kRoot, [&rootCalls](const Record&, engine::AssetBundle*) { ++rootCalls; });
  EXPECT_EQ(rootCalls, 2);
  // One reference for each of the two LoadAsync calls, including the one answered at once.
  EXPECT_EQ(Count(kRoot), 2);
}

TEST_F(MiniABLoadManagerTest, SyncLoadCompletesAPendingRecordAndCallsItsCallbacks) {
  Ready();
  int calls = 0;
  manager.LoadAsync(kArt, [&calls](const Record&, engine::AssetBundle* ab) { calls += ab ? 1 : 100; });
  // The pending callback is run from inside this call, with the bundle and without any Update.
  ASSERT_NE(manager.LoadSync(kArt), nullptr);
  EXPECT_EQ(calls, 1);
  // One reference for the pending request and one for the sync load that finished it.
  EXPECT_EQ(Count(kArt), 2);
}

TEST_F(MiniABLoadManagerTest, AMissingFileGivesNoBundleAndIsTriedAgainOnceItExists) {
  // The name is in the manifest but there is no file behind it, so the load starts and then fails.
  bundles.ListOnly("Assets/GameGroups/Later");
  Ready();
  int none = 0;
  manager.LoadAsync("Assets/GameGroups/Later",
                    [&none](const Record&, engine::AssetBundle* ab) { none += ab ? 100 : 1; });
  FinishReads();
  manager.Update();
  EXPECT_EQ(none, 1);
  // The failed record still carries the reference of its request. It has to be released and swept
  // by Update, or the later load would find the old record with no bundle.
  manager.Unload("Assets/GameGroups/Later");
  manager.Update();
  EXPECT_TRUE(manager.LoadedABList().empty());  // dropped at count 0, not kept for good

  // Only the file is new; the manifest already loaded has the name, so it is not read again.
  bundles.Add("Assets/GameGroups/Later", {{"x", engine::AssetKind::Text, "x"}});
  EXPECT_NE(manager.LoadSync("Assets/GameGroups/Later"), nullptr);
}

TEST_F(MiniABLoadManagerTest, HostileNamesOpenNothing) {
  // A dependency name that would leave the bundle folders.
  bundles.SetManifest({{"assets@gamegroups@evil.bundle", {"../../x.bundle"}}, {"../../x.bundle", {}}});
  testing::WriteFile(dataFolder() / "x.bundle", "not read");
  bundles.WriteManifest();
  manager.LoadManifest();
  EXPECT_EQ(manager.LoadSync("Assets/GameGroups/Evil"), nullptr);
  EXPECT_EQ(manager.LoadSync("Assets\\..\\..\\x"), nullptr);
  EXPECT_EQ(manager.LoadSync("/x"), nullptr);
  // Checked after all three attempts: the engine itself has no bundle open, so none was left
  // behind by a load that returned null.
  EXPECT_TRUE(engineBundles().GetAllLoadedAssetBundles().empty());
  // A bundle name must be a plain file name. Either kind of slash, the two dot names and the empty
  // name give an empty path instead of a joined one.
  for (const char* name : {"a/b.bundle", "a\\b.bundle", "..", ".", ""})
    EXPECT_EQ(MiniPath::AB::Persistent::GetFileFullPath(name), "") << name;
}

TEST_F(MiniABLoadManagerTest, ACallbackErrorLeavesOnceAfterEveryCallbackRan) {
  Ready();
  std::vector<int> order;
  manager.LoadAsync(kShared, [&order](const Record&, engine::AssetBundle*) { order.push_back(1); });
  manager.LoadAsync(kShared, [&order](const Record&, engine::AssetBundle*) {
    order.push_back(2);
    throw std::runtime_error("script error");
  });
  manager.LoadAsync(kShared, [&order](const Record&, engine::AssetBundle*) {
    order.push_back(3);
    throw MiniKestrinException("swallowed");
  });
  manager.LoadAsync(kShared, [&order](const Record&, engine::AssetBundle*) { order.push_back(4); });
  FinishReads();
  // The second callback's error is kept until the third and fourth have run and then leaves
  // Update. The MiniKestrinException of the third is swallowed and does not replace it.
  EXPECT_THROW(manager.Update(), std::runtime_error);
  EXPECT_THAT(order, ElementsAre(1, 2, 3, 4));
  EXPECT_NO_THROW(manager.Update());  // nothing is called again
  EXPECT_EQ(order.size(), 4u);
}

}  // namespace
}  // namespace kestrin::mini
