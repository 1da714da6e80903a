#include "runtime/core/persist/player_prefs_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <set>
#include <string>

#include "engine/io/preference_store.h"
#include "runtime/core/crypto/cipher_helper.h"
#include "runtime/core/kestrin_exception.h"
#include "tests/runtime/core/persist/persist_test_support.h"

namespace kestrin::runtime {
namespace {

using engine::LogChannel;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

class PlayerPrefsManagerTest : public testing::PersistTest {
 protected:
  PlayerPrefsManagerTest() { prefs.Load(); }

  engine::PreferenceStore& store() { return engine().preferences(); }
  std::string Stored(const std::string& key) { return store().GetString(key, "<absent>"); }
  void WriteBackup(const std::string& group, const std::string& plainText) {
    testing::WriteFile(BackupFile(group), CipherHelper::EncryptArchive(plainText));
  }

  PlayerPrefsManager prefs{true};
};

TEST_F(PlayerPrefsManagerTest, SettingItemsWritesTheKeyAndTheNameLists) {
  prefs.SetInt("G", "a", 5);
  EXPECT_EQ(store().GetInt("G_a"), 5);
  EXPECT_EQ(Stored("ClassifyAllNameList"), "G");
  EXPECT_EQ(Stored("Classify_G_NameList"), "a");
  prefs.SetBool("G", "b", true);
  EXPECT_EQ(store().GetInt("G_b"), 1);
  EXPECT_EQ(Stored("Classify_G_NameList"), "a,b");
  store().SetString("Classify_G_NameList", "marker");  // untouched when nothing new is indexed
  prefs.SetInt("G", "a", 6);
  EXPECT_EQ(Stored("Classify_G_NameList"), "marker");
  EXPECT_EQ(prefs.Count("G"), 2);
}

TEST_F(PlayerPrefsManagerTest, GroupsAreListedInNameOrder) {
  prefs.SetInt("b", "x", 1);
  prefs.SetInt("B", "x", 1);
  prefs.SetInt("A", "x", 1);
  EXPECT_EQ(Stored("ClassifyAllNameList"), "A,b,B");
}

TEST_F(PlayerPrefsManagerTest, TextsAreStoredEncipheredWithAFreshIv) {
  std::set<std::string> seen;
  for (int i = 0; i < 3; ++i) {
    prefs.SetString("G", "name", "hello");
    std::string stored = Stored("G_name");
    EXPECT_EQ(stored.size(), 44u);
    EXPECT_TRUE(seen.insert(stored).second);
    EXPECT_EQ(prefs.GetString("G", "name"), "hello");
  }
  EXPECT_EQ(prefs.GetString("G", "missing", std::optional<std::string>("dflt")), "dflt");
  EXPECT_EQ(prefs.GetString("G", "missing", std::nullopt), std::nullopt);
  EXPECT_EQ(prefs.GetString("G", "missing"), "");
}

TEST_F(PlayerPrefsManagerTest, TheStoreIsTyped) {
  prefs.SetInt("G", "i", 7);
  prefs.SetFloat("G", "f", 0.5f);
  EXPECT_EQ(prefs.GetString("G", "i"), "");
  EXPECT_EQ(prefs.GetString("G", "i", std::optional<std::string>("d")), "d");
  EXPECT_EQ(prefs.GetFloat("G", "i", 2.0f), 2.0f);
  EXPECT_EQ(prefs.GetInt("G", "f", 3), 3);
  EXPECT_EQ(prefs.GetFloat("G", "f"), 0.5f);
  EXPECT_TRUE(prefs.HasItem("G", "f"));
  EXPECT_TRUE(prefs.GetBool("G", "missing", true));
}

TEST_F(PlayerPrefsManagerTest, RemovingTheLastItemDropsTheGroupAndItsListKey) {
  prefs.SetInt("A", "x", 1);
  prefs.SetInt("G", "a", 1);
  EXPECT_TRUE(prefs.RemoveItem("G", "a"));
  EXPECT_EQ(Stored("ClassifyAllNameList"), "A");
  EXPECT_FALSE(store().HasKey("Classify_G_NameList"));
  EXPECT_FALSE(store().HasKey("G_a"));
  EXPECT_EQ(prefs.GetAllItemNames("G"), std::nullopt);
}

TEST_F(PlayerPrefsManagerTest, RemovingAMissingKeyLeavesTheIndex) {
  prefs.SetInt("G", "a", 1);
  store().DeleteKey("G_a");
  EXPECT_FALSE(prefs.RemoveItem("G", "a"));
  EXPECT_THAT(*prefs.GetAllItemNames("G"), ElementsAre("a"));
}

TEST_F(PlayerPrefsManagerTest, RemoveAllItemsOfAGroupOrOfEverything) {
  prefs.SetInt("G", "a", 1);
  prefs.SetInt("G", "b", 1);
  prefs.SetInt("H", "a", 1);
  store().SetInt("foreign", 1);
  prefs.RemoveAllItems("G");
  EXPECT_FALSE(store().HasKey("G_a"));
  EXPECT_FALSE(store().HasKey("G_b"));
  EXPECT_EQ(Stored("ClassifyAllNameList"), "H");
  EXPECT_TRUE(store().HasKey("foreign"));

  prefs.RemoveAllItems("");
  EXPECT_THAT(store().Keys(), ElementsAre("ClassifyAllNameList"));
  EXPECT_EQ(Stored("ClassifyAllNameList"), "");
  EXPECT_TRUE(prefs.ItemNameGroups().empty());
}

TEST_F(PlayerPrefsManagerTest, HasItemSeesKeysTheIndexDoesNotKnow) {
  store().SetInt("G_other", 1);
  EXPECT_TRUE(prefs.HasItem("G", "other"));
  EXPECT_EQ(prefs.Count("G"), 0);
}

TEST_F(PlayerPrefsManagerTest, NamesWithACommaAreRefusedAndStoreNothing) {
  const std::pair<std::string, std::string> names[] = {{"G,H", "a"}, {"G", "a,b"}, {",", ""}};
  for (const auto& [group, item] : names) {
    EXPECT_THROW(prefs.SetInt(group, item, 1), KestrinException);
    EXPECT_THROW(prefs.SetBool(group, item, true), KestrinException);
    EXPECT_THROW(prefs.SetFloat(group, item, 1), KestrinException);
    EXPECT_THROW(prefs.SetString(group, item, "v"), KestrinException);
  }
  EXPECT_TRUE(store().Keys().empty());
  EXPECT_TRUE(prefs.ItemNameGroups().empty());
}

TEST_F(PlayerPrefsManagerTest, TheIndexIsReadBackOnceForEachName) {
  prefs.SetInt("G", "a", 1);
  prefs.SetInt("G", "b", 1);
  PlayerPrefsManager reloaded(true);
  reloaded.Load();
  EXPECT_THAT(*reloaded.GetAllItemNames("G"), ElementsAre("a", "b"));

  store().SetString("ClassifyAllNameList", "G,,G,H");
  store().SetString("Classify_G_NameList", "a,a,b");
  reloaded.Load();
  EXPECT_EQ(reloaded.ItemNameGroups().size(), 2u);
  EXPECT_THAT(*reloaded.GetAllItemNames("G"), ElementsAre("a", "b"));
  EXPECT_EQ(reloaded.Count("H"), 0);

  store().SetInt("ClassifyAllNameList", 3);  // a value of the wrong type reads as no index
  reloaded.Load();
  EXPECT_TRUE(reloaded.ItemNameGroups().empty());
}

TEST_F(PlayerPrefsManagerTest, AStoredTextThatDoesNotDecipherIsAnErrorAndCostsNothingElse) {
  prefs.SetString("G", "good", "kept");
  prefs.SetString("G", "bad", "x");
  for (const std::string& hostile : {std::string("not base64!"), std::string("AAAA"), std::string(44, 'A')}) {
    store().SetString("G_bad", hostile);
    EXPECT_ANY_THROW(prefs.GetString("G", "bad"));
    EXPECT_ANY_THROW(prefs.GetString("G", "bad", std::optional<std::string>("d")));
  }
  EXPECT_TRUE(log().Contains(LogChannel::Warning, "存储项 'G_bad' 的值无法解密。"));
  EXPECT_EQ(prefs.GetString("G", "good"), "kept");
  EXPECT_EQ(prefs.Count("G"), 2);
}

TEST_F(PlayerPrefsManagerTest, BackupAndRestoreRoundTrip) {
  prefs.SetString("Save", "x", "1");
  prefs.SetString("Save", "y", R"({"k":2})");
  prefs.Backup("Save");
  EXPECT_EQ(CipherHelper::DecryptArchive(*Read(BackupFile("Save"))), R"({"x":1,"y":{"k":2}})");
  EXPECT_EQ(prefs.GetBackupContent("Save"), R"({"x":1,"y":{"k":2}})");

  prefs.SetInt("Save", "z", 3);
  EXPECT_TRUE(prefs.TryRestoreFromBackup("Save"));
  EXPECT_THAT(*prefs.GetAllItemNames("Save"), ElementsAre("x", "y"));
  EXPECT_EQ(prefs.GetString("Save", "x"), "1");
  EXPECT_EQ(prefs.GetString("Save", "y"), R"({"k":2})");
  EXPECT_FALSE(prefs.HasItem("Save", "z"));
  EXPECT_FALSE(store().IsDirty());  // saved to disk

  prefs.ClearBackup("Save");
  EXPECT_FALSE(std::filesystem::exists(BackupFile("Save")));
  EXPECT_EQ(prefs.GetBackupContent("Save"), "");
  EXPECT_FALSE(prefs.TryRestoreFromBackup("Save"));
}

TEST_F(PlayerPrefsManagerTest, ItemNamesComeBackAsTheyWereBackedUp) {
  struct Case {
    const char* name;
    std::string item;
  };
  const Case cases[] = {
      {"an escape", "x\\u0041"}, {"a quote", "say \"hi\""}, {"a backslash", "a\\b"},
      {"a tab", "a\tb"},         {"unicode", "中文"},       {"ordinary", "plain"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prefs.RemoveAllItems("Save");
    prefs.SetString("Save", c.item, "1");
    prefs.Backup("Save");
    ASSERT_TRUE(prefs.TryRestoreFromBackup("Save"));
    EXPECT_THAT(*prefs.GetAllItemNames("Save"), ElementsAre(c.item));
    EXPECT_EQ(prefs.GetString("Save", c.item), "1");
  }
}

TEST_F(PlayerPrefsManagerTest, AnItemNameThatIsNotUtf8IsNotBackedUp) {
  prefs.SetString("Save", "x", "1");
  prefs.Backup("Save");
  std::string before = *Read(BackupFile("Save"));
  prefs.SetString("Save", "\xff", "2");
  EXPECT_THROW(prefs.Backup("Save"), nlohmann::json::type_error);
  EXPECT_EQ(Read(BackupFile("Save")), before);
}

TEST_F(PlayerPrefsManagerTest, ABackupWithAnIntItemDoesNotRestore) {
  prefs.SetString("Save", "x", "1");
  prefs.SetInt("Save", "n", 5);
  prefs.Backup("Save");
  EXPECT_EQ(prefs.GetBackupContent("Save"), R"({"x":1,"n":})");
  EXPECT_FALSE(prefs.TryRestoreFromBackup("Save"));
  EXPECT_EQ(prefs.GetInt("Save", "n"), 5);  // nothing was removed
  EXPECT_EQ(prefs.GetString("Save", "x"), "1");
}

TEST_F(PlayerPrefsManagerTest, AGroupWithoutIndexWritesNoBackup) {
  prefs.Backup("Nothing");
  EXPECT_FALSE(std::filesystem::exists(BackupFile("Nothing")));
}

// Damaged and hostile backups are refused without touching the group.
TEST_F(PlayerPrefsManagerTest, BadBackupsAreRefusedAndTheGroupIsKept) {
  struct Case {
    const char* name;
    std::string file;  // as stored
  };
  const Case cases[] = {
      {"not base64", "%%%"},
      {"too short", "AAAA"},
      {"truncated", CipherHelper::EncryptArchive(R"({"x":"1"})").substr(0, 24)},
      {"not json", CipherHelper::EncryptArchive("hello")},
      {"an array", CipherHelper::EncryptArchive("[1,2]")},
      {"empty object", CipherHelper::EncryptArchive("{}")},
      {"comma in a member name", CipherHelper::EncryptArchive(R"({"a,b":1})")},
      {"plain text", R"({"x":"1"})"},
      {"nested 300,000 deep",
       CipherHelper::EncryptArchive("{\"x\":" + std::string(300000, '[') + std::string(300000, ']') + "}")},
  };
  prefs.SetInt("Save", "keep", 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::WriteFile(BackupFile("Save"), c.file);
    EXPECT_FALSE(prefs.TryRestoreFromBackup("Save"));
    EXPECT_EQ(prefs.GetInt("Save", "keep"), 1);
    EXPECT_THAT(*prefs.GetAllItemNames("Save"), ElementsAre("keep"));
  }
}

TEST_F(PlayerPrefsManagerTest, AStoredValueNestedTooDeepIsBackedUpButNotRestored) {
  const std::string deep = std::string(300000, '[') + std::string(300000, ']');
  prefs.SetString("Save", "x", deep);
  prefs.Backup("Save");
  EXPECT_FALSE(prefs.TryRestoreFromBackup("Save"));
  EXPECT_TRUE(log().Contains(LogChannel::Error, "JSON nesting deeper than 256 levels"));
  EXPECT_EQ(prefs.GetString("Save", "x"), deep);
}

TEST_F(PlayerPrefsManagerTest, BackupNamesMustStayInTheDataFolder) {
  prefs.SetInt("G", "a", 1);
  store().SetInt("foreign", 1);
  testing::WriteFile(dataFolder().parent_path() / "outside.dat", "x");
  for (const std::string& name :
       std::initializer_list<std::string>{"", ".", "..", "../outside", "a/b", "a\\b", std::string(201, 'n')}) {
    SCOPED_TRACE(name);
    EXPECT_THROW(prefs.Backup(name), KestrinException);
    EXPECT_EQ(prefs.GetBackupContent(name), "");
    EXPECT_FALSE(prefs.TryRestoreFromBackup(name));
    prefs.ClearBackup(name);
  }
  EXPECT_TRUE(std::filesystem::exists(dataFolder().parent_path() / "outside.dat"));
  std::filesystem::remove(dataFolder().parent_path() / "outside.dat");
  EXPECT_EQ(prefs.GetInt("G", "a"), 1);  // TryRestoreFromBackup("") wiped nothing
  EXPECT_TRUE(store().HasKey("foreign"));
  EXPECT_TRUE(log().Contains(LogChannel::Error, "存储分组名称 '' 无效。"));
}

TEST_F(PlayerPrefsManagerTest, AFailedBackupWriteKeepsTheOldFile) {
  prefs.SetString("Save", "x", "1");
  prefs.Backup("Save");
  std::string before = *Read(BackupFile("Save"));
  prefs.SetString("Save", "x", "2");
  engine::files::SetWriteFaultForTests([](const std::filesystem::path&) { return true; });
  EXPECT_THROW(prefs.Backup("Save"), std::runtime_error);
  EXPECT_EQ(Read(BackupFile("Save")), before);
}

TEST_F(PlayerPrefsManagerTest, AStartRemovesWhatAKilledBackupLeftAndNothingElse) {
  prefs.SetString("Save", "x", "1");
  prefs.Backup("Save");
  std::string before = *Read(BackupFile("Save"));
  prefs.SetString("Save", "x", "2");
  engine::files::SetWriteFaultForTests([](const std::filesystem::path&) { return true; },
                                       engine::files::WriteFault::kKilledBeforeRename);
  EXPECT_THROW(prefs.Backup("Save"), std::runtime_error);
  engine::files::SetWriteFaultForTests(nullptr);
  const std::string pid = std::to_string(::getpid());
  std::vector<std::string> left = testing::FileNames(dataFolder());
  EXPECT_THAT(left, ::testing::Contains(::testing::StartsWith("Save.dat.tmp" + pid + "_")));
  testing::WriteFile(dataFolder() / ("preferences.json.tmp" + pid + "_0"), "the preference store's");

  PlayerPrefsManager restarted(true);
  EXPECT_EQ(Read(BackupFile("Save")), before);
  left = testing::FileNames(dataFolder());
  EXPECT_THAT(left, ::testing::Not(::testing::Contains(::testing::StartsWith("Save.dat.tmp"))));
  EXPECT_THAT(left, ::testing::Contains("preferences.json.tmp" + pid + "_0"));
}

TEST_F(PlayerPrefsManagerTest, PrintAllNameListsLogsTheStoredLists) {
  prefs.SetInt("A", "x", 1);
  prefs.SetInt("B", "y", 1);
  prefs.SetInt("B", "z", 1);
  prefs.PrintAllNameLists();
  EXPECT_TRUE(log().Contains(LogChannel::Plain, "ClassifyAllNameList = A,B"));
  EXPECT_TRUE(log().Contains(LogChannel::Plain, "Classify_A_NameList = x"));
  EXPECT_TRUE(log().Contains(LogChannel::Plain, "Classify_B_NameList = y,z"));
}

}  // namespace
}  // namespace kestrin::runtime
