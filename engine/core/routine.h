#pragma once
// Routines: coroutines on a behaviour that wait across frames.
//
//   Routine Blink() {
//     co_await WaitForSeconds(0.5);   // scaled time
//     co_await NextFrame();
//     co_await EndOfFrame();
//     co_await WaitFor(otherHandle);  // until another routine ends
//   }
//   RoutineHandle handle = behaviour->StartRoutine(Blink());

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace kestrin::engine {

class Behaviour;
class Time;
struct RoutineState;

// What a routine waits for before it goes on. Lua code builds these too
// (Engine.WaitForSeconds(...)), so it is a plain value.
struct Wait {
  enum class Kind { NextFrame, Seconds, SecondsRealtime, EndOfFrame, Routine };
  Kind kind = Kind::NextFrame;
  double seconds = 0;
  std::shared_ptr<RoutineState> routine;
};

inline Wait NextFrame() { return {}; }
inline Wait WaitForSeconds(double seconds) { return {Wait::Kind::Seconds, seconds, nullptr}; }
inline Wait WaitForSecondsRealtime(double seconds) { return {Wait::Kind::SecondsRealtime, seconds, nullptr}; }
inline Wait EndOfFrame() { return {Wait::Kind::EndOfFrame, 0, nullptr}; }

// Refers to a started routine; empty when starting failed.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineState> state) : state_(std::move(state)) {}
  bool IsValid() const { return state_ != nullptr; }
  // True once the routine ended: it returned, threw, or was stopped.
  bool IsDone() const;
  const std::shared_ptr<RoutineState>& State() const { return state_; }
  friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;

 private:
  std::shared_ptr<RoutineState> state_;
};

inline Wait WaitFor(const RoutineHandle& handle) { return {Wait::Kind::Routine, 0, handle.State()}; }

class Routine {
 public:
  struct promise_type {
    Wait pending;
    std::exception_ptr error;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
    std::suspend_always await_transform(Wait wait) {
      pending = std::move(wait);
      return {};
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  ~Routine();

  // Hands the coroutine frame to the scheduler.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

struct RoutineState {
  Routine::Handle handle;
  Behaviour* owner = nullptr;
  std::shared_ptr<LifeToken> ownerToken;
  Wait wait;
  int64_t waitFrame = 0;
  double deadline = 0;
  bool done = false;
  bool running = false;
  bool stopRequested = false;
  std::vector<std::shared_ptr<RoutineState>> waiters;

  RoutineState() = default;
  RoutineState(const RoutineState&) = delete;
  RoutineState& operator=(const RoutineState&) = delete;
  ~RoutineState();
};

// Runs every routine of one engine. Routines resume in the frame loop's routine phases.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time) : time_(time) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine at once up to its first wait. REQUIRES: owner is alive.
  RoutineHandle Start(Behaviour* owner, Routine routine);
  void Stop(const RoutineHandle& handle);
  void StopAll(const Behaviour* owner);
  // Next-frame and time waits; called once per frame after the updates. No wait ends in
  // the frame it began, so a zero-second wait goes on next frame.
  void ResumeFrameWaits();
  // End-of-frame waits; called once per frame after the late updates.
  void ResumeEndOfFrame();
  size_t RunningCount() const;

 private:
  void Resume(const std::shared_ptr<RoutineState>& state);
  void Finish(const std::shared_ptr<RoutineState>& state);
  bool OwnerCanRun(const RoutineState& state) const;
  void Compact();

  const Time& time_;
  std::vector<std::shared_ptr<RoutineState>> running_;
};

}  // namespace kestrin::engine
