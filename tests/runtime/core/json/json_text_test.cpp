/*
 * Checks that parsing JSON text and measuring a parsed value agree on the same nesting limit of
 * 256 levels. One table of texts on both sides of the limit feeds both tests, for ordered and for
 * plain JSON values.
 */
#include "runtime/core/json/json_text.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrin::runtime {
namespace {

// Without `inner` the middle is an empty container of the same kind, which adds a level: Nested(2,
// '[', ']') gives "[[[]]]", three levels. With `inner` set to "1" nothing is added, so 256 arrays
// around a number are exactly 256 levels and still accepted.
std::string Nested(int depth, char open, char close, const std::string& inner = "") {
  std::string text;
  for (int i = 0; i < depth; ++i) text += open == '{' ? std::string("{\"k\":") : std::string(1, open);
  text += inner.empty() ? (open == '{' ? std::string("{}") : std::string("[]")) : inner;
  for (int i = 0; i < depth; ++i) text += close;
  return text;
}

struct DepthCase {
  std::string name;
  std::string text;
  bool accepted;
};

// `depth` arrays or objects around the innermost one, which is the (depth + 1)th level.
const DepthCase kDepthCases[] = {
    {"256 arrays", Nested(255, '[', ']'), true},
    {"257 arrays", Nested(256, '[', ']'), false},
    {"256 arrays around a number", Nested(256, '[', ']', "1"), true},
    {"256 objects", Nested(255, '{', '}'), true},
    {"257 objects", Nested(256, '{', '}'), false},
    {"300,000 arrays", std::string(300000, '[') + std::string(300000, ']'), false},
    {"a number", "7", true},
};

TEST(JsonTextTest, RefusesNestingDeeperThanTheLimitInBothForms) {
  for (const DepthCase& c : kDepthCases) {
    if (c.accepted) {
      EXPECT_NO_THROW(ParseJsonText(c.text)) << c.name;
      EXPECT_NO_THROW(ParseJsonText<nlohmann::json>(c.text)) << c.name;
    } else {
      EXPECT_THROW(ParseJsonText(c.text), nlohmann::json::parse_error) << c.name;
      EXPECT_THROW(ParseJsonText<nlohmann::json>(c.text), nlohmann::json::parse_error) << c.name;
    }
  }
}

TEST(JsonTextTest, DepthCheckAgreesWithTheParserAtAnyDepth) {
  for (const DepthCase& c : kDepthCases) {
    // Built without the parser's limit: the check must walk it without recursing.
    nlohmann::ordered_json value = nlohmann::ordered_json::parse(c.text);
    EXPECT_EQ(IsWithinJsonDepth(value), c.accepted) << c.name;
    EXPECT_EQ(IsWithinJsonDepth(nlohmann::json::parse(c.text)), c.accepted) << c.name;
  }
}

TEST(JsonTextTest, KeepsTheTextsMemberOrder) {
  // nlohmann::json would sort the members and give "a" first; the default form of ParseJsonText
  // keeps them as written.
  EXPECT_EQ(ParseJsonText(R"({"b":1,"a":2})").dump(), R"({"b":1,"a":2})");
  EXPECT_THROW(ParseJsonText("{"), nlohmann::json::parse_error);
}

}  // namespace
}  // namespace kestrin::runtime
