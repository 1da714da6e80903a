#include "runtime/core/persist/store_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kestrin::runtime {
namespace {

TEST(NameLessTest, OrdersCaseInsensitivelyThenLowerBeforeUpperThenByCodePoint) {
  std::vector<std::string> names = {"b", "B", "A", "a", "ab", "Ab", "aB", "_x", "a1", "é", "Z", "z", "\xff"};
  std::sort(names.begin(), names.end(), NameLess());
  EXPECT_EQ(names, (std::vector<std::string>{"_x", "a", "A", "a1", "ab", "aB", "Ab", "b", "B", "z", "Z", "é", "\xff"}));
}

TEST(NameLessTest, DistinctNamesNeverTie) {
  const std::vector<std::string> names = {"a", "A", "aa", "aA", "Aa", "AA", "\xc3\xa9", "\xc3", "\xe9", ""};
  NameLess less;
  for (const std::string& a : names)
    for (const std::string& b : names) {
      if (a == b) {
        EXPECT_FALSE(less(a, b)) << a;
      } else {
        EXPECT_NE(less(a, b), less(b, a)) << '"' << a << "\" vs \"" << b << '"';
      }
    }
}

TEST(IsFileNameComponentTest, AcceptsOnlyOneNonEmptyPathComponent) {
  struct Case {
    std::string name;
    bool accepted;
  };
  const Case cases[] = {
      {"Save1", true}, {"a.b", true},   {"...", true},   {"中文", true},
      {"", false},     {".", false},    {"..", false},   {"a/b", false},
      {"/etc", false}, {"a\\b", false}, {"../x", false}, {std::string("a\0b", 3), false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsFileNameComponent(c.name), c.accepted) << c.name;
}

// With ".dat" and the suffix of the temporary file, a longer name would pass the 255 bytes
// of a file name, and every save of it would fail.
TEST(IsFileNameComponentTest, RefusesNamesLongerThan200Bytes) {
  struct Case {
    std::string name;
    bool accepted;
  };
  std::string chinese67;  // 67 three-byte characters: 201 bytes
  for (int i = 0; i < 67; ++i) chinese67 += "中";
  const Case cases[] = {{std::string(200, 'n'), true}, {std::string(201, 'n'), false}, {chinese67, false}};
  for (const Case& c : cases) EXPECT_EQ(IsFileNameComponent(c.name), c.accepted) << c.name.size();
}

}  // namespace
}  // namespace kestrin::runtime
