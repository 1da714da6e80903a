/*
 * Checks that ThreadPool runs items on its workers and not on the caller, keeps submission order
 * with one worker, survives a failing item, and on destruction finishes the running item but drops
 * queued ones. Most tests read what the items wrote only after WaitIdle.
 */
#include "engine/core/thread_pool.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <set>

#include "engine/core/log.h"

namespace kestrin::engine {
namespace {

TEST(ThreadPoolTest, RunsEveryItemOnItsWorkers) {
  ThreadPool pool(4);
  std::atomic<int> sum{0};
  std::mutex mutex;
  std::set<std::thread::id> threads;
  for (int i = 1; i <= 1000; ++i)
    pool.Submit([&, i] {
      sum += i;
      // The sum is atomic, but the set needs a lock because several workers insert into it.
      std::lock_guard lock(mutex);
      threads.insert(std::this_thread::get_id());
    });
  pool.WaitIdle();
  // 1000 * 1001 / 2, so a single item lost or run twice would show.
  EXPECT_EQ(sum, 500500);
  EXPECT_FALSE(threads.contains(std::this_thread::get_id()));
  EXPECT_LE(threads.size(), 4u);
}

TEST(ThreadPoolTest, OneWorkerTakesItemsInSubmissionOrder) {
  ThreadPool pool(1);
  std::vector<int> order;
  for (int i = 0; i < 100; ++i) pool.Submit([&order, i] { order.push_back(i); });
  pool.WaitIdle();
  ASSERT_EQ(order.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(order[static_cast<size_t>(i)], i);
}

TEST(ThreadPoolTest, ThrowingItemIsLoggedAndTheWorkerGoesOn) {
  LogCapture log;
  ThreadPool pool(1);
  bool ran = false;
  pool.Submit([] { throw std::runtime_error("worker item failed"); });
  // An empty item is passed over without a log line; the check below finds only the thrown text.
  pool.Submit(nullptr);
  pool.Submit([&] { ran = true; });
  pool.WaitIdle();
  EXPECT_TRUE(ran);
  EXPECT_THAT(log.Texts(LogChannel::Error), ::testing::ElementsAre("worker item failed"));
}

TEST(ThreadPoolTest, DestructionWaitsForTheRunningItemAndDropsTheRest) {
  auto pool = std::make_unique<ThreadPool>(1);
  std::promise<void> started;
  std::atomic<bool> finished{false}, dropped{true};
  pool->Submit([&] {
    started.set_value();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    finished = true;
  });
  pool->Submit([&] { dropped = false; });
  // Without this wait the pool could be destroyed while the first item is still queued, and it
  // would be dropped too.
  started.get_future().wait();
  pool.reset();
  EXPECT_TRUE(finished);
  EXPECT_TRUE(dropped);
}

}  // namespace
}  // namespace kestrin::engine
