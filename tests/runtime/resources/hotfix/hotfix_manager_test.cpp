#include "runtime/resources/hotfix/hotfix_manager.h"

#include <gtest/gtest.h>

#include "tests/runtime/resources/hotfix/hotfix_fixture.h"

namespace kestrin::runtime {
namespace {

using testing::HotfixTest;

TEST_F(HotfixTest, FirstStartSavesTheBuiltInConfigurationAndWipesTheBundleRoot) {
  WriteBuiltIn(Config(3, {Bundle("a", "A")}));
  testing::WriteFile(SavedRoot() / "stray.bundle", "left from another install");
  Merge();
  EXPECT_FALSE(std::filesystem::exists(SavedRoot() / "stray.bundle"));
  auto saved = AssetBundleConfig::FromJson(engine::files::ReadFile(SavedRoot() / "version.txt").value_or(""));
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->resVersion, 3);
  EXPECT_EQ(hotfix_->Version(), "1.0.0.3");
  ASSERT_NE(hotfix_->BundleConfig(), nullptr);
  EXPECT_TRUE(hotfix_->BundleConfig()->bundles.Contains("a.bundle"));
}

TEST_F(HotfixTest, APackageWithNewerResourcesKeepsOnlyUnchangedOnDemandBundles) {
  BundleInfo core = Bundle("core", "old core"), same = Bundle("same", "S", "g2"),
             changed = Bundle("changed", "C1", "g2"), gone = Bundle("gone", "G", "g2");
  WriteSaved(Config(5, {core, same, changed, gone}));
  for (const BundleInfo& b : {core, same, changed, gone}) testing::WriteFile(SavedRoot() / b.fileName, b.name);
  testing::WriteFile(Area() / "downloadversion.txt", "1.0.0.5");
  WriteBuiltIn(Config(6, {Bundle("core", "new core"), same, Bundle("changed", "C2", "g2")}));
  Merge();
  EXPECT_EQ(Saved(core), "<none>");  // a built-in group's bundle always comes from the package
  EXPECT_EQ(Saved(same), same.name);
  EXPECT_EQ(Saved(changed), "<none>");
  EXPECT_EQ(Saved(gone), "<none>");
  EXPECT_FALSE(std::filesystem::exists(Area()));
  EXPECT_EQ(hotfix_->ResVersion(), 6);
}

TEST_F(HotfixTest, ASavedConfigurationAsNewAsThePackageStaysInForceUntouched) {
  BundleInfo a = Bundle("a", "A2");
  WriteSaved(Config(7, {a}));
  testing::WriteFile(SavedRoot() / a.fileName, "A2");
  WriteBuiltIn(Config(6, {Bundle("a", "A1")}));
  Merge();
  EXPECT_EQ(hotfix_->ResVersion(), 7);
  EXPECT_EQ(Saved(a), "A2");
}

TEST_F(HotfixTest, CheckQueuesNewAndChangedBuiltInBundlesAndDropsChangedOnDemandOnes) {
  BundleInfo a = Bundle("a", "A"), b = Bundle("b", "B"), d = Bundle("d", "D", "g2"),
             script = Bundle("assets@luacscripts@logics", "L");
  WriteBuiltIn(Config(1, {a, b, d, script}));
  Merge();
  testing::WriteFile(SavedRoot() / d.fileName, "D");
  BundleInfo a2 = Bundle("a", "A2"), d2 = Bundle("d", "D2", "g2"), e = Bundle("e", "E"), f = Bundle("f", "F", "g2");
  Serve(Config(2, {a2, b, d2, Bundle("assets@luacscripts@logics", "L2"), e, f}), {});
  StartServer();
  auto result = Check(2);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->result, HotfixCheckResult::Ready);
  ASSERT_EQ(result->Waiting().size(), 2u);  // document order: the last is downloaded first
  EXPECT_EQ(result->Waiting()[0].name, "a.bundle");
  EXPECT_EQ(result->Waiting()[1].name, "e.bundle");
  EXPECT_EQ(result->TotalSize(), a2.size + e.size);
  EXPECT_EQ(Saved(d), "<none>");
  EXPECT_EQ(engine::files::ReadFile(Area() / "downloadversion.txt"), "1.0.0.2");
  EXPECT_EQ(hotfix_->ResVersion(), 1);  // nothing switched before the download
}

TEST_F(HotfixTest, AServerFileWithOneHostileEntryIsRefusedWhole) {
  BundleInfo a = Bundle("a", "A");
  WriteBuiltIn(Config(1, {a}));
  Merge();
  testing::WriteFile(SavedRoot() / a.fileName, "A");
  const std::string good = R"("a.bundle": {"name": "a.bundle", "hash": "x", "md5": ")" + Bundle("a", "X").md5 +
                           R"(", "groupName": "c", "size": 1, "fileName": "a.bundle"})";
  const std::string entries[] = {
      R"("../x.bundle": {"name": "../x.bundle", "md5": "00000000000000000000000000000000", "fileName": "../x.bundle"})",
      R"("/x.bundle": {"name": "/x.bundle", "md5": "00000000000000000000000000000000", "fileName": "/x.bundle"})",
      R"("x.bundle": {"name": "x.bundle", "md5": "00000000000000000000000000000000", "fileName": "other.bundle"})",
      R"("x.bundle": {"name": "x.bundle", "md5": "not-a-digest", "fileName": "x.bundle"})",
  };
  int version = 2;
  for (const std::string& entry : entries)
    peer_.Serve("/res/version_1.0.0." + std::to_string(version++) + ".txt",
                {.body = R"({"appVersion": "1.0.0", "resVersion": 9, "bundles": {)" + good + ", " + entry + "}}"});
  StartServer();
  for (int v = 2; v < version; ++v) {
    SCOPED_TRACE(entries[v - 2]);
    auto result = Check(v);
    EXPECT_EQ(result->result, HotfixCheckResult::Error);
  }
  EXPECT_EQ(Saved(a), "A");
  EXPECT_FALSE(std::filesystem::exists(Area()));
  for (const auto& request : peer_.Received()) EXPECT_EQ(request.path.find(".dat"), std::string::npos);
}

