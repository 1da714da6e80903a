/*
 * Tests the component that puts two stores, fragment files and engine preferences, behind one
 * interface whose first argument picks the store. Creating the component loads both, so a test
 * prepares files and preference keys first and calls Create() afterwards. Later tests repeat the
 * work from Lua, where the same calls go through the bindings. The stores differ in details that
 * callers can see, such as what they count for an unknown group and which names they refuse.
 */
#include "runtime/core/persist/persist_component.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/game_object.h"
#include "engine/io/preference_store.h"
#include "engine/lua/lua.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/root/runtime_registry.h"
#include "tests/runtime/core/persist/persist_test_support.h"

namespace kestrin::runtime {
namespace {

using engine::LogChannel;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using W = PersistWayType;

class PersistComponentTest : public testing::PersistTest {
 protected:
  PersistComponent* Create() { return engine::GameObject::Create("Persist")->AddComponent<PersistComponent>(); }
};

TEST_F(PersistComponentTest, CreationLoadsBothStores) {
  // One fragment with the single item a = "5". The literal is split so that "\x01a" is not taken
  // as one hex escape.
  testing::WriteFile(FragmentFile("Save1"), std::string("VNX\x00\x01\x01"
                                                        "a\x01"
                                                        "5",
                                                        9));
  // Preferences keep an index: one key lists the groups and another the item names of a group. The
  // count of 1 below comes from that index, as no value for "x" is stored.
  engine().preferences().SetString("ClassifyAllNameList", "G");
  engine().preferences().SetString("Classify_G_NameList", "x");
  PersistComponent* persist = Create();
  ASSERT_NE(persist->fileFragmentManager(), nullptr);
  EXPECT_EQ(persist->GetInt(W::FileFragment, "Save1", "a"), 5);
  EXPECT_EQ(persist->Count(W::PlayerPrefs, "G"), 1);
  EXPECT_TRUE(persist->IsEncrypt());
  EXPECT_EQ(KestrinComponentsGroup::Find<PersistComponent>(), persist);
}

TEST_F(PersistComponentTest, AFailedFragmentLoadIsLoggedAndStartUpGoesOn) {
  // Does not begin with the expected mark, so the load fails at the header.
  testing::WriteFile(FragmentFile("Bad"), "garbage");
  PersistComponent* persist = Create();
  // The framework starts at level Error: that line alone must say which file failed and why.
  EXPECT_TRUE(log().Contains(
      LogChannel::Error,
      "读取FileFragment数据失败。文件 '" + FragmentFile("Bad").generic_string() + "'，异常为 '数据头标识无效。'。"));
  // The failed file load must not take the preferences down with it.
  persist->SetInt(W::PlayerPrefs, "G", "a", 1);
  EXPECT_EQ(persist->GetInt(W::PlayerPrefs, "G", "a"), 1);
}

TEST_F(PersistComponentTest, EachWayReachesItsOwnStore) {
  PersistComponent* persist = Create();
  // The same group name goes to both stores with different items, so a call that reached the wrong
  // store would list the wrong name.
  persist->SetInt(W::FileFragment, "G", "a", 1);
  persist->SetInt(W::PlayerPrefs, "G", "b", 2);
  EXPECT_THAT(*persist->GetAllItemNames(W::FileFragment, "G"), ElementsAre("a"));
  EXPECT_THAT(*persist->GetAllItemNames(W::PlayerPrefs, "G"), ElementsAre("b"));
  // The stores disagree on an unknown group: -1 for fragments and 0 for preferences. Code that
  // tests for a missing group has to allow for both.
  EXPECT_EQ(persist->Count(W::FileFragment, "Unknown"), -1);
  EXPECT_EQ(persist->Count(W::PlayerPrefs, "Unknown"), 0);

  persist->Save(W::FileFragment);
  EXPECT_TRUE(std::filesystem::exists(FragmentFile("G")));
  // Preferences are saved as a whole. The name given is not the group that changed, and still
  // nothing is left unsaved.
  persist->Save(W::PlayerPrefs, "ignored");
  EXPECT_FALSE(engine().preferences().IsDirty());
}

TEST_F(PersistComponentTest, AnyOtherWayValueDoesNothing) {
  PersistComponent* persist = Create();
  // Neither of the two known values. Reads must answer with an empty result or the caller's
  // default, and nothing may throw.
  const auto other = static_cast<W>(3);
  persist->SetInt(other, "G", "a", 1);
  EXPECT_EQ(persist->Count(other, "G"), 0);
  EXPECT_FALSE(persist->HasItem(other, "G", "a"));
  EXPECT_EQ(persist->GetString(other, "G", "a"), std::nullopt);
  EXPECT_EQ(persist->GetInt(other, "G", "a", 7), 7);
  EXPECT_EQ(persist->GetAllItemNames(other, "G"), std::nullopt);
  EXPECT_EQ(persist->GetBackupContent(other, "G"), "");
  EXPECT_FALSE(persist->TryRestoreFromBackup(other, "G"));
  // The SetInt above must have reached neither store, which the count of -1 for fragments
  // completes.
  EXPECT_TRUE(engine().preferences().Keys().empty());
  EXPECT_EQ(persist->Count(W::FileFragment, "G"), -1);
}

TEST_F(PersistComponentTest, BackupsOfFragmentsAreNotImplemented) {
  PersistComponent* persist = Create();
  EXPECT_THROW(persist->Backup(W::FileFragment, "G"), std::logic_error);
  EXPECT_THROW(persist->GetBackupContent(W::FileFragment, "G"), std::logic_error);
  EXPECT_THROW(persist->TryRestoreFromBackup(W::FileFragment, "G"), std::logic_error);
  EXPECT_THROW(persist->ClearBackup(W::FileFragment, "G"), std::logic_error);
}

class PersistLuaTest : public PersistComponentTest {
 protected:
  PersistLuaTest() {
    // The types have to be bound first: the script line below looks up Kestrin.Runtime, which does
    // not exist before.
    BindRuntime(lua);
    engine::lua::Stack<PersistComponent*>::Push(lua.L(), Create());
    // Takes the pushed component off the stack and makes it the global "persist" that the scripts
    // use.
    lua_setglobal(lua.L(), "persist");
    // A short global name for the enum table, so scripts can write P.FileFragment.
    lua.DoString("P = Kestrin.Runtime.PersistWayType");
  }
  void Run(const std::string& code) { lua.DoString(code); }

