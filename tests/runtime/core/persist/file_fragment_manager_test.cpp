/*
 * Exercises the store that keeps each named fragment of items in its own .dat file, comparing
 * exact bytes on disk as well as the values in memory. Tests usually write files, open a manager
 * over the folder, change items, save, and then open a second manager to see what really reached
 * the disk. Changes stay in memory until a save. Several tests guard one rule above all: a file
 * that could not be read must never be overwritten or deleted by a later save.
 */
#include "runtime/core/persist/file_fragment_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "runtime/core/kestrin_exception.h"
#include "tests/runtime/core/persist/persist_test_support.h"

namespace kestrin::runtime {
namespace {

using engine::LogChannel;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Layout: the mark "VNX", a version byte 0, the item count 2, then each name and value with a
// length byte in front. Values are texts, so 5 is "5" and true is "1". The literal is split
// because "\x01a" would be read as one hex escape, and the length 13 is passed because the zero
// byte would otherwise end the string early.
const std::string kThirteenBytes(
    "VNX\x00\x02\x01"
    "a\x01"
    "5\x01"
    "b\x01"
    "1",
    13);
// Mark, version 0 and an item count of 0, with nothing after them.
const std::string kEmptyFragment("VNX\x00\x00", 5);

class FileFragmentManagerTest : public testing::PersistTest {
 protected:
  // A manager over the files now in the fragment folder, loaded.
  std::unique_ptr<FileFragmentManager> Open(bool expectLoaded = true) {
    auto manager = std::make_unique<FileFragmentManager>(true);
    // Tests with a damaged file pass false and still get the manager, holding whatever was loaded
    // before the failure.
    EXPECT_EQ(manager->Load(), expectLoaded);
    return manager;
  }
  void WriteFragment(const std::string& name, const std::string& bytes) {
    testing::WriteFile(FragmentFile(name), bytes);
  }
};

TEST_F(FileFragmentManagerTest, SavesItemsInNameOrderAsTheDocumentedBytes) {
  auto manager = Open();
  // Set in reverse, so the expected bytes only match if saving sorts the items by name.
  manager->SetBool("Save1", "b", true);
  manager->SetInt("Save1", "a", 5);
  EXPECT_TRUE(manager->Save());
  EXPECT_EQ(Read(FragmentFile("Save1")), kThirteenBytes);

  auto reopened = Open();
  EXPECT_THAT(reopened->FileFragmentNames(), ElementsAre("Save1"));
  EXPECT_EQ(reopened->GetInt("Save1", "a"), 5);
  EXPECT_TRUE(reopened->GetBool("Save1", "b"));
}

TEST_F(FileFragmentManagerTest, AnEmptyFragmentIsWrittenBackAsFiveBytes) {
  WriteFragment("Empty", kEmptyFragment);
  auto manager = Open();
  EXPECT_EQ(manager->Count("Empty"), 0);
  // With the old file gone, the bytes read below must come from this save.
  std::filesystem::remove(FragmentFile("Empty"));
  EXPECT_TRUE(manager->Save());
  EXPECT_EQ(Read(FragmentFile("Empty")), kEmptyFragment);
}

TEST_F(FileFragmentManagerTest, RemovingTheLastItemDeletesTheFileAtTheNextSave) {
  WriteFragment("Save1", kThirteenBytes);
  auto manager = Open();
  EXPECT_TRUE(manager->RemoveItem("Save1", "a"));
  EXPECT_TRUE(manager->RemoveItem("Save1", "b"));
  // -1 means the fragment is unknown, whereas a fragment loaded with no items counts 0. Removing
  // the last item makes it unknown and puts its name on the delete list; the file itself stays
  // until Save().
  EXPECT_EQ(manager->Count("Save1"), -1);
  EXPECT_TRUE(manager->FileFragmentNames().empty());
  EXPECT_THAT(manager->FileFragmentNamesForDelete(), ElementsAre("Save1"));
  EXPECT_TRUE(std::filesystem::exists(FragmentFile("Save1")));
  EXPECT_TRUE(manager->Save());
  EXPECT_FALSE(std::filesystem::exists(FragmentFile("Save1")));
  EXPECT_TRUE(manager->FileFragmentNamesForDelete().empty());
}

TEST_F(FileFragmentManagerTest, SettingAnItemAgainCancelsTheDeletion) {
  WriteFragment("Save1", kThirteenBytes);
  auto manager = Open();
  manager->RemoveAllItems("Save1");
  manager->SetInt("Save1", "c", 1);
  EXPECT_TRUE(manager->FileFragmentNamesForDelete().empty());
  EXPECT_TRUE(manager->Save("Save1"));
  // Only "c" comes back: the earlier items "a" and "b" are gone even though the file was rewritten
  // instead of deleted.
  EXPECT_EQ(Open()->GetAllItemNames("Save1"), std::vector<std::string>{"c"});
}

TEST_F(FileFragmentManagerTest, CountOf300IsTwoBytes) {
  auto manager = Open();
  for (int i = 0; i < 300; ++i) manager->SetInt("Big", "item" + std::to_string(i), i);
  EXPECT_TRUE(manager->Save("Big"));
  // 300 is 2 * 128 + 44. The low seven bits go first with the high bit set to say that more
  // follows, 44 + 128 = 0xAC, and then comes 2. Before them stand the three mark bytes and the
  // version.
  EXPECT_EQ(Read(FragmentFile("Big"))->substr(0, 6), std::string("VNX\x00\xAC\x02", 6));
  EXPECT_EQ(Open()->Count("Big"), 300);
}

TEST_F(FileFragmentManagerTest, FloatsAreStoredAsTheShortestTextThatReadsBackEqual) {
  auto manager = Open();
  manager->SetFloat("F", "tenth", 0.1f);
  manager->SetFloat("F", "third", 1.0f / 3.0f);
  EXPECT_EQ(manager->GetString("F", "tenth"), "0.1");
  EXPECT_EQ(manager->GetFloat("F", "tenth"), 0.1f);
  // Compared exactly, not within a tolerance: the stored text must carry enough digits to give
  // back the same float.
  EXPECT_EQ(manager->GetFloat("F", "third"), 1.0f / 3.0f);
}

TEST_F(FileFragmentManagerTest, MissingFragmentsAndItemsAnswerNeutrally) {
  auto manager = Open();
  EXPECT_EQ(manager->Count("Nope"), -1);
  // Removing from an unknown fragment still answers true, so the result does not tell whether
  // anything was there.
  EXPECT_TRUE(manager->RemoveItem("Nope", "a"));
  EXPECT_EQ(manager->GetAllItemNames("Nope"), std::nullopt);
  std::vector<std::string> results = {"kept"};
  manager->GetAllItemNames("Nope", &results);
  // An unknown fragment leaves the caller's list as it was; it is not cleared.
  EXPECT_THAT(results, ElementsAre("kept"));
  EXPECT_EQ(manager->GetString("Nope", "a"), std::nullopt);
  EXPECT_EQ(manager->GetInt("Nope", "a", 9), 9);
  EXPECT_FALSE(manager->Save("Nope"));

  manager->SetInt("G", "a", 1);
  // In a known fragment, a missing item read without a default gives 0 and logs a Warning that
  // names it.
  EXPECT_EQ(manager->GetInt("G", "missing"), 0);
  EXPECT_TRUE(log().Contains(LogChannel::Warning, "游戏配置 'missing' 不存在。"));
  EXPECT_EQ(manager->GetInt("G", "missing", 4), 4);
  manager->SetString("G", "text", "abc");
  // Numbers are parsed from text on reading, so a stored "abc" only fails here and not when it is
  // set.
  EXPECT_THROW(manager->GetInt("G", "text"), std::invalid_argument);
  EXPECT_THROW(manager->GetAllItemNames("G", nullptr), KestrinException);
}

TEST_F(FileFragmentManagerTest, RemoveAllItemsWithAnEmptyNameEmptiesTheRootFolder) {
  WriteFragment("Save1", kThirteenBytes);
  // Not a fragment, yet it goes as well: the empty name clears the folder's whole content at once,
  // without waiting for a save, and keeps the folder itself.
  testing::WriteFile(FragmentRoot() / "other.bin", "x");
  auto manager = Open();
  manager->RemoveAllItems("");
  EXPECT_TRUE(std::filesystem::is_directory(FragmentRoot()));
  EXPECT_TRUE(std::filesystem::is_empty(FragmentRoot()));
  EXPECT_TRUE(manager->FileFragmentNames().empty());
  EXPECT_TRUE(manager->FilePaths().empty());
  EXPECT_TRUE(manager->ItemGroups().empty());
}

TEST_F(FileFragmentManagerTest, NamesThatAreNotOnePathComponentAreRefused) {
  auto manager = Open();
  // A name too long for a file name would make every later Save() fail.
  const std::string tooLong(201, 'n');
  for (const std::string& name :
       std::initializer_list<std::string>{"", ".", "..", "../up", "a/b", "a\\b", "/abs", tooLong}) {
    try {
      manager->SetInt(name, "a", 1);
      ADD_FAILURE() << name;
    } catch (const KestrinException& e) {
      EXPECT_EQ(std::string(e.what()), "FileFragment 名称 '" + name + "' 无效。");
    }
    EXPECT_THROW(manager->SetString(name, "a", "x"), KestrinException);
  }
  // The length 3 keeps the zero byte inside the name. Only the throw is checked, because a message
  // read through what() would end at that byte.
  EXPECT_THROW(manager->SetBool(std::string("a\0b", 3), "a", true), KestrinException);
  EXPECT_TRUE(manager->FileFragmentNames().empty());
  EXPECT_TRUE(manager->Save());
  // 200 characters is the longest name accepted here, one less than the refused one above. Saving
  // "later" as well shows that the long name does not stop the save.
  manager->SetInt(std::string(200, 'n'), "a", 1);
  manager->SetInt("later", "a", 1);
  EXPECT_TRUE(manager->Save());
  EXPECT_TRUE(std::filesystem::exists(FragmentFile("later")));
  // Both accepted files are removed, so anything still in the folder would come from a refused
  // name.
  std::filesystem::remove(FragmentFile(std::string(200, 'n')));
  std::filesystem::remove(FragmentFile("later"));
  EXPECT_FALSE(std::filesystem::exists(dataFolder() / "up.dat"));
  EXPECT_TRUE(std::filesystem::is_empty(FragmentRoot()));
}

TEST_F(FileFragmentManagerTest, ABadHeaderStopsTheLoadAndNoSaveTouchesTheUnreadFiles) {
  WriteFragment("A", kThirteenBytes);
  const std::string bad("XYZ\x00\x00", 5);
  WriteFragment("B", bad);
  WriteFragment("C", kThirteenBytes);
  // Loading goes A, B, C and stops at B, so C stays unread although its own bytes are good.
  auto manager = Open(false);
  EXPECT_TRUE(log().Contains(LogChannel::Warning, "加载 FileFragment 存储项失败，异常为 '数据头标识无效。'."));
  EXPECT_EQ(manager->GetInt("A", "a"), 5);
  // 0 and not -1: C is known by name, but its items were never loaded.
  EXPECT_EQ(manager->Count("C"), 0);  // never read

  manager->SetInt("A", "a", 6);
  manager->SetInt("C", "new", 1);
  manager->RemoveAllItems("B");
  // False reports that B and C were held back. A's change is written all the same, as the last
  // line confirms with 6.
  EXPECT_FALSE(manager->Save());
  EXPECT_FALSE(manager->Save("C"));
  EXPECT_EQ(Read(FragmentFile("B")), bad);
  EXPECT_EQ(Read(FragmentFile("C")), kThirteenBytes);
  EXPECT_EQ(Open(false)->GetInt("A", "a"), 6);
}

TEST_F(FileFragmentManagerTest, AFailedLoadAgainLeavesFragmentsWithoutAFileSaveable) {
  WriteFragment("Z", std::string("XYZ\x00\x00", 5));
  auto manager = Open(false);
  manager->SetInt("New", "a", 1);
  // By now "New" is known in memory but has no file. The second failed load must not count it
  // among the unread fragments, or its item could never be saved. Save() still answers false
  // because of Z.
  EXPECT_FALSE(manager->Load());
  EXPECT_FALSE(manager->Save());
  EXPECT_EQ(Open(false)->GetInt("New", "a"), 1);
}

TEST_F(FileFragmentManagerTest, AnUnknownVersionNamesItInTheWarning) {
  // The mark is right and only the version byte is 1, so the failure comes from finding no reader
  // for it.
  WriteFragment("V", std::string("VNX\x01\x00", 5));
  Open(false);
  EXPECT_TRUE(log().Contains(LogChannel::Warning, "反序列化回调函数'1'不存在。"));
}

// Damaged and hostile files: each is refused with a Warning, stays byte-identical after
// a save, and costs the other fragments nothing.
TEST_F(FileFragmentManagerTest, DamagedFilesAreRefusedAndKept) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* warning;
  };
  // Lengths and counts use seven bits per byte: FF FF FF FF 07 decodes to 2147483647 and FF FF FF
  // FF 0F to -1. In the malformed count the fifth byte still says that more follows. "Count past
  // the items" promises three items and holds one.
  const Case cases[] = {
      {"empty file", "", "读取位置超出数据末尾。"},
      {"header only", "VN", "读取位置超出数据末尾。"},
      {"no count", std::string("VNX\x00", 4), "读取位置超出数据末尾。"},
      {"count past the items",
       std::string("VNX\x00\x03\x01"
                   "a\x01"
                   "5",
                   9),
       "读取位置超出数据末尾。"},
      {"huge length",
       std::string("VNX\x00\x01\xFF\xFF\xFF\xFF\x07"
                   "a",
                   11),
       "字符串长度 2147483647 无效。"},
      {"negative length",
       std::string("VNX\x00\x01\xFF\xFF\xFF\xFF\x0F"
                   "a",
                   11),
       "字符串长度 -1 无效。"},
      {"huge count", std::string("VNX\x00\xFF\xFF\xFF\xFF\x0F\x00\x00", 11), "读取位置超出数据末尾。"},
      {"malformed count", std::string("VNX\x00\x80\x80\x80\x80\x80\x01", 10), "7 bit encoded int 无效。"},
      {"duplicate key",
       std::string("VNX\x00\x02\x01"
                   "a\x01"
                   "5\x01"
                   "a\x01"
                   "6",
                   13),
       "存储项 'a' 重复。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The damaged file outlives each round by design, so the folder has to be emptied. The log is
    // cleared too, since several cases expect the same warning and an earlier one would satisfy
    // the check.
    std::filesystem::remove_all(FragmentRoot());
    log().Clear();
    WriteFragment("A", kThirteenBytes);
    WriteFragment("Bad", c.bytes);
    auto manager = Open(false);
    EXPECT_TRUE(log().Contains(LogChannel::Warning, c.warning));
    // Nothing of a damaged fragment is kept, not even an item that was read before the damage.
    EXPECT_EQ(manager->Count("Bad"), 0);
    EXPECT_EQ(manager->GetInt("A", "a"), 5);
    manager->SetInt("A", "x", 1);
    EXPECT_FALSE(manager->Save());
    EXPECT_EQ(Read(FragmentFile("Bad")), c.bytes);
    EXPECT_EQ(Open(false)->GetInt("A", "x"), 1);
  }
}

TEST_F(FileFragmentManagerTest, AFailedWriteKeepsTheOldFile) {
  WriteFragment("Save1", kThirteenBytes);
  auto manager = Open();
  manager->SetInt("Save1", "a", 99);
  // Makes writes to Save1.dat fail until the hook is set back to null.
  engine::files::SetWriteFaultForTests(
      [](const std::filesystem::path& file) { return file.filename() == "Save1.dat"; });
  EXPECT_THROW(manager->Save(), std::runtime_error);
  EXPECT_THROW(manager->Save("Save1"), std::runtime_error);
  EXPECT_EQ(Read(FragmentFile("Save1")), kThirteenBytes);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(FragmentRoot()), {}), 1);  // no temporary left

  engine::files::SetWriteFaultForTests(nullptr);
  // The failed saves did not lose the change: 99 was still held in memory and is written now.
  EXPECT_TRUE(manager->Save());
  EXPECT_EQ(Open()->GetInt("Save1", "a"), 99);
}

