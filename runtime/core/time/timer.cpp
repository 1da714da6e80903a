#include "runtime/core/time/timer.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/lua/lua.h"
#include "runtime/core/kestrin_exception.h"
#include "runtime/core/log/log.h"
#include "runtime/core/time/id_generater.h"
#include "runtime/core/time/time_helper.h"

namespace kestrin::runtime {
namespace {

struct TimerData {
  enum class Place { Staged, Mapped, Leaving, Pooled };

  int64_t id = 0;
  Timer::TickAction onTick;
  Timer::CompleteAction onComplete;
  int64_t interval = 0;
  int64_t endTime = 0, startTime = 0, tickTime = 0;  // ms on the timer clock
  int64_t tickCount = 0;
  int64_t ticksDone = 0;  // whole intervals from startTime to tickTime
  bool running = false;
  bool isFrame = false;
  Place place = Place::Pooled;
  TimerData* nextFree = nullptr;
};

// Pointers into `records` stay valid for the whole run: a record is only ever reused,
// never freed, so a snapshot of the timers can be walked while callbacks stop them.
struct TimerState {
  std::vector<std::unique_ptr<TimerData>> records;
  TimerData* freeHead = nullptr;  // first-in first-out, linked through nextFree
  TimerData* freeTail = nullptr;
  std::unordered_map<int64_t, TimerData*> byId;  // staged and mapped records
  std::vector<TimerData*> timers;                // the mapped records, in insertion order
  std::vector<TimerData*> staged;
  std::vector<TimerData*> removal;
  std::vector<TimerData*> walk;  // the snapshot a Tick walks
  // Records given up while a callback runs: one of them may be the record whose callback
  // is running, so its callbacks are cleared only once the outermost callback returned.
  std::vector<TimerData*> deferredRecycle;
  int callbackDepth = 0;
  bool ticking = false;
  bool stoppedAllInTick = false;
  bool frameStepKnown = false;
  int64_t frameStep = 0;
};

TimerState& S() {
  static TimerState state;
  return state;
}

// The frame step in ms, fixed when the timers are first used. A negative target frame
// rate asks for the platform default, which the engine paces at 60 frames a second.
int64_t FrameStep() {
  TimerState& s = S();
  if (!s.frameStepKnown) {
    int rate = engine::Engine::Current().time().targetFrameRate();
    s.frameStep = rate > 0 ? 1000 / rate : rate == 0 ? 0 : 1000 / 60;
    s.frameStepKnown = true;
  }
  return s.frameStep;
}

int64_t GetNowMs() {
  auto now = static_cast<int64_t>(engine::Engine::Current().time().realtimeSinceStartup() * 1000.0);
  return TimeHelper::IsGmTimeAllowed() ? now + TimeHelper::AssistGmClientOffsetTime() : now;
}

int64_t SaturatingAdd(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

void Release(TimerData* record) {
  TimerState& s = S();
  record->onTick = nullptr;
  record->onComplete = nullptr;
  record->running = false;
  record->place = TimerData::Place::Pooled;
  record->nextFree = nullptr;
  if (s.freeTail)
    s.freeTail->nextFree = record;
  else
    s.freeHead = record;
  s.freeTail = record;
}

void Recycle(TimerData* record) {
  TimerState& s = S();
  record->running = false;
  record->place = TimerData::Place::Pooled;
  if (s.callbackDepth > 0)
    s.deferredRecycle.push_back(record);
  else
    Release(record);
}

TimerData* TakeRecord() {
  TimerState& s = S();
  if (TimerData* record = s.freeHead) {
    s.freeHead = record->nextFree;
    if (!s.freeHead) s.freeTail = nullptr;
    record->nextFree = nullptr;
    return record;
  }
  s.records.push_back(std::make_unique<TimerData>());
  return s.records.back().get();
}

template <class F, class... A>
void Isolated(const F& callback, A... args) {
  if (!callback) return;
  TimerState& s = S();
  ++s.callbackDepth;
  try {
    callback(args...);
  } catch (const std::exception& e) {
    Log::Error(e.what());
  } catch (...) {
    Log::Error("unknown exception");
  }
  if (--s.callbackDepth == 0 && !s.deferredRecycle.empty()) {
    for (TimerData* record : s.deferredRecycle) Release(record);
    s.deferredRecycle.clear();
  }
}

// An id no live timer holds. The counter gives 65536 ids a second, so this fails only
// when that many timers started within one second are all alive.
int64_t DrawId() {
  const auto& byId = S().byId;
  for (int attempt = 0; attempt <= 0xFFFF; ++attempt) {
    int64_t id = IdGenerater::GenerateId();
    if (!byId.contains(id)) return id;
  }
  throw KestrinException("计时id已用尽。");
}

int64_t AddTimer(int64_t duration, int64_t interval, Timer::TickAction tickAction, Timer::CompleteAction completeAction,
                 bool isFrame) {
  if (duration <= 0) {
    Isolated(completeAction);
    return -1;
  }
  TimerState& s = S();
  FrameStep();
  int64_t id = DrawId();
  int64_t now = GetNowMs();
  TimerData* record = TakeRecord();
  record->id = id;
  record->startTime = record->tickTime = now;
  record->endTime = SaturatingAdd(now, duration);
  record->interval = interval;
  record->tickCount = interval > 0 ? duration / interval : 0;
  record->ticksDone = 0;
  record->running = true;
  record->isFrame = isFrame;
  record->onTick = std::move(tickAction);
  record->onComplete = std::move(completeAction);
  record->place = TimerData::Place::Staged;
  s.staged.push_back(record);
  s.byId.emplace(id, record);
  return id;
}

// elapsed / interval for elapsed >= interval >= 1. A 64-bit division costs more than the
// rest of a timer's step, and most steps pass one interval or tick every millisecond.
int64_t WholeIntervals(int64_t elapsed, int64_t interval) {
  if (interval == 1) return elapsed;
  if (elapsed < 2 * interval) return 1;
  return elapsed / interval;
}

void Advance(TimerData* record, int64_t now, int64_t frameStep) {
  if (record->isFrame) {
    record->tickTime = SaturatingAdd(record->tickTime, frameStep);
    if (record->tickTime >= record->endTime) {
      record->running = false;
      Isolated(record->onComplete);
    }
    return;
  }
  if (record->interval >= 1 && record->onTick && now - record->tickTime >= record->interval) {
    int64_t intervals = WholeIntervals(now - record->tickTime, record->interval);
    record->tickTime += intervals * record->interval;
    record->ticksDone += intervals;
    // A late frame can skip past the last interval; the count never goes below 0.
    int64_t left = record->tickCount - record->ticksDone;
    Isolated(record->onTick, std::max<int64_t>(0, left));
    if (S().stoppedAllInTick) return;
  }
  // The tick callback may have stopped (and completed) the timer already.
  if (record->running && now >= record->endTime) {
    record->running = false;
    Isolated(record->onComplete);
  }
}

}  // namespace

int64_t Timer::StartTimer(int64_t duration, int64_t interval, TickAction tickAction, CompleteAction completeAction) {
  return AddTimer(duration, interval, std::move(tickAction), std::move(completeAction), false);
}

int64_t Timer::StartTimerFrame(int64_t duration, int64_t interval, TickAction tickAction,
                               CompleteAction completeAction) {
  return AddTimer(duration, interval, std::move(tickAction), std::move(completeAction), true);
}

void Timer::Stop(int64_t id, bool complete) {
  auto& byId = S().byId;
  auto it = byId.find(id);
  if (it == byId.end() || !it->second->running) return;
  TimerData* record = it->second;
  record->running = false;
  if (complete) Isolated(record->onComplete);
}

bool Timer::IsRunning(int64_t id) {
  auto& byId = S().byId;
  auto it = byId.find(id);
  if (it != byId.end()) return it->second->running;
  Log::Error("计时id已经结束：{0}", id);
  return false;
}

void Timer::StopAll() {
  TimerState& s = S();
  for (TimerData* record : s.timers) Recycle(record);
  for (TimerData* record : s.staged) Recycle(record);
  s.timers.clear();
  s.staged.clear();
  s.removal.clear();
  s.byId.clear();
  if (s.ticking) s.stoppedAllInTick = true;
}

void Timer::Tick(float) {
  TimerState& s = S();
  if (s.ticking) return;
  s.ticking = true;
  s.stoppedAllInTick = false;
  struct EndTick {
    ~EndTick() { S().ticking = false; }
  } endTick;
  int64_t frameStep = FrameStep();

  // 1. Timers started since the last Tick join; those already stopped are dropped.
  for (TimerData* record : s.staged) {
    if (record->running) {
      record->place = TimerData::Place::Mapped;
      s.timers.push_back(record);
    } else {
      s.byId.erase(record->id);
      Recycle(record);
    }
  }
  s.staged.clear();

  // 2, 3. Advance a snapshot, so that callbacks may start and stop timers freely.
  int64_t now = GetNowMs();
  s.walk.assign(s.timers.begin(), s.timers.end());
  for (TimerData* record : s.walk) {
    if (s.stoppedAllInTick) break;
    if (!record->running)
      s.removal.push_back(record);
    else
      Advance(record, now, frameStep);
  }
  s.walk.clear();

  // 4. Timers that had finished before this Tick leave.
  if (!s.removal.empty()) {
    for (TimerData* record : s.removal) {
      s.byId.erase(record->id);
      record->place = TimerData::Place::Leaving;
    }
    std::erase_if(s.timers, [](const TimerData* record) { return record->place == TimerData::Place::Leaving; });
    for (TimerData* record : s.removal) Recycle(record);
    s.removal.clear();
  }
}

void Timer::ResetStatics() { S() = TimerState{}; }

void Timer::BindLua(engine::lua::State& lua) {
  using engine::lua::Function;
  auto tickOf = [](const Function& f) -> TickAction {
    if (!f.IsValid()) return {};
    return [f](int64_t count) { f.Call(count); };
  };
  auto completeOf = [](const Function& f) -> CompleteAction {
    if (!f.IsValid()) return {};
    return [f] { f.Call(); };
  };
  engine::lua::Class<Timer>(lua, "Kestrin.Runtime.Timer")
      .StaticMethod("StartTimer",
                    [tickOf, completeOf](int64_t duration, int64_t interval, Function tick, Function complete) {
                      return StartTimer(duration, interval, tickOf(tick), completeOf(complete));
                    })
      .StaticMethod("StartTimerFrame",
                    [tickOf, completeOf](int64_t duration, int64_t interval, Function tick, Function complete) {
                      return StartTimerFrame(duration, interval, tickOf(tick), completeOf(complete));
                    })
      .StaticMethod("Stop", &Timer::Stop)
      .StaticMethod("IsRunning", &Timer::IsRunning)
      .StaticMethod("StopAll", &Timer::StopAll)
      .StaticMethod("Tick", &Timer::Tick);
}

}  // namespace kestrin::runtime
