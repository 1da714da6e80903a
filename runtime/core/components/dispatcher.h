#pragma once
// The main-thread queue through which other threads hand work to the main thread, and
// two helpers that run work on the thread pool.

#include <functional>
#include <mutex>
#include <vector>

#include "engine/core/component.h"
#include "engine/lua/fwd.h"

namespace kestrin::runtime {

class Dispatcher : public engine::Behaviour {
  KESTRIN_OBJECT(Dispatcher, engine::Behaviour)

 public:
  using Action = std::function<void()>;

  // Creates the "Dispatcher" object, which survives scene loads, once.
  static void Initialize();
  static Dispatcher* Instance() { return s_instance.Get(); }
  // Safe on any thread: `action` runs on the main thread in a later frame's dispatch.
  // Actions posted during a dispatch wait for the next frame. An empty action is logged
  // as an error when its turn comes.
  static void RunOnMainThread(Action action);
  // Runs `action` on the thread pool. What it touches must be thread-safe.
  static void RunAsync(Action action);
  static void RunAsync(std::function<void(void*)> action, void* state);
  // Actions posted and not yet dispatched.
  static size_t PendingCount();
  // Drops every pending action: a fresh start in the same process (tests).
  static void ClearPending();

  static void BindLua(engine::lua::State& lua);

 protected:
  void Update() override;

 private:
  static inline engine::Ref<Dispatcher> s_instance;
  static std::mutex& PendingLock();
  static std::vector<Action>& PendingActions();
  std::vector<Action> runningActions_;
};

}  // namespace kestrin::runtime