TEST_F(FileFragmentManagerTest, AStartRemovesWhatKilledSavesLeftAndNothingElse) {
  WriteFragment("Save1", kThirteenBytes);
  auto manager = Open();
  manager->SetInt("Save1", "a", 99);
  manager->SetInt("Fresh", "b", 1);  // its first save: no file to replace yet
  // The simulated kill comes after the temporary file is written and before it is renamed over the
  // target, so each save leaves a temporary behind.
  engine::files::SetWriteFaultForTests([](const std::filesystem::path&) { return true; },
                                       engine::files::WriteFault::kKilledBeforeRename);
  EXPECT_THROW(manager->Save("Save1"), std::runtime_error);
  EXPECT_THROW(manager->Save("Fresh"), std::runtime_error);
  engine::files::SetWriteFaultForTests(nullptr);
  // Has the ending of a temporary, but in front of it stands notes.txt and not a .dat name, so the
  // clean-up has to leave it alone.
  const std::string foreign = "notes.txt.tmp" + std::to_string(::getpid()) + "_0";
  testing::WriteFile(FragmentRoot() / foreign, "not a fragment's");
  // Save1.dat, the two temporaries and the foreign file.
  ASSERT_EQ(testing::FileNames(FragmentRoot()).size(), 4u);

  auto reopened = Open();
  EXPECT_THAT(reopened->FileFragmentNames(), ElementsAre("Save1"));
  // Still 5, because the rename that would have brought in 99 never happened.
  EXPECT_EQ(reopened->GetInt("Save1", "a"), 5);
  EXPECT_THAT(testing::FileNames(FragmentRoot()), ElementsAre("Save1.dat", foreign));
}

TEST_F(FileFragmentManagerTest, FilesThatAreNotFragmentsAreIgnored) {
  // Has the suffix but no name before it; the folder below has a fitting name but is not a file.
  // Neither may make the load fail, which Open() checks.
  testing::WriteFile(FragmentRoot() / ".dat", "x");
  testing::WriteFile(FragmentRoot() / "notes.txt", "x");
  std::filesystem::create_directories(FragmentRoot() / "folder.dat");
  auto manager = Open();
  EXPECT_TRUE(manager->FileFragmentNames().empty());
}

}  // namespace
}  // namespace kestrin::runtime
