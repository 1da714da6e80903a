#include "tests/runtime/sdk/sdk_world.h"

namespace kestrin::runtime {
namespace {

using engine::LogChannel;
using json = nlohmann::ordered_json;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class TGALuaTest : public testing::SdkWorldTest {
 protected:
  TGALuaTest() {
    AddLua();
    SetLuaGlobal("tga", tga);
  }

  // Runs a chunk under pcall and returns its error message, or "" when it ran.
  std::string LuaError(const std::string& code) {
    auto results = RunLua("local ok, message = pcall(function() " + code + " end) return ok, message");
    return results[0].AsBool().value_or(false) ? "" : results[1].AsString().value_or("?");
  }

  TGAHelper* tga = AddAnalytics();
};

TEST_F(TGALuaTest, TableValuesKeepTheirKinds) {
  RunLua(R"(
    tga:Track("ev", { s = "x", b = true, i = 3, n = 1.5, big = 10000000000,
                      list = { "a", 2 }, dict = { k = "v" }, empty = {} })
  )");
  auto events = analytics_->Events();
  ASSERT_EQ(events.size(), 1u);
  const json& sent = events[0].properties;
  EXPECT_EQ(sent["s"], "x");
  EXPECT_EQ(sent["b"], true);
  EXPECT_TRUE(sent["i"].is_number_integer());
  EXPECT_EQ(sent["i"], 3);
  EXPECT_TRUE(sent["n"].is_number_float());
  EXPECT_EQ(sent["big"], 10000000000);
  EXPECT_EQ(sent["list"], json::array({"a", 2}));
  EXPECT_EQ(sent["dict"], json({{"k", "v"}}));
  EXPECT_EQ(sent["empty"], json::array());
}

TEST_F(TGALuaTest, ValuesOfOtherKindsAreRefusedByTheCheck) {
  const char* kBadType = "TGA 属性类型必须为其中之一： string, numberic, Boolean, DateTime, List, Dictionary";
  for (const char* value : {"print", "{ [true] = 1 }", "{ 1, 2, x = 3 }", "coroutine.create(print)"}) {
    log().Clear();
    RunLua(std::string("tga:Track('ev', { p = ") + value + " })");
    EXPECT_THAT(Lines(LogChannel::Warning), ElementsAre(kBadType)) << value;
  }
  EXPECT_THAT(analytics_->Events(), IsEmpty());
}

TEST_F(TGALuaTest, TableInsideItselfIsRefusedNotFollowed) {
  RunLua("local t = {} t.me = t tga:Track('ev', { p = t })");
  EXPECT_THAT(analytics_->Events(), IsEmpty());
  EXPECT_THAT(Lines(LogChannel::Warning), ElementsAre(HasSubstr("TGA 属性类型必须为其中之一")));
}

TEST_F(TGALuaTest, DeepNestingIsRefusedNotFollowed) {
  RunLua("local t = {} for i = 1, 10000 do t = { t } end tga:Track('ev', { p = t })");
  EXPECT_THAT(analytics_->Events(), IsEmpty());
}

// Each level names the one below twice: 2^40 tables to walk, from a few lines of script.
TEST_F(TGALuaTest, SharedTablesThatExpandWithoutEndAreRefusedNotFollowed) {
  RunLua("local t = {} for i = 1, 40 do t = { t, t } end tga:Track('ev', { p = t })");
  EXPECT_THAT(analytics_->Events(), IsEmpty());
  EXPECT_THAT(Lines(LogChannel::Warning), ElementsAre(HasSubstr("TGA 属性类型必须为其中之一")));
  // A table met twice in an ordinary event is still sent in full.
  RunLua("local common = { 'a', 'b' } tga:Track('ev', { p = { x = common, y = common } })");
  auto events = analytics_->Events();
  ASSERT_EQ(events.size(), 1u);
  const json& sent = events[0].properties["p"];
  EXPECT_EQ(sent["x"], json::array({"a", "b"}));
  EXPECT_EQ(sent["y"], json::array({"a", "b"}));
}

TEST_F(TGALuaTest, PropertyNamesThatAreNotStringsRaiseALuaError) {
  EXPECT_THAT(LuaError("tga:Track('ev', { 1, 2 })"),
              HasSubstr("bad argument #2 to 'Kestrin.Runtime.TGAHelper:Track' (property names must be strings"));
  EXPECT_THAT(LuaError("tga:Track('ev', 5)"), HasSubstr("bad argument #2 to 'Kestrin.Runtime.TGAHelper:Track'"));
  EXPECT_THAT(analytics_->Events(), IsEmpty());
}

TEST_F(TGALuaTest, NilNameAndNilProperties) {
  RunLua("tga:Track(nil, { a = 1 }) tga:Track('plain')");
  EXPECT_THAT(Lines(LogChannel::Error), ElementsAre("TGA 事件名称 eventName 无效。"));
  auto events = analytics_->Events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "plain");
  EXPECT_TRUE(events[0].properties.is_null());
}

TEST_F(TGALuaTest, JsonConversionFromLua) {
  RunLua(R"(tga:Track("ev", { j = '{"a":[1,2]}', s = "[x" }, true))");
  auto events = analytics_->Events();
  ASSERT_EQ(events.size(), 1u);
  const json& sent = events[0].properties;
  EXPECT_EQ(sent["j"], json({{"a", {1, 2}}}));
  EXPECT_EQ(sent["s"], "[x");
  EXPECT_THAT(LuaError(R"(tga:Track("ev", { j = "{bad}" }, true))"), HasSubstr("parse error"));
}

TEST_F(TGALuaTest, DeviceIdAndInitFromLua) {
  analytics_->SetDeviceId("device-7");
  auto results = RunLua("tga:InitFromLua() return tga:GetDeviceID()");
  EXPECT_EQ(results[0].AsString(), "device-7");
  EXPECT_THAT(log().Lines(), IsEmpty());  // not initialised: InitFromLua does nothing
}

}  // namespace
}  // namespace kestrin::runtime