  engine::lua::State lua;
};

TEST_F(PersistLuaTest, ScriptsUseBothStores) {
  // The list "names" starts with three entries and must shrink to two, since a leftover "oldest"
  // would look like a stored item. For an unknown fragment the caller's list stays untouched
  // instead. Store numbers outside the enum, such as 3, are accepted and count 0. A float read as
  // a string shows its stored text "0.5".
  Run(R"(
    assert(P.FileFragment == 0 and P.PlayerPrefs == 1)
    assert(Kestrin.Runtime.PersistComponent.KEY_ARCHIVE_ENCRYPTED == "archive_encrypted")
    assert(persist.IsEncrypt == true)
    persist:SetInt(P.PlayerPrefs, "G", "a", 5)
    persist:SetString(P.PlayerPrefs, "G", "s", "text")
    persist:SetFloat(P.FileFragment, "F", "f", 0.5)
    persist:SetBool(P.FileFragment, "F", "b", true)
    assert(persist:GetInt(P.PlayerPrefs, "G", "a") == 5)
    assert(persist:GetInt(P.PlayerPrefs, "G", "missing", 9) == 9)
    assert(persist:GetString(P.PlayerPrefs, "G", "s") == "text")
    assert(persist:GetString(P.PlayerPrefs, "G", "missing", nil) == nil)
    assert(persist:GetString(P.FileFragment, "F", "missing") == nil)
    assert(persist:GetString(P.FileFragment, "F", "f") == "0.5")
    assert(persist:GetBool(P.FileFragment, "F", "b"))
    assert(persist:Count(3, "G") == 0)
    assert(persist:Count(P.FileFragment, "Nope") == -1)

    local names = { "old", "older", "oldest" }
    persist:GetAllItemNames(P.PlayerPrefs, "G", names)
    assert(#names == 2 and names[1] == "a" and names[2] == "s")
    local kept = { "kept" }
    persist:GetAllItemNames(P.FileFragment, "Nope", kept)
    assert(#kept == 1 and kept[1] == "kept")
    assert(persist:GetAllItemNames(P.FileFragment, "Nope") == nil)
    assert(#persist:GetAllItemNames(P.FileFragment, "F") == 2)

    assert(persist.FileFragmentManager:Count("F") == 2)
    assert(persist.FileFragmentManager.ItemGroups.F:GetFloat("f") == 0.5)
    assert(persist.FileFragmentManager.FileFragmentNames[1] == "F")
    assert(persist.PlayerPrefsManager.ItemNameGroups.G[2] == "s")

    persist:RemoveItem(P.PlayerPrefs, "G", "s")
    assert(not persist:HasItem(P.PlayerPrefs, "G", "s"))
    persist:Save(P.FileFragment)
    persist:Save(P.PlayerPrefs)
  )");
  // Shows that the script's Save call reached the disk.
  EXPECT_TRUE(std::filesystem::exists(FragmentFile("F")));
}

TEST_F(PersistLuaTest, ScriptsGetErrorsForBadArgumentsAndNothingIsStored) {
  // The helper passes true as the last argument of string.find, so the expected texts are matched
  // literally and their dots are not wildcards. A nil value is refused for both stores.
  // Preferences refuse a comma in group and item names, and fragments refuse names that are not a
  // plain file name. For backups only Backup raises on a bad group name; TryRestoreFromBackup
  // answers false and GetBackupContent an empty string.
  Run(R"(
    local function fails(pattern, f, ...)
      local ok, message = pcall(f, persist, ...)
      assert(not ok, "expected an error")
      assert(string.find(tostring(message), pattern, 1, true), tostring(message))
    end
    fails("SetString", persist.SetString, P.PlayerPrefs, "G", "x", nil)
    fails("SetString", persist.SetString, P.FileFragment, "G", "x", nil)
    fails("FileFragment 名称 '../up' 无效。", persist.SetInt, P.FileFragment, "../up", "a", 1)
    fails("FileFragment 名称 '' 无效。", persist.SetInt, P.FileFragment, "", "a", 1)
    fails("存储分组名称 'a,b' 无效。", persist.SetInt, P.PlayerPrefs, "a,b", "a", 1)
    fails("存储项名称 'x,y' 无效。", persist.SetString, P.PlayerPrefs, "G", "x,y", "v")
    fails("not implemented", persist.Backup, P.FileFragment, "G")
    fails("Results 无效。", persist.GetAllItemNames, P.PlayerPrefs, "G", nil)
    fails("存储分组名称 '../up' 无效。", persist.Backup, P.PlayerPrefs, "../up")
    assert(persist:TryRestoreFromBackup(P.PlayerPrefs, "") == false)
    assert(persist:GetBackupContent(P.PlayerPrefs, "..") == "")
  )");
  // Each refused call must fail before it stores anything, so both the preferences and the
  // fragment folder are still empty.
  EXPECT_TRUE(engine().preferences().Keys().empty());
  EXPECT_TRUE(std::filesystem::is_empty(FragmentRoot()));
}

}  // namespace
}  // namespace kestrin::runtime
