/*
 * Checks a dictionary that holds several values per key in linked nodes, with each key's range
 * closed by a sentinel node. The tests follow node pointers through removals, and then the order
 * of keys and values through adds, removals and a clear.
 */
#include "runtime/core/containers/kestrin_multi_dictionary.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrin::runtime {
namespace {

using ::testing::ElementsAre;

using Dictionary = KestrinMultiDictionary<std::string, std::string>;

// The key must be present, since a missing one gives an invalid range.
std::vector<std::string> ValuesOf(const Dictionary& dictionary, const std::string& key) {
  std::vector<std::string> values;
  for (const std::string& value : dictionary[key]) values.push_back(value);
  return values;
}

std::vector<std::string> Keys(const Dictionary& dictionary) {
  std::vector<std::string> keys;
  for (const auto& [key, range] : dictionary) keys.push_back(key);
  return keys;
}

// Key k starts as a, b, sentinel. Removing a moves the start of the range to b and keeps the
// sentinel. Removing b leaves no values, so the key and the sentinel go too.
TEST(KestrinMultiDictionaryTest, RemovingTheFirstValueMovesTheRangeAndTheLastTakesTheSentinel) {
  Dictionary dictionary;
  dictionary.Add("k", "a");
  dictionary.Add("k", "b");
  Dictionary::Range range = dictionary["k"];
  auto* a = range.First();
  auto* b = a->Next();
  auto* sentinel = range.Terminal();
  EXPECT_EQ(b->Value(), "b");
  EXPECT_EQ(b->Next(), sentinel);
  EXPECT_EQ(sentinel->Value(), "");
  EXPECT_EQ(range.Count(), 2u);

  EXPECT_TRUE(dictionary.Remove("k", "a"));
  // `range` is a copy and would still start at a, so it is fetched again.
  range = dictionary["k"];
  EXPECT_EQ(range.First(), b);
  EXPECT_EQ(range.Terminal(), sentinel);
  // Reads a removed node through its old pointer, which depends on removed nodes being kept
  // instead of freed.
  EXPECT_EQ(a->List(), nullptr);

  EXPECT_TRUE(dictionary.Remove("k", "b"));
  EXPECT_FALSE(dictionary.Contains("k"));
  EXPECT_FALSE(dictionary["k"].IsValid());
  EXPECT_EQ(dictionary.Count(), 0u);
  EXPECT_EQ(b->List(), nullptr);
  EXPECT_EQ(sentinel->List(), nullptr);
  EXPECT_FALSE(dictionary.Remove("k", "b"));
}

TEST(KestrinMultiDictionaryTest, KeysKeepInsertionOrderAndValuesStayWithTheirKey) {
  Dictionary dictionary;
  dictionary.Add("x", "1");
  dictionary.Add("y", "2");
  dictionary.Add("x", "3");  // goes before x's sentinel, not after y
  dictionary.Add("z", "4");
  EXPECT_THAT(ValuesOf(dictionary, "x"), ElementsAre("1", "3"));
  EXPECT_THAT(Keys(dictionary), ElementsAre("x", "y", "z"));
  EXPECT_TRUE(dictionary.Contains("x", "3"));
  EXPECT_FALSE(dictionary.Contains("y", "3"));
  EXPECT_FALSE(dictionary.Remove("y", "3"));

  EXPECT_TRUE(dictionary.RemoveAll("x"));
  EXPECT_FALSE(dictionary.RemoveAll("x"));
  // The earlier place of x is not remembered: the key now comes last.
  dictionary.Add("x", "5");
  EXPECT_THAT(Keys(dictionary), ElementsAre("y", "z", "x"));
  Dictionary::Range range;
  EXPECT_TRUE(dictionary.TryGetValue("x", range));
  EXPECT_EQ(range.Count(), 1u);
  EXPECT_FALSE(dictionary.TryGetValue("w", range));

  dictionary.Clear();
  EXPECT_EQ(dictionary.Count(), 0u);
  EXPECT_THAT(Keys(dictionary), ElementsAre());
}

}  // namespace
}  // namespace kestrin::runtime
