#pragma once
// Millisecond timers on the real time since start-up, and frame timers that advance by
// the frame step (1000 / target frame rate) on every Tick. Both are advanced once per
// frame by Tick. Callbacks are isolated: an exception is logged with Log.Error and the
// other timers go on. Main thread only.
//
// A timer is staged when started, joins the timers on the next Tick, and leaves them on
// the Tick after it completed or was stopped. Records are pooled; a Tick that starts no
// timer allocates nothing.

#include <cstdint>
#include <functional>

#include "engine/lua/fwd.h"

namespace kestrin::runtime {

class Timer {
 public:
  using TickAction = std::function<void(int64_t)>;
  using CompleteAction = std::function<void()>;

  // A timer of `duration` ms that calls `tickAction` every `interval` ms (at most once
  // per Tick) with the number of ticks still to come, and `completeAction` at the end.
  // Returns its id. A `duration` <= 0 calls `completeAction` at once and returns -1.
  // Either action may be empty.
  static int64_t StartTimer(int64_t duration, int64_t interval, TickAction tickAction, CompleteAction completeAction);
  // A frame timer: `duration` ms counted in frame steps; only `completeAction` is called.
  static int64_t StartTimerFrame(int64_t duration, int64_t interval, TickAction tickAction,
                                 CompleteAction completeAction);
  // Stops a running timer, also one started since the last Tick; calls its completion
  // now when `complete`. Unknown or finished ids are ignored.
  static void Stop(int64_t id, bool complete);
  // Whether the timer still runs, also one started since the last Tick. An id that is
  // gone logs "计时id已经结束：{id}" at Error level and answers false.
  static bool IsRunning(int64_t id);
  // Drops every timer without completion callbacks. Called from a callback inside Tick,
  // it also ends that Tick's callbacks.
  static void StopAll();
  // Advances every timer; once per frame. `deltaTime` is not used. A Tick asked for
  // from inside a Tick's callback does nothing.
  static void Tick(float deltaTime);

  // Forgets every timer, the pool and the frame step, for a fresh start in the same
  // process (tests). REQUIRES: not inside a Tick.
  static void ResetStatics();

  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::runtime
