/*
 * Runs queued items on worker threads that share one queue and one mutex. Submit appends an item
 * and wakes a worker, which takes the front item and runs it unlocked. Stop sets the flag that
 * ends the worker loops, then joins the threads.
 */
#include "engine/core/thread_pool.h"

#include "engine/core/log.h"

namespace kestrin::engine {

ThreadPool::ThreadPool(unsigned threads) {
  if (threads == 0) threads = 1;
  for (unsigned i = 0; i < threads; ++i) workers_.emplace_back([this] { WorkerLoop(); });
}

ThreadPool::~ThreadPool() { Stop(); }

void ThreadPool::Stop() {
  std::deque<std::function<void()>> dropped;  // destroyed outside the lock
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    dropped.swap(queue_);
  }
  wake_.notify_all();
  for (auto& worker : workers_)
    if (worker.joinable()) worker.join();
  workers_.clear();
  // Dropping the queue can itself make the pool idle, so callers of WaitIdle are woken here too.
  idle_.notify_all();
}

void ThreadPool::Submit(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    queue_.push_back(std::move(work));
  }
  wake_.notify_one();
}

void ThreadPool::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && active_ == 0; });
}

void ThreadPool::WorkerLoop() {
  for (;;) {
    std::function<void()> work;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      work = std::move(queue_.front());
      queue_.pop_front();
      // Counted under the same lock as the pop, otherwise WaitIdle could see an empty queue and
      // return before this item ran.
      ++active_;
    }
    try {
      if (work) work();
    } catch (const std::exception& e) {
      EngineLog::Exception(e);
    } catch (...) {
      EngineLog::Error("unknown exception in a worker");
    }
    {
      std::lock_guard lock(mutex_);
      --active_;
      if (queue_.empty() && active_ == 0) idle_.notify_all();
    }
  }
}

}  // namespace kestrin::engine
