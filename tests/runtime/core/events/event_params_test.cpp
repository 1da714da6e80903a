/*
 * Checks how event parameters hold JSON data and turn its members into booleans, integers, floats
 * and strings. The getters work from a member's text and fall back to a neutral value when the
 * data, the member or a usable conversion is missing. SetJsonData limits the nesting depth and
 * keeps the previous data when it refuses new ones.
 */
#include "runtime/core/events/event_params.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrin::runtime {
namespace {

using nlohmann::json;

TEST(EventParamsTest, WithoutJsonDataEveryNameReadsAsTheNeutralValue) {
  EventParams e(EventCmd::HotfixAllOver, std::nullopt);
  EXPECT_TRUE(e.JsonData().is_null());
  for (const std::string name : {"", "a", "missing"}) {
    EXPECT_FALSE(e.GetBool(name));
    EXPECT_EQ(e.GetInt(name), 0);
    EXPECT_EQ(e.GetFloat(name), 0.0f);
    EXPECT_EQ(e.GetString(name), "");
  }
}

TEST(EventParamsTest, MembersAreReadThroughTheirText) {
  struct Case {
    json member;
    bool asBool;
    int32_t asInt;
    float asFloat;
    std::string asString;
  };
  // Booleans ignore case and surrounding spaces. 2147483648 is one more than int32_t can hold, so
  // it reads as 0, while the float keeps it. Text with a fraction or exponent is no integer
  // either: "2.5e1" gives 25.0 as a float but 0 as an int.
  const Case cases[] = {
      {true, true, 0, 0.0f, "true"},
      {"FaLsE", false, 0, 0.0f, "FaLsE"},
      {" True ", true, 0, 0.0f, " True "},
      {"yes", false, 0, 0.0f, "yes"},
      {42, false, 42, 42.0f, "42"},
      {"-7", false, -7, -7.0f, "-7"},
      {"+7", false, 7, 7.0f, "+7"},
      {"2147483648", false, 0, 2147483648.0f, "2147483648"},
      {1.5, false, 0, 1.5f, "1.5"},
      {"2.5e1", false, 0, 25.0f, "2.5e1"},
      {json::object({{"k", 1}}), false, 0, 0.0f, R"({"k":1})"},
      {nullptr, false, 0, 0.0f, ""},
  };
  for (const Case& c : cases) {
    EventParams e;
    e.SetJsonData(json::object({{"m", c.member}}));
    SCOPED_TRACE(c.member.dump());
    EXPECT_EQ(e.GetBool("m"), c.asBool);
    EXPECT_EQ(e.GetInt("m"), c.asInt);
    EXPECT_EQ(e.GetFloat("m"), c.asFloat);
    EXPECT_EQ(e.GetString("m"), c.asString);
    EXPECT_EQ(e.GetString("other"), "");
  }
  EventParams notAnObject;
  notAnObject.SetJsonData(json::array({1, 2}));
  // The name "0" is not taken as an array index, otherwise this would read 1.
  EXPECT_EQ(notAnObject.GetInt("0"), 0);
}

TEST(EventParamsTest, DataNestedDeeperThanTheLimitAreRefusedAndTheOldDataStay) {
  struct Case {
    const char* name;
    int depth;  // arrays in the member "m"
    bool accepted;
  };
  // The enclosing object is a level of its own: 255 arrays make 256 levels and pass, 256 arrays
  // make 257 and are refused.
  const Case cases[] = {{"255 levels", 255, true}, {"256 levels", 256, false}, {"300,000 levels", 300000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EventParams e;
    e.SetJsonData(json::object({{"m", 1}}));
    // Parsed without a limit, as C++ code could build it.
    json deep = json::parse(R"({"m":)" + std::string(c.depth, '[') + std::string(c.depth, ']') + "}");
    if (c.accepted) {
      e.SetJsonData(std::move(deep));
      // Each array adds an opening and a closing bracket, so 255 levels give a text of 510
      // characters.
      EXPECT_EQ(e.GetString("m").size(), 2u * c.depth);
    } else {
      EXPECT_THROW(e.SetJsonData(std::move(deep)), std::invalid_argument);
      EXPECT_EQ(e.GetInt("m"), 1);
    }
  }
}

TEST(EventParamsTest, ClearResetsCommandAndDataButKeepsObjects) {
  EventParams e(EventCmd::GDPROver, EventObjects{{"a", engine::lua::Value::Integer(1)}});
  e.SetJsonData(json::object({{"x", 1}}));
  e.Clear();
  EXPECT_EQ(e.Cmd(), EventCmd::None);
  EXPECT_TRUE(e.JsonData().is_null());
  ASSERT_TRUE(e.Objects().has_value());
  EXPECT_EQ(e.Objects()->at("a"), engine::lua::Value::Integer(1));
}

}  // namespace
}  // namespace kestrin::runtime
