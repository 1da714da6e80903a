#pragma once
// Awaitable operations. A Task starts at once when its coroutine is called; whoever
// awaits it resumes on the main thread in a later continuation pass, never inside the
// call that completed it. Promise<T> completes a task from any thread.
//
//   Task<bool> ReadyLoad();            // an operation
//   Task<> Boot() { bool ok = co_await ReadyLoad(); ... }
//   Boot().Detach();                   // failures go to the engine's error log

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "engine/core/main_thread.h"

namespace kestrin::engine {

class Engine;

namespace detail {

// Coroutine frames of tasks that are still suspended, kept per engine: the one current
// when the frame started (null: none). An engine destroys what is left of its own when
// it shuts down, so an operation that never completes leaks nothing, and the tasks of
// another engine live on.
const Engine* RegisterTaskFrame(std::coroutine_handle<> frame);
void UnregisterTaskFrame(const Engine* engine, std::coroutine_handle<> frame);
void DestroyTaskFrames(const Engine* engine);

template <class T>
struct TaskState : std::enable_shared_from_this<TaskState<T>> {
  std::mutex mutex;
  bool done = false;
  std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
  std::exception_ptr error;
  std::vector<std::function<void()>> continuations;

  // Runs `continuation` on the main thread once the task is done. The state lives at
  // least until its continuations have run, so they may name it by a plain pointer;
  // they must not own it, or a task that never completes would keep itself alive.
  void OnDone(std::function<void()> continuation) {
    {
      std::lock_guard lock(mutex);
      if (!done) {
        continuations.push_back(std::move(continuation));
        return;
      }
    }
    PostToMainThread([c = std::move(continuation), self = this->shared_from_this()] { c(); });
  }

  // Stores the outcome with `store` and completes the task, all under the lock, so that
  // no reader sees an outcome before the task is done. A task completes once: a later
  // completion stores nothing and returns false.
  template <class Store>
  bool Complete(Store&& store) {
    std::vector<std::function<void()>> ready;
    {
      std::lock_guard lock(mutex);
      if (done) return false;
      store();
      done = true;
      ready = std::move(continuations);
    }
    auto self = this->shared_from_this();
    for (auto& continuation : ready) PostToMainThread([c = std::move(continuation), self] { c(); });
    return true;
  }
};

}  // namespace detail

template <class T = void>
class Task;

template <class T>
struct TaskPromiseBase {
  std::shared_ptr<detail::TaskState<T>> state = std::make_shared<detail::TaskState<T>>();
  // A frame that ends before it completed was destroyed at shutdown, and nothing can
  // complete its task any more. What waits on it goes too: a detached task's waiter
  // holds the state and would keep it alive forever.
  ~TaskPromiseBase() {
    std::vector<std::function<void()>> dropped;
    std::lock_guard lock(state->mutex);
    if (!state->done) dropped.swap(state->continuations);
  }
  std::suspend_never initial_suspend() noexcept {
    engine = detail::RegisterTaskFrame(std::coroutine_handle<>::from_address(frameAddress));
    return {};
  }
  std::suspend_never final_suspend() noexcept {
    detail::UnregisterTaskFrame(engine, std::coroutine_handle<>::from_address(frameAddress));
    return {};
  }
  void unhandled_exception() {
    std::exception_ptr error = std::current_exception();
    state->Complete([&] { state->error = std::move(error); });
  }
  void* frameAddress = nullptr;
  const Engine* engine = nullptr;  // whose frame registry holds this frame
};

template <class T>
class Task {
 public:
  struct promise_type : TaskPromiseBase<T> {
    Task get_return_object() {
      this->frameAddress = std::coroutine_handle<promise_type>::from_promise(*this).address();
      return Task(this->state);
    }
    template <class V>
    void return_value(V&& value) {
      this->state->Complete([&] { this->state->value.emplace(std::forward<V>(value)); });
    }
  };

  Task() = default;
  explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}

  template <class V = T>
    requires(!std::is_void_v<V>)
  static Task FromResult(V value) {
    auto state = std::make_shared<detail::TaskState<T>>();
    state->value.emplace(std::move(value));
    state->done = true;
    return Task(state);
  }

  bool IsValid() const { return state_ != nullptr; }
  bool IsCompleted() const {
    std::lock_guard lock(state_->mutex);
    return state_->done;
  }
  bool IsFaulted() const {
    std::lock_guard lock(state_->mutex);
    return state_->done && state_->error;
  }
  // REQUIRES: IsCompleted(). Rethrows the task's exception.
  T Result() const {
    std::lock_guard lock(state_->mutex);
    if (state_->error) std::rethrow_exception(state_->error);
    return *state_->value;
  }
  // Runs `callback` on the main thread once the task is done.
  void OnCompleted(std::function<void()> callback) const { state_->OnDone(std::move(callback)); }
  // Nobody awaits the task: a failure is written to the engine's error log.
  void Detach() const;

  auto operator co_await() const {
    struct Awaiter {
      std::shared_ptr<detail::TaskState<T>> state;
      bool await_ready() const {
        std::lock_guard lock(state->mutex);
        return state->done;
      }
      void await_suspend(std::coroutine_handle<> waiting) const {
        state->OnDone([waiting] { waiting.resume(); });
      }
      T await_resume() const {
        if (state->error) std::rethrow_exception(state->error);
        if constexpr (std::is_copy_constructible_v<T>) return *state->value;
        else if constexpr (!std::is_void_v<T>) return std::move(*state->value);
      }
    };
    return Awaiter{state_};
  }

 private:
  std::shared_ptr<detail::TaskState<T>> state_;
};

template <>
struct Task<void>::promise_type : TaskPromiseBase<void> {
  Task<void> get_return_object() {
    frameAddress = std::coroutine_handle<promise_type>::from_promise(*this).address();
    return Task<void>(state);
  }
  void return_void() { state->Complete([] {}); }
};

template <>
inline void Task<void>::Result() const {
  std::lock_guard lock(state_->mutex);
  if (state_->error) std::rethrow_exception(state_->error);
}

void LogDetachedTaskFailure(std::exception_ptr error);

template <class T>
void Task<T>::Detach() const {
  detail::TaskState<T>* state = state_.get();
  state_->OnDone([state] {
    if (state->error) LogDetachedTaskFailure(state->error);
  });
}

// Completes a task from any thread. The first completion wins: a later SetResult or
// SetException is ignored, so two racing producers (a time-out and a reply, say) need no
// agreement between them.
template <class T = void>
class Promise {
 public:
  Promise() : state_(std::make_shared<detail::TaskState<T>>()) {}
  Task<T> GetTask() const { return Task<T>(state_); }
  template <class V = T>
    requires(!std::is_void_v<V>)
  void SetResult(V value) {
    state_->Complete([&] { state_->value.emplace(std::move(value)); });
  }
  void SetResult()
    requires std::is_void_v<T>
  {
    state_->Complete([] {});
  }
  void SetException(std::exception_ptr error) {
    state_->Complete([&] { state_->error = std::move(error); });
  }

 private:
  std::shared_ptr<detail::TaskState<T>> state_;
};

// Awaited inside a task: goes on in the next frame's continuation pass.
struct YieldToNextFrame {
  bool await_ready() const { return false; }
  void await_suspend(std::coroutine_handle<> waiting) const {
    PostToMainThread([waiting] { waiting.resume(); });
  }
  void await_resume() const {}
};

}  // namespace kestrin::engine
