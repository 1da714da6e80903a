/*
 * Checks a linked list that keeps removed nodes in a cache for later inserts, and a range that
 * views part of such a list. The list tests hold on to raw node pointers, because node identity
 * shows when a node is reused, who owns it and where an insert landed. The range tests cover the
 * half-open walk from a first node to a terminal node, and ranges that cannot be walked.
 */
#include "runtime/core/containers/kestrin_linked_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/containers/kestrin_linked_list_range.h"

namespace kestrin::runtime {
namespace {

using ::testing::ElementsAre;

// Copies the list from front to back, so that one matcher checks both the values and the forward
// links.
template <class T>
std::vector<T> Values(const KestrinLinkedList<T>& list) {
  return std::vector<T>(list.begin(), list.end());
}

// Remove detaches the node and queues it instead of freeing it, so `b` can still be read
// afterwards. The next insert takes that node from the queue: `d` is the same address with a new
// value, and the queue is empty again.
TEST(KestrinLinkedListTest, RemovedNodeIsReusedByTheNextInsert) {
  KestrinLinkedList<std::string> list;
  list.AddLast("a");
  auto* b = list.AddLast("b");
  list.AddLast("c");

  EXPECT_TRUE(list.Remove(std::string("b")));
  EXPECT_EQ(list.CachedNodeCount(), 1u);
  EXPECT_EQ(b->List(), nullptr);
  EXPECT_EQ(b->Value(), "");  // a queued node holds the default value

  auto* d = list.AddLast("d");
  EXPECT_EQ(d, b);
  EXPECT_EQ(list.CachedNodeCount(), 0u);
  EXPECT_THAT(Values(list), ElementsAre("a", "c", "d"));
  EXPECT_FALSE(list.Remove(std::string("zz")));
}

TEST(KestrinLinkedListTest, ClearQueuesEveryNodeAndNodesComeBackOldestFirst) {
  KestrinLinkedList<int> list;
  auto* first = list.AddLast(1);
  auto* second = list.AddLast(2);
  list.AddLast(3);
  list.Clear();
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_EQ(list.First(), nullptr);
  EXPECT_EQ(list.CachedNodeCount(), 3u);

  // Clear queued the nodes of 1, 2 and 3 in that order. The two inserts take the first two back,
  // and one stays in the cache.
  EXPECT_EQ(list.AddFirst(7), first);
  EXPECT_EQ(list.AddFirst(8), second);
  EXPECT_EQ(list.CachedNodeCount(), 1u);
  list.ClearCachedNodes();
  EXPECT_EQ(list.CachedNodeCount(), 0u);
  EXPECT_THAT(Values(list), ElementsAre(8, 7));
}

// The list grows like this: 3; 1 3; 1 2 3; 1 2 3 5; then 4 before the 5, 6 at the end, 0 at the
// front, and a second 4 after the first.
TEST(KestrinLinkedListTest, InsertsPlaceValuesAndNodesWhereAsked) {
  KestrinLinkedList<int> list;
  auto* three = list.Add(3);
  list.AddFirst(1);
  list.AddBefore(three, 2);
  list.AddAfter(three, 5);
  // The unique_ptr overloads pass ownership of a ready-made node to the list. The raw pointer that
  // comes back is only for finding the place again.
  auto* four = list.AddBefore(list.Last(), std::make_unique<KestrinLinkedListNode<int>>(4));
  list.AddLast(std::make_unique<KestrinLinkedListNode<int>>(6));
  list.AddFirst(std::make_unique<KestrinLinkedListNode<int>>(0));
  list.AddAfter(four, std::make_unique<KestrinLinkedListNode<int>>(4));

  EXPECT_THAT(Values(list), ElementsAre(0, 1, 2, 3, 4, 4, 5, 6));
  EXPECT_EQ(list.Count(), 8u);
  EXPECT_EQ(list.CachedNodeCount(), 0u);
  EXPECT_EQ(list.Find(4), four);
  EXPECT_EQ(list.FindLast(4), four->Next());
  EXPECT_EQ(list.Find(9), nullptr);
  EXPECT_TRUE(list.Contains(6));
  EXPECT_EQ(list.First()->Previous(), nullptr);
  EXPECT_EQ(list.Last()->Next(), nullptr);

  std::array<int, 10> copy{};
  // Eight values from index 1 fill slots 1 to 8 of ten. From index 3 they would need eleven slots,
  // so the second call throws.
  list.CopyTo(copy, 1);
  EXPECT_THAT(copy, ElementsAre(0, 0, 1, 2, 3, 4, 4, 5, 6, 0));
  EXPECT_THROW(list.CopyTo(copy, 3), std::out_of_range);
}

TEST(KestrinLinkedListTest, RemovingTheEndsOfAnEmptyListRaises) {
  KestrinLinkedList<int> list;
  // FAIL ends the test, and it is reached only if the call did not throw.
  try {
    list.RemoveFirst();
    FAIL();
  } catch (const KestrinException& e) {
    EXPECT_STREQ(e.what(), "开头节点无效。");
  }
  try {
    list.RemoveLast();
    FAIL();
  } catch (const KestrinException& e) {
    EXPECT_STREQ(e.what(), "尾部节点无效。");
  }
  list.AddLast(1);
  list.AddLast(2);
  list.AddLast(3);
  list.RemoveFirst();
  list.RemoveLast();
  EXPECT_THAT(Values(list), ElementsAre(2));
  EXPECT_EQ(list.CachedNodeCount(), 2u);
}

// The refusal has to come before any link changes, which the two counts at the end confirm.
TEST(KestrinLinkedListTest, NodesOfAnotherListAreRefused) {
  KestrinLinkedList<int> list, other;
  auto* foreign = other.AddLast(1);
  EXPECT_THROW(list.AddAfter(foreign, 2), std::invalid_argument);
  EXPECT_THROW(list.Remove(foreign), std::invalid_argument);
  EXPECT_THROW(list.AddLast(std::unique_ptr<KestrinLinkedListNode<int>>()), std::invalid_argument);
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_EQ(other.Count(), 1u);
}

TEST(KestrinLinkedListRangeTest, CountsContainsAndWalksUpToTheTerminal) {
  KestrinLinkedList<int> list;
  auto* first = list.AddLast(1);
  list.AddLast(2);
  auto* terminal = list.AddLast(3);
  list.AddLast(4);

  // The terminal is the first node outside the range, so 1 and 2 belong to it and 3 does not.
  KestrinLinkedListRange<int> range(first, terminal);
  EXPECT_TRUE(range.IsValid());
  EXPECT_EQ(range.Count(), 2u);
  EXPECT_TRUE(range.Contains(2));
  EXPECT_FALSE(range.Contains(3));
  std::vector<int> walked;
  for (int value : range) walked.push_back(value);
  EXPECT_THAT(walked, ElementsAre(1, 2));
}

TEST(KestrinLinkedListRangeTest, InvalidRangeIsRefusedAndCannotBeWalked) {
  KestrinLinkedList<int> list;
  auto* node = list.AddLast(1);
  // An empty span, a missing terminal and a missing first node. The casts give the three pairs one
  // common type, which the braced list needs.
  for (auto [first, terminal] : {std::pair{node, node}, std::pair{node, static_cast<decltype(node)>(nullptr)},
                                 std::pair{static_cast<decltype(node)>(nullptr), node}}) {
    try {
      KestrinLinkedListRange<int> range(first, terminal);
      FAIL();
    } catch (const KestrinException& e) {
      EXPECT_STREQ(e.what(), "范围无效。");
    }
  }
  // A default range is invalid but can be built and queried; walking it raises.
  KestrinLinkedListRange<int> none;
  EXPECT_FALSE(none.IsValid());
  EXPECT_EQ(none.Count(), 0u);
  EXPECT_FALSE(none.Contains(0));
  EXPECT_THROW(none.begin(), KestrinException);
}

}  // namespace
}  // namespace kestrin::runtime
