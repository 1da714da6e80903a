/*
 * Exercises a store of typed preferences kept in one JSON file: reading and setting in memory,
 * saving, and loading again. Constructing a store loads the file, so tests play the next launch by
 * building a second store over the same path. Setters and deletes change memory and mark the store
 * dirty; Save writes the file and clears the mark only when it succeeds. Tests also capture the
 * log, because a failed save and a damaged file are reported there while the store goes on
 * working. A file that cannot be understood is moved aside, never overwritten.
 */
#include "engine/io/preference_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/io/files.h"
#include "tests/support/temp_folder.h"

namespace kestrin::engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class PreferenceStoreTest : public ::testing::Test {
 protected:
  // The write fault outlives the fixture and its predicates capture this, so it must be cleared
  // before the object goes.
  ~PreferenceStoreTest() override { files::SetWriteFaultForTests(nullptr); }

  // The "prefs" folder does not exist at first, so the first save also has to create it.
  std::filesystem::path file() const { return folder_.path() / "prefs" / "preferences.json"; }
  // A store over the same file, as the next launch would see it.
  PreferenceStore Reopen() const { return PreferenceStore(file()); }

  LogCapture log_;
  testing::TempFolder folder_;
};

// A getter of the wrong type returns the caller's default, or 0 or "" without one; nothing is
// converted, not even the int 7 to a float.
TEST_F(PreferenceStoreTest, ValuesAreTypedAndHasKeyIgnoresTheType) {
  PreferenceStore store(file());
  store.SetInt("count", 7);
  store.SetFloat("volume", 0.25f);
  store.SetString("name", "kestrin");
  EXPECT_EQ(store.GetInt("count"), 7);
  EXPECT_EQ(store.GetFloat("count", -1), -1);
  EXPECT_EQ(store.GetString("count", "none"), "none");
  EXPECT_EQ(store.GetInt("volume", -1), -1);
  EXPECT_EQ(store.GetString("volume"), "");
  EXPECT_EQ(store.GetInt("name", 3), 3);
  EXPECT_EQ(store.GetFloat("name"), 0);
  for (const char* key : {"count", "volume", "name"}) EXPECT_TRUE(store.HasKey(key)) << key;
  EXPECT_FALSE(store.HasKey("missing"));
  EXPECT_EQ(store.GetInt("missing", 9), 9);

  store.SetString("count", "now a text");  // setting another type replaces the value
  EXPECT_EQ(store.GetInt("count", -1), -1);
  EXPECT_EQ(store.GetString("count"), "now a text");
}

