// The bundle loader: counts over dependencies, the opening slots, closing a step after the
// last release, and damaged or missing input.

#include "runtime/resources/bundles/ab_load_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "engine/assets/bundle_assets.h"
#include "engine/assets/bundles.h"
#include "runtime/resources/bundles/asset_bundle_config.h"
#include "runtime/resources/hotfix/hotfix_component.h"
#include "runtime/resources/paths/path.h"
#include "tests/support/bundle_folder.h"
#include "tests/support/runtime_fixture.h"

namespace kestrin::runtime {
namespace {

using engine::LogChannel;
using testing::BundleFolder;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class ABLoadManagerTest : public testing::RuntimeTest {
 protected:
  // Path keeps caches that outlive one test, so they are emptied both before and after; a path
  // resolved against one test's folder would otherwise still answer in the next.
  ABLoadManagerTest() : folder(engine()) { Path::ResetCaches(); }
  ~ABLoadManagerTest() override { Path::ResetCaches(); }

  // A -> {B, C}, B -> {C}.
  void WriteThree() {
    folder.Add("Assets/C", {{"c", engine::AssetKind::Text, "c"}});
    folder.Add("Assets/B", {{"b", engine::AssetKind::Text, "b"}}, {"Assets/C"});
    folder.Add("Assets/A", {{"a", engine::AssetKind::Text, "a"}}, {"Assets/B", "Assets/C"});
    folder.WriteManifest();
    // The loader reads its dependency table from the written file, so this must come after
    // WriteManifest.
    loader.LoadManifest();
  }

  // One frame step of the loader, after the workers handed their results over.
  void Step(int count = 1) {
    for (int i = 0; i < count; ++i) {
      // Waiting for the workers first makes a step deterministic: an open that was started is
      // ready to be collected by the Update below. Without the wait, the step in which a callback
      // runs would depend on thread timing.
      engine().threadPool().WaitIdle();
      Frame();
      loader.Update();
    }
  }

  // "A1 B2 C-" : the count of each record, "-" when there is none.
  std::string Counts(std::initializer_list<const char*> names = {"A", "B", "C"}) {
    std::string text;
    for (const char* name : names) {
      std::string key = BundleFolder::Name(std::string("Assets/") + name);
      // A record sits in a different table while its bundle waits for a slot, is being opened, or
      // is open, so "-" is written only when none of the three has it. A released bundle that has
      // not been closed yet still shows, with count 0.
      const ABLoadManager::Record* record = loader.LoadedABList().Find(key);
      if (!record) record = loader.LoadingABList().Find(key);
      if (!record) record = loader.ReadyABList().Find(key);
      text += (text.empty() ? "" : " ") + std::string(name) + (record ? std::to_string((*record)->RefCount) : "-");
    }
    return text;
  }
  // The open bundles, by folder letter.
  std::string Open() {
    std::string text;
    for (engine::AssetBundle* bundle : engine().bundles().GetAllLoadedAssetBundles())
      text += static_cast<char>(std::toupper(bundle->name()[std::string("assets@").size()]));
    // Sorted so that the expected text does not depend on the order in which the engine lists its
    // bundles.
    std::sort(text.begin(), text.end());
    return text;
  }

  // Declared before the loader, so it is destroyed after it and the bundle files outlast their
  // user.
  testing::BundleFolder folder;
  ABLoadManager loader;
};

struct CountCase {
  const char* name;
  // Operations are separated by spaces and run from left to right; "+A -A ." is a load, a release
  // and one step.
  const char* ops;  // "+A" sync load, "~A" async load, "-A" release, "." frame step
  const char* counts;
  const char* open;
};

class BundleCountTest : public ABLoadManagerTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(BundleCountTest, CountsReturnAndBundlesCloseAStepAfterTheLastRelease) {
  WriteThree();
  std::istringstream ops(GetParam().ops);
  for (std::string op; ops >> op;) {
    // "." carries no letter, so its path stays empty and is not used.
    std::string path = op.size() > 1 ? "Assets/" + op.substr(1) : "";
    switch (op[0]) {
      case '+':
        EXPECT_NE(loader.LoadSync(path), nullptr) << op;
        break;
      case '~':
        loader.LoadAsync(path, nullptr);
        break;
      case '-':
        loader.Unload(path);
        break;
      case '.':
        Step();
        break;
    }
  }
  EXPECT_EQ(Counts(), GetParam().counts);
  EXPECT_EQ(Open(), GetParam().open);
  // The streamed text is evaluated only when the expectation fails, so front() is not called on an
  // empty log.
  EXPECT_FALSE(log().Contains(LogChannel::Error, "")) << log().Texts(LogChannel::Error).front();
}

// A load adds one to the bundle and one to each name in its own dependency list, without walking
// further: "+A" leaves C at 1 although B needs C too. For "+B +A", B's load gives B1 C1, then A's
// load adds one to A, B and C, giving "A1 B2 C2". A count of 0 closes nothing until the next step,
// so a load before that step keeps the bundles open, as in "+A -A +A .".
INSTANTIATE_TEST_SUITE_P(
    Sequences, BundleCountTest,
    ::testing::Values(
        CountCase{"LoadA", "+A", "A1 B1 C1", "ABC"}, CountCase{"LoadReleaseA", "+A -A", "A0 B0 C0", "ABC"},
        CountCase{"LoadReleaseAStep", "+A -A .", "A- B- C-", ""}, CountCase{"BHeldAlone", "+B", "A- B1 C1", "BC"},
        CountCase{"BThenA", "+B +A", "A1 B2 C2", "ABC"}, CountCase{"BThenAReleaseA", "+B +A -A .", "A- B1 C1", "BC"},
        CountCase{"AThenBReleaseA", "+A +B -A .", "A- B1 C1", "BC"},
        CountCase{"AThenBReleaseBoth", "+A +B -B -A .", "A- B- C-", ""},
        CountCase{"TwiceA", "+A +A -A .", "A1 B1 C1", "ABC"}, CountCase{"AsyncA", "~A . .", "A1 B1 C1", "ABC"},
        CountCase{"AsyncAReleased", "~A . . -A .", "A- B- C-", ""},
        CountCase{"AsyncThenSyncA", "~A +A", "A2 B2 C2", "ABC"},
        CountCase{"AsyncBThenAsyncA", "~B ~A . .", "A1 B2 C2", "ABC"},
        CountCase{"ReleaseWhileOpening", "~A -A . . .", "A- B- C-", ""},
        CountCase{"ReleaseWhileOpeningThenReload", "~A -A ~A . . .", "A1 B1 C1", "ABC"},
        CountCase{"ReloadBeforeClose", "+A -A +A .", "A1 B1 C1", "ABC"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(ABLoadManagerTest, TheEleventhAsyncOpenStartsInTheStepCompletingTheFirst) {
  std::vector<std::string> order;
  // No manifest is loaded here, so the bundles have no dependencies and each load takes exactly
  // one slot.
  for (int i = 0; i < 11; ++i) {
    std::string path = "Assets/N" + std::to_string(i);
    folder.Add(path, {{"x", engine::AssetKind::Text, "x"}});
    // The index is captured by value because the callback runs after the loop variable is gone.
    loader.LoadAsync(path, [&order, i](engine::AssetBundle* bundle) {
      EXPECT_NE(bundle, nullptr);
      order.push_back("N" + std::to_string(i));
    });
  }
  // Ten opens may be in flight at once; the eleventh waits in the ready table.
  EXPECT_EQ(loader.LoadingABList().size(), 10u);
  EXPECT_EQ(loader.ReadyABList().size(), 1u);
  Step();
  EXPECT_EQ(order.size(), 10u);
  // The step that completes the first ten also moves N10 from the ready table into a slot. Its own
  // callback still needs another step, so order holds 10 entries here and 11 after the next one.
  EXPECT_EQ(loader.LoadingABList().size(), 1u);
  EXPECT_TRUE(loader.ReadyABList().empty());
  Step();
  ASSERT_EQ(order.size(), 11u);
  EXPECT_EQ(order.back(), "N10");
}

TEST_F(ABLoadManagerTest, CallbackTimingOfOpenAndOpeningBundles) {
  WriteThree();
  std::vector<std::string> calls;
  loader.LoadAsync("Assets/A", [&](engine::AssetBundle* b) { calls.push_back(b ? b->name() : "null"); });
  // The bundle is not open yet, so the callback is kept and not run inside LoadAsync.
  EXPECT_THAT(calls, IsEmpty());
  // A synchronous load finishes the open in flight: the waiting callback runs in the call.
  engine::AssetBundle* a = loader.LoadSync("Assets/A");
  ASSERT_NE(a, nullptr);
  EXPECT_THAT(calls, ElementsAre(a->name()));
  EXPECT_TRUE(loader.LoadingABList().empty());
  // An open bundle answers at once.
  loader.LoadAsync("Assets/B", [&](engine::AssetBundle* b) { calls.push_back(b ? b->name() : "null"); });
  EXPECT_EQ(calls.size(), 2u);
  // The asynchronous and the synchronous load of A add 2 to A, B and C; the load of B then adds
  // one more to B and to its dependency C.
  EXPECT_EQ(Counts(), "A2 B3 C3");
}

TEST_F(ABLoadManagerTest, ADependencyCallbackThatLoadsItsParentAgainFindsItOpen) {
  WriteThree();
  // C's open is in flight; the synchronous load of A finishes it, and C's waiting callback
  // loads A once more while A is being made.
  engine::AssetBundle* inner = nullptr;
  // The inner load runs while the outer one is still working through A's dependencies. It must end
  // with one open A that both calls return, not with a second open of the same bundle.
  loader.LoadAsync("Assets/C", [&](engine::AssetBundle*) { inner = loader.LoadSync("Assets/A"); });
  engine::AssetBundle* outer = loader.LoadSync("Assets/A");
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(inner, outer);
  // C has three holders: its own asynchronous load and the two loads of A. A and B have the two
  // loads of A.
  EXPECT_EQ(Counts(), "A2 B2 C3");
  EXPECT_FALSE(log().Contains(LogChannel::Error, ""));
  // One release for each of the three loads brings the counts back to zero, so the next step can
  // close everything.
  loader.Unload("Assets/A");
  loader.Unload("Assets/A");
  loader.Unload("Assets/C");
  Step();
  EXPECT_EQ(Open(), "");
  EXPECT_FALSE(log().Contains(LogChannel::Error, ""));
}

TEST_F(ABLoadManagerTest, ReleaseErrorsNeverTakeACountBelowZero) {
  WriteThree();
  // Nothing was loaded, so there is no record to release. That is a different error from the one
  // below, where the record exists but its count is already 0.
  loader.Unload("Assets/A");
  EXPECT_TRUE(log().Contains(LogChannel::Error, "卸载AB包错误，ab名称:assets@a.bundle"));
  loader.LoadSync("Assets/A");
  loader.Unload("Assets/A");
  // No step runs between the two releases, so the record is still there with count 0 when the
  // second release meets it.
  loader.Unload("Assets/A");
  EXPECT_TRUE(log().Contains(LogChannel::Error, "卸载AB包时引用计数错误！ab名称:assets@a.bundle"));
  EXPECT_EQ(Counts(), "A0 B0 C0");
}

TEST_F(ABLoadManagerTest, ASavedCopyIsOpenedBeforeTheBuiltInOne) {
  folder.Add("Assets/UI", {{"built-in", engine::AssetKind::Text, "1"}});
  // Both copies share one bundle name but hold different assets, so the asset found below tells
  // which file was opened.
  folder.Add("Assets/UI", {{"saved", engine::AssetKind::Text, "2"}}, {}, /*saved=*/true);
  engine::AssetBundle* bundle = loader.LoadSync("Assets/UI");
  ASSERT_NE(bundle, nullptr);
  EXPECT_TRUE(bundle->Contains("saved"));
}

TEST_F(ABLoadManagerTest, ManifestTableAndCycles) {
  folder.Add("Assets/C", {});
  folder.Add("Assets/B", {});
  folder.Add("Assets/A", {});
  // The lists are given directly: A names itself and C, while B and C name each other. Reading
  // them drops A's entry for itself and both halves of the B-C pair, so A keeps only C, the other
  // two lists end empty, and three errors are logged.
  folder.SetManifest(
      {{BundleFolder::Name("Assets/A"), {BundleFolder::Name("Assets/A"), BundleFolder::Name("Assets/C")}},
       {BundleFolder::Name("Assets/B"), {BundleFolder::Name("Assets/C")}},
       {BundleFolder::Name("Assets/C"), {BundleFolder::Name("Assets/B")}}});
  folder.WriteManifest();
  loader.LoadManifest();
  EXPECT_TRUE(log().Contains(LogChannel::Plain, "AB加载管理器中全局依赖资源数量：3"));
  EXPECT_THAT(*loader.BundleDepends().Find("assets@a.bundle"), ElementsAre("assets@c.bundle"));
  EXPECT_THAT(*loader.BundleDepends().Find("assets@b.bundle"), IsEmpty());
  EXPECT_THAT(*loader.BundleDepends().Find("assets@c.bundle"), IsEmpty());
  EXPECT_EQ(log().Count(LogChannel::Error, "AB包依赖关系存在循环"), 3u);
  EXPECT_TRUE(loader.IsABExist("Assets/A"));
  // Both spellings lead to the same lower-case bundle name.
  EXPECT_TRUE(loader.IsABExist("assets/a"));
  EXPECT_FALSE(loader.IsABExist("Assets/D"));
}

TEST_F(ABLoadManagerTest, ALongCycleInListsThatAreNotTransitiveEndsAndCloses) {
  // The ring is A to B to C to A. No two bundles name each other and none names itself, so it is
  // not the short form of the previous test; loading and releasing still have to come to an end.
  folder.Add("Assets/C", {}, {"Assets/A"});
  folder.Add("Assets/B", {}, {"Assets/C"});
  folder.Add("Assets/A", {}, {"Assets/B"});
  folder.WriteManifest();
  loader.LoadManifest();
  ASSERT_NE(loader.LoadSync("Assets/A"), nullptr);
  EXPECT_TRUE(log().Contains(LogChannel::Error, "AB包依赖关系存在循环"));
  loader.LoadAsync("Assets/C", nullptr);
  // C is released first while A still holds its share; after A's release and two steps nothing may
  // stay open.
  loader.Unload("Assets/C");
  loader.Unload("Assets/A");
  Step(2);
  EXPECT_EQ(Open(), "");
}

TEST_F(ABLoadManagerTest, AnUnreadableManifestLeavesTheTableEmptyAndCanBeReadAgain) {
  // No manifest file exists yet. The failed read leaves the table usable, and it simply knows no
  // bundle.
  loader.LoadManifest();
  EXPECT_TRUE(log().Contains(LogChannel::Error, "加载AB包Android.bundle错误！"));
  EXPECT_FALSE(loader.IsABExist("Assets/A"));

  // On disk the manifest lies under its encoded name, so a damaged one has to be written there to
  // be found.
  std::string manifestFile = (folder.BuiltIn() / AssetBundleNameUtil::BundleNameEncode("Android.bundle")).string();
  testing::WriteFile(manifestFile, "not a zip archive");
  loader.LoadManifest();
  EXPECT_TRUE(log().Contains(LogChannel::Error, "not a readable zip archive"));

  // A manifest bundle without the manifest asset is closed again, so that the next read works.
  folder.Add("Assets/A", {});
  {
    // A readable archive this time, whose one asset is not the manifest.
    engine::BundleIndex index;
    index.name = "Android.bundle";
    index.assets.push_back({"readme", engine::AssetKind::Text, "assets/readme"});
    testing::WriteFile(manifestFile, engine::WriteBundleArchive(index, {"x"}));
  }
  loader.LoadManifest();
  EXPECT_TRUE(log().Contains(LogChannel::Error, "加载Android.bundle.Manifest信息错误！"));
  EXPECT_EQ(engine().bundles().GetAllLoadedAssetBundles().size(), 0u);
  folder.WriteManifest();
  loader.LoadManifest();
  EXPECT_TRUE(loader.IsABExist("Assets/A"));
}

TEST_F(ABLoadManagerTest, AFailedOpenAnswersNullAndIsTriedAgainOnceReleased) {
  // Listed in the manifest without a file, while the next bundle has a file that begins like a zip
  // archive and cannot be read as one.
  folder.ListOnly("Assets/Missing");
  folder.WriteRaw("Assets/Damaged", "PK\x03\x04 broken");
  folder.WriteManifest();
  loader.LoadManifest();

  EXPECT_EQ(loader.LoadSync("Assets/Missing"), nullptr);
  EXPECT_TRUE(log().Contains(LogChannel::Error, "Bundle不存在! assets@missing.bundle"));
  std::vector<engine::AssetBundle*> answers;
  loader.LoadAsync("Assets/Damaged", [&](engine::AssetBundle* b) { answers.push_back(b); });
  Step();
  // A failed open still runs its callback, once and with null.
  EXPECT_THAT(answers, ElementsAre(nullptr));
  EXPECT_TRUE(log().Contains(LogChannel::Error, AssetBundleNameUtil::BundleNameEncode("assets@damaged.bundle")));

  // A failed open keeps a record and a count like a successful one, so it has to be released too.
  // Once a step has dropped the record, a later load opens the file anew.
  loader.Unload("Assets/Missing");
  loader.Unload("Assets/Damaged");
  Step();
  EXPECT_TRUE(loader.LoadedABList().empty());
  EXPECT_TRUE(loader.UnloadABList().empty());

  // The file appears only now; the load succeeds because no earlier failure is remembered.
  folder.Add("Assets/Missing", {{"x", engine::AssetKind::Text, "x"}});
  EXPECT_NE(loader.LoadSync("Assets/Missing"), nullptr);
}

TEST_F(ABLoadManagerTest, AnOpenWithoutARequestFinishesAtTheNextStepAsAFailedOpen) {
  std::vector<engine::AssetBundle*> answers;
  // A hostile name: no file is named for it, so the engine is given no path.
  loader.LoadBundleAsync("../escape.bundle", [&](engine::AssetBundle* b) { answers.push_back(b); });
  EXPECT_TRUE(log().Contains(LogChannel::Error, "加载AB包时的路径错误！ab名称:../escape.bundle"));
  EXPECT_THAT(answers, IsEmpty());
  Step();
  EXPECT_THAT(answers, ElementsAre(nullptr));
  EXPECT_TRUE(loader.LoadingABList().empty());
  // Released by bundle name, as it was requested, since no asset path leads to this name.
  loader.ReleaseBundle("../escape.bundle");
  Step();
  EXPECT_TRUE(loader.LoadedABList().empty());
  // An empty name is refused at once with null and an error.
  EXPECT_EQ(loader.LoadBundleAsync("", nullptr), nullptr);
  EXPECT_TRUE(log().Contains(LogChannel::Error, "AssetBundle名称不为能为Null!"));
}

// The group check, over a stand-in hot update that has a configuration and misses a group.
class ReadyHotfix : public HotfixManager {
 public:
  // The configuration is a member, so the pointer stays valid as long as this manager lives.
  const AssetBundleConfig* GetLocalBundleConfig() const override { return &config; }
  AssetBundleConfig config;
};
class MissingGroups : public BundleGroupManager {
 public:
  // Reports the cards bundle as not downloaded and any other bundle as present.
  bool IsLoadedBundle(const std::string& name) const override { return name != "assets@game2@cards.bundle"; }
};

TEST_F(ABLoadManagerTest, ABundleOfAMissingGroupIsReportedAndStillOpened) {
  EXPECT_TRUE(loader.CheckBundleGroup("assets@game2@cards.bundle"));  // no configuration yet
  auto* object = world().CreateObject("Hotfix");
  auto* hotfix = object->AddComponent<HotfixComponent>();
  // The component takes ownership of both managers through the unique pointers.
  hotfix->SetHotfixManager(std::make_unique<ReadyHotfix>());
  hotfix->SetGroupManager(std::make_unique<MissingGroups>());
  EXPECT_TRUE(loader.CheckBundleGroup("assets@ui.bundle"));
  folder.Add("Assets/Game2/Cards", {{"x", engine::AssetKind::Text, "x"}});
  EXPECT_NE(loader.LoadSync("Assets/Game2/Cards"), nullptr);
  loader.LoadAsync("Assets/Game2/Cards", nullptr);
  // Asked for again as the dependency of a new bundle, while it is open.
  folder.Add("Assets/Game2/Deck", {{"d", engine::AssetKind::Text, "d"}}, {"Assets/Game2/Cards"});
  folder.WriteManifest();
  loader.LoadManifest();
  loader.LoadAsync("Assets/Game2/Deck", nullptr);
  // The cards bundle is asked for three times, by a synchronous load, an asynchronous load and as
  // Deck's dependency, yet exactly two reports are expected.
  EXPECT_EQ(log().Count(LogChannel::Error,
                        "[BundleGroup]加载bundle时bundle组未下载, 请检查逻辑! bundle:assets@game2@cards.bundle"),
            2u);
}

}  // namespace
}  // namespace kestrin::runtime
