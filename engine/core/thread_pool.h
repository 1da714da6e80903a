#pragma once
// A fixed set of worker threads taking work items in order of submission.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kestrin::engine {

class ThreadPool {
 public:
  explicit ThreadPool(unsigned threads);
  // Stops the pool (see Stop).
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  // Safe on any thread. An exception that escapes the item is written to the engine's
  // error log; the worker goes on.
  void Submit(std::function<void()> work);
  // Blocks until every submitted item has run. For tests and shutdown.
  void WaitIdle();
  // Waits for the running items and drops those not yet started; from then on Submit
  // does nothing. Idempotent. REQUIRES: not called from one of the pool's items.
  void Stop();

 private:
  void WorkerLoop();

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<std::function<void()>> queue_;
  std::vector<std::thread> workers_;
  size_t active_ = 0;
  bool stopping_ = false;
};

}  // namespace kestrin::engine