TEST_F(HotfixTest, AnUnusableServerAnswerIsAnErrorAndTheSameVersionASkip) {
  WriteBuiltIn(Config(1, {Bundle("a", "A")}));
  Merge();
  peer_.Serve("/res/version_1.0.0.3.txt", {.status = 500, .body = "down"});
  peer_.Serve("/res/version_1.0.0.4.txt", {.body = "{not json"});
  peer_.Serve("/res/version_1.0.0.5.txt", {.body = Config(5, {}, "2.0.0").ToJson()});
  peer_.Serve("/res/version_1.0.0.6.txt", {.body = Config(6, {}).ToJson(), .stall = std::chrono::milliseconds(1500)});
  peer_.Serve("/res/version_1.0.0.1.txt", {.body = Config(1, {Bundle("a", "changed")}).ToJson()});
  hotfix_->m_CheckServerVersionListFileTimeout = 1;
  hotfix_->SetHotfixManager(std::make_unique<testing::DialogHotfixManager>());
  Merge();
  StartServer();
  const std::pair<int, HotfixCheckResult> cases[] = {
      {2, HotfixCheckResult::Error},  // no such file
      {3, HotfixCheckResult::Error},  // 500
      {4, HotfixCheckResult::Error},  // malformed
      {5, HotfixCheckResult::Error},  // another application version
      {6, HotfixCheckResult::Error},  // slower than the time-out
      {1, HotfixCheckResult::Skip},   // same version, no forced comparison
  };
  for (const auto& [version, expected] : cases) {
    SCOPED_TRACE(version);
    EXPECT_EQ(Check(version)->result, expected);
  }
  EXPECT_TRUE(log().Contains(engine::LogChannel::Error, "app版本号不一致! local:1.0.0, server:2.0.0"));
}

TEST_F(HotfixTest, NothingToDownloadSwitchesTheServerConfigurationInWithThePackagesGroups) {
  BundleInfo a = Bundle("a", "A"), d = Bundle("d", "D", "g2");
  WriteBuiltIn(Config(1, {a, d}));
  Merge();
  testing::WriteFile(SavedRoot() / d.fileName, "D");
  AssetBundleConfig server = Config(2, {a, Bundle("d", "D2", "g2")});
  server.groupsInStreaming = {"c", "g2"};
  Serve(server, {});
  StartServer();
  EXPECT_EQ(Check(2)->result, HotfixCheckResult::Skip);
  EXPECT_EQ(Saved(d), "<none>");
  auto saved = AssetBundleConfig::FromJson(engine::files::ReadFile(SavedRoot() / "version.txt").value_or(""));
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->resVersion, 2);
  EXPECT_EQ(saved->groupsInStreaming, (std::vector<std::string>{"c"}));
  EXPECT_EQ(hotfix_->ResVersion(), 2);
  EXPECT_EQ(hotfix_->BundleConfig()->bundles.Find("d.bundle")->md5, Bundle("d", "D2").md5);
}

TEST_F(HotfixTest, GroupPreChecksFindTheMissingBundlesOfAnOnDemandGroup) {
  BundleInfo a = Bundle("a", "A"), x = Bundle("x", "X", "g2"), y = Bundle("y", "Y", "g2");
  WriteBuiltIn(Config(1, {a, x, y}));
  Merge();
  testing::WriteFile(SavedRoot() / x.fileName, "X");
  EXPECT_TRUE(manager().QuickCheckBundles("c", nullptr));
  EXPECT_FALSE(manager().QuickCheckBundles("g2", nullptr));
  EXPECT_EQ(manager().IsDownloadedGroupBundles("c", nullptr), 0);
  EXPECT_EQ(manager().IsDownloadedGroupBundles("nope", nullptr), 2);
  EXPECT_EQ(manager().IsDownloadedGroupBundles("g2", nullptr), 1);
  EXPECT_EQ(manager().GetDownloadBundles("nope", nullptr)->result, HotfixCheckResult::Error);

  auto result = manager().GetDownloadBundles("g2", nullptr);
  ASSERT_EQ(result->result, HotfixCheckResult::Ready);
  ASSERT_EQ(result->Waiting().size(), 1u);
  EXPECT_EQ(result->Waiting()[0].name, "y.bundle");
  EXPECT_EQ(result->localCfg, result->serverCfg);
  EXPECT_EQ(engine::files::ReadFile(Area() / "downloadversion.txt"), "1.0.0.1");

  // A valid copy in the download area counts as present; a wrong one is deleted.
  testing::WriteFile(Area() / y.fileName, "Y");
  EXPECT_EQ(manager().IsDownloadedGroupBundles("g2", nullptr), 0);
  EXPECT_EQ(manager().GetDownloadBundles("g2", nullptr)->result, HotfixCheckResult::Skip);
  testing::WriteFile(Area() / y.fileName, "damaged");
  EXPECT_EQ(manager().GetDownloadBundles("g2", nullptr)->result, HotfixCheckResult::Ready);
  EXPECT_FALSE(std::filesystem::exists(Area() / y.fileName));
}

}  // namespace
}  // namespace kestrin::runtime
