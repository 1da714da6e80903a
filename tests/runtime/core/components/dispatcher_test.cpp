#include "runtime/core/components/dispatcher.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "tests/support/runtime_fixture.h"

namespace kestrin::runtime {
namespace {

using engine::LogChannel;
using ::testing::ElementsAre;

class DispatcherTest : public testing::RuntimeTest {
 protected:
  DispatcherTest() { Dispatcher::Initialize(); }
};

TEST_F(DispatcherTest, InitializeMakesOnePersistentObject) {
  Dispatcher* first = Dispatcher::Instance();
  Dispatcher::Initialize();
  EXPECT_EQ(Dispatcher::Instance(), first);
  EXPECT_EQ(first->gameObject()->name(), "Dispatcher");
  EXPECT_EQ(first->gameObject()->scene(), &world().PersistentScene());
}

TEST_F(DispatcherTest, WorkerPostsRunInOrderAtNextPassAndFailuresAreIsolated) {
  std::vector<int> ran;
  std::thread worker([&] {
    Dispatcher::RunOnMainThread([&] { ran.push_back(1); });
    Dispatcher::RunOnMainThread([] { throw std::runtime_error("action failed"); });
    Dispatcher::RunOnMainThread(nullptr);
    Dispatcher::RunOnMainThread([] { throw 42; });  // not a std::exception
    Dispatcher::RunOnMainThread([&] {
      ran.push_back(2);
      Dispatcher::RunOnMainThread([&] { ran.push_back(3); });  // waits one frame
    });
  });
  worker.join();
  EXPECT_TRUE(ran.empty());
  Frame();
  EXPECT_THAT(ran, ElementsAre(1, 2));
  EXPECT_TRUE(log().Contains(LogChannel::Error, "action failed"));
  EXPECT_TRUE(log().Contains(LogChannel::Error, "the action is null"));
  EXPECT_TRUE(log().Contains(LogChannel::Error, "unknown exception"));
  Frame();
  EXPECT_THAT(ran, ElementsAre(1, 2, 3));
}

TEST_F(DispatcherTest, MillionActionsFromFourThreadsAllRunInOrderPerThread) {
  constexpr int kThreads = 4, kPerThread = 250'000;
  std::vector<std::vector<int>> seen(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t, &seen] {
      for (int i = 0; i < kPerThread; ++i) Dispatcher::RunOnMainThread([t, i, &seen] { seen[t].push_back(i); });
    });
  // Frames run while the workers post: every pass takes what is there at that moment.
  while (Dispatcher::PendingCount() > 0 ||
         std::any_of(threads.begin(), threads.end(), [](auto& th) { return th.joinable(); })) {
    Frame();
    for (auto& th : threads)
      if (th.joinable() && Dispatcher::PendingCount() == 0) {
        th.join();
        break;
      }
  }
  Frame();
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), static_cast<size_t>(kPerThread)) << "thread " << t;
    for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
  }
}

TEST_F(DispatcherTest, RunAsyncRunsOnThePool) {
  std::atomic<bool> ran{false};
  std::thread::id where;
  Dispatcher::RunAsync([&] {
    where = std::this_thread::get_id();
    ran = true;
  });
  int state = 7;
  std::atomic<int> seenState{0};
  Dispatcher::RunAsync([&](void* s) { seenState = *static_cast<int*>(s); }, &state);
  engine().threadPool().WaitIdle();
  EXPECT_TRUE(ran);
  EXPECT_NE(where, std::this_thread::get_id());
  EXPECT_EQ(seenState, 7);
}

}  // namespace
}  // namespace kestrin::runtime
