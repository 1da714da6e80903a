/*
 * Checks the user property stores of TGAHelper and what reaches the analytics SDK from each.
 * Changes to the set store stay local until GenerateAllUserPropertiesSet sends them as one call,
 * while removals, increments and appends go to the SDK at once. Increments keep a running total in
 * a store of their own, and appended lists live in the set store. Refused input is either logged
 * or raised, and the tests confirm that stores and SDK calls are then unchanged. The last test
 * drives the same methods from Lua.
 */
#include <stdexcept>
#include <string>

#include "runtime/sdk/analytics/tga_helper.h"
#include "tests/runtime/sdk/sdk_world.h"

namespace kestrin::runtime {
namespace {

using engine::LogChannel;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class TGAUserPropertiesTest : public testing::SdkWorldTest {
 protected:
  // Init is not called in these tests; user property calls reach the SDK without it.
  TGAHelper* tga = AddAnalytics();
};

// Install writes only a name that is absent, Modify only one that is present, and AddOrModify
// writes in both cases. So "level" goes from 3 to 4 and ignores 9, and "name" ends as "bob".
TEST_F(TGAUserPropertiesTest, SetStoreChangesStayHereUntilGeneratedAndUnsetsGoAtOnce) {
  tga->InstallUserPropertySet("level", int32_t{3});
  tga->InstallUserPropertySet("level", int32_t{9});  // present: stays 3
  tga->ModifyUserPropertySet("absent", "x");         // absent: nothing
  tga->ModifyUserPropertySet("level", int32_t{4});
  tga->AddOrModifyUserPropertySet("name", "ann");
  tga->AddOrModifyUserPropertySet("name", "bob");
  // The null value is in neither the generated call nor the store afterwards.
  tga->InstallUserPropertySet("gone", nullptr);
  EXPECT_THAT(analytics_->Calls(), IsEmpty());
  tga->GenerateAllUserPropertiesSet();
  EXPECT_THAT(analytics_->Calls(), ElementsAre(R"(UserSet({"level":4,"name":"bob"}))"));
  EXPECT_EQ(tga->UserPropertiesSet(), (TgaProperties{{"level", int32_t{4}}, {"name", "bob"}}));

  analytics_->Clear();
  // A name that is not in the store causes no UserUnset.
  tga->UninstallUserPropertySet("absent");
  tga->UninstallUserPropertySet("level");
  EXPECT_THAT(analytics_->Calls(), ElementsAre("UserUnset(level)"));
  tga->InstallUserPropertySet("a", true);
  tga->InstallUserPropertySet("b", true);
  std::vector<std::string> names = {"b", "missing"};
  tga->UninstallUserPropertiesSet(&names);
  // By now the store holds "name" and "a", since "b" went in the line above. The unsets follow
  // store order, not the order of the names' removal elsewhere.
  tga->UninstallAllUserPropertiesSet();
  EXPECT_THAT(analytics_->Calls(), ElementsAre("UserUnset(level)", "UserUnset(b)", "UserUnset(name)", "UserUnset(a)"));
  EXPECT_THAT(tga->UserPropertiesSet(), IsEmpty());

  // A store that fails the check is not sent.
  analytics_->Clear();
  // One byte above the limit of 2048 for a text. Generating runs the same property check as an
  // event, and a failure costs the whole call and leaves a warning.
  tga->InstallUserPropertySet("long", std::string(2049, 'x'));
  tga->GenerateAllUserPropertiesSet();
  EXPECT_THAT(analytics_->Calls(), IsEmpty());
  EXPECT_THAT(Lines(LogChannel::Warning), ElementsAre(HasSubstr("TGA 字符串属性值过长")));
}

// Seven bad calls give seven error lines in the order of the calls. A null list has a message of
// its own, while the other six share the one for names.
TEST_F(TGAUserPropertiesTest, BadNamesAndListsAreRefusedWithTheirMessages) {
  const char* kName = "TGA 用户属性名称 propertyName 无效。";
  tga->InstallUserPropertySet("", 1);
  tga->ModifyUserPropertySet("", 1);
  tga->AddOrModifyUserPropertySet("", 1);
  tga->UninstallUserPropertySet("");
  tga->UninstallUserPropertiesSet(nullptr);
  tga->UserPropertyAdd("", int32_t{1});
  tga->UserPropertyAppend("", {});
  EXPECT_THAT(Lines(LogChannel::Error),
              ElementsAre(kName, kName, kName, kName, "TGA 用户属性名称列表 propertyNameList 无效。", kName, kName));
  EXPECT_THAT(analytics_->Calls(), IsEmpty());
  EXPECT_THAT(tga->UserPropertiesSet(), IsEmpty());
}

// ---- increments ----

TEST_F(TGAUserPropertiesTest, AddKeepsTheTotalAndSendsEachIncrement) {
  tga->UserPropertyAdd("coins", int32_t{5});
  tga->UserPropertyAdd("coins", int32_t{3});
  tga->UserPropertyAdd("time", 1.5);
  tga->UserPropertyAdd("time", 0.25);
  EXPECT_EQ(tga->UserPropertiesAdd(), (TgaProperties{{"coins", int32_t{8}}, {"time", 1.75}}));
  EXPECT_THAT(analytics_->Calls(), ElementsAre(R"(UserAdd({"coins":5}))", R"(UserAdd({"coins":3}))",
                                               R"(UserAdd({"time":1.5}))", R"(UserAdd({"time":0.25}))"));
}

struct RefusedIncrement {
  const char* label;
  // The cases below rely on implicit conversion: nullptr becomes the null value and "5" a text,
  // not a number.
  TgaValue value;
  const char* error;
};

// An unsigned value is refused although it is a number, and a text is not parsed even if it holds
// digits. Null is told apart by its own message.
TEST_F(TGAUserPropertiesTest, IncrementsThatAreNotNumbersAreRefused) {
  const RefusedIncrement cases[] = {
      {"null", nullptr, "TGA 用户属性值 propertyValue 无效。"},
      {"text", "5", "TGA 用户属性值 propertyValue 类型必须为 numberic 类型。"},
      {"bool", true, "TGA 用户属性值 propertyValue 类型必须为 numberic 类型。"},
      {"unsigned", uint64_t{5}, "TGA 用户属性值 propertyValue 类型必须为 numberic 类型。"},
      {"list", TgaValue::List{int32_t{1}}, "TGA 用户属性值 propertyValue 类型必须为 numberic 类型。"},
  };
  for (const auto& c : cases) {
    // Cleared for each case, so ElementsAre can demand exactly one line.
    log().Clear();
    tga->UserPropertyAdd("p", c.value);
    EXPECT_THAT(Lines(LogChannel::Error), ElementsAre(c.error)) << c.label;
  }
  EXPECT_THAT(analytics_->Calls(), IsEmpty());
  EXPECT_THAT(tga->UserPropertiesAdd(), IsEmpty());
}

// The first increment fixes the kind of the total. Later ones must match it exactly: after an
// int32, even an int64 of 1 raises. This is an exception, unlike the logged refusals above, and it
// comes before the total or the SDK is touched.
TEST_F(TGAUserPropertiesTest, AnIncrementOfAnotherNumberKindRaisesAndChangesNothing) {
  tga->UserPropertyAdd("coins", int32_t{5});
  analytics_->Clear();
  EXPECT_THROW(tga->UserPropertyAdd("coins", int64_t{1}), std::invalid_argument);
  EXPECT_THROW(tga->UserPropertyAdd("coins", 1.0), std::invalid_argument);
  EXPECT_EQ(tga->UserPropertiesAdd(), (TgaProperties{{"coins", int32_t{5}}}));
  EXPECT_THAT(analytics_->Calls(), IsEmpty());
}

// ---- appends ----

TEST_F(TGAUserPropertiesTest, AppendGrowsTheStoredListAndSendsOnlyTheNewElements) {
  tga->UserPropertyAppend("items", {"sword"});
  // Taken before the second append. Growing the list in place would change this copy too if the
  // two shared their storage.
  TgaValue handedOut = tga->UserPropertiesSet()[0].second;
  tga->UserPropertyAppend("items", {"shield", int32_t{2}});
  EXPECT_EQ(tga->UserPropertiesSet(), (TgaProperties{{"items", TgaValue::List{"sword", "shield", int32_t{2}}}}));
  EXPECT_EQ(handedOut, TgaValue(TgaValue::List{"sword"}));  // an earlier copy is not changed
  EXPECT_THAT(analytics_->Calls(),
              ElementsAre(R"(UserAppend({"items":["sword"]}))", R"(UserAppend({"items":["shield",2]}))"));

  analytics_->Clear();
  tga->InstallUserPropertySet("name", "ann");
  // "name" holds a text, which cannot be appended to. The exception comes before anything is sent.
  EXPECT_THROW(tga->UserPropertyAppend("name", {"x"}), std::invalid_argument);
  // Entries keep their insertion order: "items" is at 0 and "name" at 1.
  EXPECT_EQ(tga->UserPropertiesSet()[1].second, TgaValue("ann"));
  EXPECT_THAT(analytics_->Calls(), IsEmpty());
}

// Clearing covers the static, set and set-once stores and sends nothing to the SDK. The dynamic
// store and the increment totals are left alone, so a later increment of "a" would still add to 1.
TEST_F(TGAUserPropertiesTest, DeleteUserAndClearAllProperties) {
  tga->AddStaticCommonEventProperty("s", 1);
  tga->InstallUserPropertySet("u", 1);
  tga->InstallUserPropertySetOnce("o", 1);
  tga->AddOrModifyDynamicCommonEventProperty("d", 1);
  tga->UserPropertyAdd("a", int32_t{1});
  // Drops the calls made while filling the stores, so the list below shows just what clearing and
  // deleting cause.
  analytics_->Clear();
  tga->ClearAllProperties();
  tga->DeleteUser();
  EXPECT_THAT(analytics_->Calls(), ElementsAre("UserDelete"));
  EXPECT_THAT(tga->StaticCommonEventProperties(), IsEmpty());
  EXPECT_THAT(tga->UserPropertiesSet(), IsEmpty());
  EXPECT_THAT(tga->UserPropertiesSetOnce(), IsEmpty());
  EXPECT_EQ(tga->DynamicCommonEventProperties().size(), 1u);
  EXPECT_EQ(tga->UserPropertiesAdd().size(), 1u);
}

TEST_F(TGAUserPropertiesTest, ScriptsUseTheUserStores) {
  AddLua();
  SetLuaGlobal("tga", tga);
  // The pcall results are false because both calls raise: a table with named keys is no list to
  // append, and 0.5 is another number kind than the whole-number total of "coins". Neither leaves
  // a trace among the recorded calls. The list is read with index 1, as Lua counts from one.
  auto results = RunLua(R"(
    tga:InstallUserPropertySet("level", 2)
    tga:AddOrModifyUserPropertySet("name", "ann")
    tga:GenerateAllUserPropertiesSet()
    tga:UninstallUserPropertiesSet({ "name" })
    tga:UserPropertyAdd("coins", 5)
    tga:UserPropertyAdd("coins", 3)
    tga:UserPropertyAppend("items", { "a" })
    local ok = pcall(function() tga:UserPropertyAppend("items", { k = 1 }) end)
    local mixed = pcall(function() tga:UserPropertyAdd("coins", 0.5) end)
    tga:DeleteUser()
    return tga.UserPropertiesAdd.coins, tga.UserPropertiesSet.items[1], ok, mixed
  )");
  EXPECT_EQ(results[0].AsInteger(), 8);
  EXPECT_EQ(results[1].AsString(), "a");
  EXPECT_EQ(results[2].AsBool(), false);
  EXPECT_EQ(results[3].AsBool(), false);
  EXPECT_THAT(analytics_->Calls(),
              ElementsAre(R"(UserSet({"level":2,"name":"ann"}))", "UserUnset(name)", R"(UserAdd({"coins":5}))",
                          R"(UserAdd({"coins":3}))", R"(UserAppend({"items":["a"]}))", "UserDelete"));
}

}  // namespace
}  // namespace kestrin::runtime