// JSON has no number for NaN or infinity and its text must be valid Unicode, so these values and
// the key made of raw bytes would be lost or refused if written plainly.
TEST_F(PreferenceStoreTest, SavedValuesRoundTripExactly) {
  // The explicit length of 7 keeps the zero byte and the text after it.
  const std::string notUtf8 = std::string("\xff\xfe\x00 raw", 7);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  {
    // The inner block ends this store before the file is opened again, so what is read below comes
    // from the disk.
    PreferenceStore store(file());
    store.SetInt("min", std::numeric_limits<int>::min());
    store.SetInt("max", std::numeric_limits<int>::max());
    store.SetFloat("third", 1.0f / 3);
    store.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    store.SetFloat("nan", nan);
    store.SetFloat("inf", inf);
    store.SetFloat("-inf", -inf);
    store.SetString("empty", "");
    store.SetString("chinese", "读取数据失败。");
    store.SetString("bytes", notUtf8);
    store.SetString(notUtf8, "a key that is not UTF-8");
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(store.IsDirty());
  }
  PreferenceStore store = Reopen();
  EXPECT_EQ(store.GetInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(store.GetInt("max"), std::numeric_limits<int>::max());
  EXPECT_EQ(store.GetFloat("third"), 1.0f / 3);
  EXPECT_EQ(store.GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
  // NaN is unequal to itself, so it cannot be compared with EXPECT_EQ.
  EXPECT_TRUE(std::isnan(store.GetFloat("nan")));
  EXPECT_EQ(store.GetFloat("inf"), inf);
  EXPECT_EQ(store.GetFloat("-inf"), -inf);
  EXPECT_TRUE(store.HasKey("empty"));
  EXPECT_EQ(store.GetString("chinese"), "读取数据失败。");
  EXPECT_EQ(store.GetString("bytes"), notUtf8);
  EXPECT_EQ(store.GetString(notUtf8), "a key that is not UTF-8");
  EXPECT_EQ(store.Keys().size(), 11u);
  EXPECT_TRUE(log_.Lines().empty());
}

// Deleting a key that is not there changes nothing and so must not mark the store dirty, while a
// real delete must, or it would not be known to need saving.
TEST_F(PreferenceStoreTest, DeletesMarkTheStoreDirtyAndAreSaved) {
  PreferenceStore store(file());
  store.SetInt("a", 1);
  store.SetInt("b", 2);
  ASSERT_TRUE(store.Save());
  store.DeleteKey("missing");
  EXPECT_FALSE(store.IsDirty());
  store.DeleteKey("a");
  EXPECT_TRUE(store.IsDirty());
  ASSERT_TRUE(store.Save());
  EXPECT_THAT(Reopen().Keys(), ElementsAre("b"));
  store.DeleteAll();
  ASSERT_TRUE(store.Save());
  EXPECT_TRUE(Reopen().Keys().empty());
}

// After the failure memory holds "not saved" and the file still holds "saved". Staying dirty
// records that difference, and a later Save writes the value without it being set again.
TEST_F(PreferenceStoreTest, FailedSaveKeepsTheLastSavedFileAndStaysDirty) {
  PreferenceStore store(file());
  store.SetString("stage", "saved");
  ASSERT_TRUE(store.Save());
  std::string before = *files::ReadFile(file());

  files::SetWriteFaultForTests([this](const std::filesystem::path& target) { return target == file(); });
  store.SetString("stage", "not saved");
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(store.IsDirty());
  EXPECT_TRUE(log_.Contains(LogChannel::Error, "Saving the preferences failed: injected write failure"));
  EXPECT_EQ(*files::ReadFile(file()), before);
  EXPECT_EQ(Reopen().GetString("stage"), "saved");

  files::SetWriteFaultForTests(nullptr);
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(Reopen().GetString("stage"), "not saved");
}

TEST_F(PreferenceStoreTest, TheNextStartRemovesWhatAKilledSaveLeftAndKeepsTheLastSave) {
  PreferenceStore store(file());
  store.SetString("stage", "saved");
  ASSERT_TRUE(store.Save());
  files::SetWriteFaultForTests([this](const std::filesystem::path& target) { return target == file(); },
                               files::WriteFault::kKilledBeforeRename);
  store.SetString("stage", "killed");
  EXPECT_FALSE(store.Save());
  files::SetWriteFaultForTests(nullptr);
  // This name carries the current process id, just like the leftover of the killed save. Only the
  // part before ".tmp" shows that it belongs to another file.
  const std::string foreign = "other.json.tmp" + std::to_string(::getpid()) + "_0";
  testing::WriteFile(file().parent_path() / foreign, "another file's");
  // The three are the saved file, the temporary file of the killed save and the foreign one.
  ASSERT_EQ(testing::FileNames(file().parent_path()).size(), 3u);

  // Opening the store is what removes the leftover; the value comes from the last completed save,
  // not from the newer temporary file.
  EXPECT_EQ(Reopen().GetString("stage"), "saved");
  EXPECT_THAT(testing::FileNames(file().parent_path()), ::testing::UnorderedElementsAre("preferences.json", foreign));
}

// A first launch has no file, which is normal, so nothing is logged. An empty file, by contrast,
// counts as damaged below.
TEST_F(PreferenceStoreTest, MissingFileGivesAnEmptyStoreQuietly) {
  EXPECT_TRUE(Reopen().Keys().empty());
  EXPECT_TRUE(log_.Lines().empty());
}

// Writing "inside" below the preference path turns that path into a folder. It is moved aside with
// its content, which frees the name for the next save.
TEST_F(PreferenceStoreTest, AFileThatCannotBeReadIsSetAsideLikeADamagedOne) {
  // A folder in its place opens but fails when read, as a file with a disk error does.
  testing::WriteFile(file() / "inside", "kept");
  PreferenceStore store = Reopen();
  EXPECT_TRUE(store.Keys().empty());
  std::filesystem::path aside = file();
  aside += ".damaged";
  EXPECT_EQ(files::ReadFile(aside / "inside"), "kept");
  // ElementsAre with one matcher also demands that the warning is given exactly once.
  EXPECT_THAT(log_.Texts(LogChannel::Warning),
              ElementsAre(HasSubstr("The preference file " + file().string() + " is damaged")));

  store.SetInt("fresh", 1);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(Reopen().GetInt("fresh"), 1);
}

// A damaged file is moved aside, untouched, with a warning; the store starts empty and
// saves a good file in its place.
class DamagedPreferenceFileTest : public PreferenceStoreTest, public ::testing::WithParamInterface<const char*> {};

// The bytes set aside are compared with the original, so whatever was in the file can still be
// recovered by hand.
TEST_P(DamagedPreferenceFileTest, IsMovedAsideAndTheStoreStartsEmpty) {
  testing::WriteFile(file(), GetParam());
  PreferenceStore store = Reopen();
  EXPECT_TRUE(store.Keys().empty());
  std::filesystem::path aside = file();
  aside += ".damaged";
  EXPECT_FALSE(std::filesystem::exists(file()));
  EXPECT_EQ(files::ReadFile(aside), std::string(GetParam()));
  EXPECT_THAT(log_.Texts(LogChannel::Warning),
              ElementsAre(HasSubstr("The preference file " + file().string() + " is damaged")));

  store.SetInt("fresh", 1);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(Reopen().GetInt("fresh"), 1);
}

// One bad entry condemns the whole file. The cases include a missing or mistyped "values", an
// entry with two types or an unknown one, and numbers that do not fit: 3000000000 is above the int
// limit of 2147483647, and 1e300 is above the float limit of about 3.4e38. "abc" has an odd number
// of hex digits, and the last case has a key that is not UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedPreferenceFileTest,
    ::testing::Values("", "not json", "[1, 2]", R"({ "version": 1 })", R"({ "values": [] })",
                      R"({ "values": { "a": 5 } })", R"({ "values": { "a": {} } })",
                      R"({ "values": { "a": { "int": 1, "float": 2 } } })", R"({ "values": { "a": { "int": "7" } } })",
                      R"({ "values": { "a": { "int": 1.5 } } })", R"({ "values": { "a": { "int": 1e20 } } })",
                      R"({ "values": { "a": { "int": 3000000000 } } })", R"({ "values": { "a": { "int": true } } })",
                      R"({ "values": { "a": { "float": null } } })", R"({ "values": { "a": { "float": 1e300 } } })",
                      R"({ "values": { "a": { "float": "1.5" } } })", R"({ "values": { "a": { "string": 5 } } })",
                      R"({ "values": { "a": { "hex": "abc" } } })", R"({ "values": { "a": { "hex": "ZZ" } } })",
                      R"({ "values": { "a": { "colour": "red" } } })",
                      R"({ "values": {}, "hexKeys": { "xyz": { "int": 1 } } })", R"({ "values": {}, "hexKeys": [] })",
                      "{ \"values\": { \"\xff\": 1 } }"));

}  // namespace
}  // namespace kestrin::engine
