// A heavy frame of Lua callbacks: 2,500 millisecond timers ticking a Lua function every
// frame, 2,500 frame timers and 1,000 Lua event handlers receiving one event per frame,
// in a booted game stepped one frame at a time. Goal: at most 0.33 ms of framework time
// per frame, and one dispatched Lua call at most 1.5 times a bare lua_pcall.
//
//   BM_HeavyFrame        the whole frame ("per_frame")
//   BM_EmptyFrame        the same game with no timers and no handlers: the frame's floor
//   BM_LuaTimerTick      the 2,500 ticking timers alone; "per_call" is one tick
//   BM_LuaEventHandler   the 1,000 handlers alone; "per_call" is one handler
//   BM_BarePcall         lua_pcall of a Lua closure with one integer argument: the baseline

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "bench/lua_bench_game.h"
#include "engine/lua/lua.h"
#include "runtime/core/events/event_component.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/time/timer.h"

namespace {

using namespace kestrin;

constexpr int kTickTimers = 2500;
constexpr int kFrameTimers = 2500;
constexpr int kHandlers = 1000;
constexpr double kFrame = 1.0 / 60;

class HeavyFrame {
 public:
  HeavyFrame(int tickTimers, int frameTimers, int handlers)
      : game_(R"(, {"type": "Kestrin.Runtime.EventComponent"})"), handlers_(handlers > 0) {
    events_ = runtime::KestrinComponentsGroup::Find<runtime::EventComponent>();
    game_.engine().StepFrames(1);
    engine::lua::Stack<runtime::EventComponent*>::Push(game_.lua().Env()->L(), events_);
    lua_setglobal(game_.lua().Env()->L(), "events");
    game_.lua().Env()->DoString(R"(
      local R = Kestrin.Runtime
      ticks, handled = 0, 0
      local function tick(left) ticks = ticks + 1 end
      local function handle(sender, userData, e) handled = handled + 1 end
      for i = 1, )" + std::to_string(tickTimers) +
                                R"( do R.Timer.StartTimer(1000000000, 1, tick, nil) end
      for i = 1, )" + std::to_string(frameTimers) +
                                R"( do R.Timer.StartTimerFrame(1000000000, 1, nil, nil) end
      for i = 1, )" + std::to_string(handlers) +
                                R"( do events:Subscribe(R.EventCmd.HotfixAllOver, i, handle) end
    )");
    Frame();  // the timers join
  }
  ~HeavyFrame() { runtime::Timer::ResetStatics(); }

  void Frame() {
    if (handlers_) events_->Fire(engine::lua::Value(), runtime::EventCmd::HotfixAllOver, std::nullopt);
    game_.engine().Step(kFrame);
  }
  bool Handled(int64_t ticks, int64_t handled) {
    auto counts = game_.lua().Env()->DoString("return ticks, handled");
    return *counts[0].AsInteger() >= ticks && *counts[1].AsInteger() >= handled;
  }

 private:
  bench::LuaBenchGame game_;
  runtime::EventComponent* events_ = nullptr;
  bool handlers_;
};

void Run(benchmark::State& state, int tickTimers, int frameTimers, int handlers, int callsPerFrame) {
  HeavyFrame frame(tickTimers, frameTimers, handlers);
  for (auto _ : state) frame.Frame();
  if (!frame.Handled(tickTimers * state.iterations(), handlers * state.iterations()))
    state.SkipWithError("the callbacks did not run every frame");
  state.counters["per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  if (callsPerFrame > 0)
    state.counters["per_call"] = benchmark::Counter(static_cast<double>(state.iterations() * callsPerFrame),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_HeavyFrame(benchmark::State& state) { Run(state, kTickTimers, kFrameTimers, kHandlers, 0); }
BENCHMARK(BM_HeavyFrame)->Unit(benchmark::kMicrosecond);

void BM_EmptyFrame(benchmark::State& state) { Run(state, 0, 0, 0, 0); }
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_LuaTimerTick(benchmark::State& state) { Run(state, kTickTimers, 0, 0, kTickTimers); }
BENCHMARK(BM_LuaTimerTick)->Unit(benchmark::kMicrosecond);

void BM_LuaEventHandler(benchmark::State& state) { Run(state, 0, 0, kHandlers, kHandlers); }
BENCHMARK(BM_LuaEventHandler)->Unit(benchmark::kMicrosecond);

void BM_BarePcall(benchmark::State& state) {
  engine::lua::State lua;
  lua_State* L = lua.L();
  luaL_dostring(L, "ticks = 0; return function(left) ticks = ticks + 1 end");
  int closure = luaL_ref(L, LUA_REGISTRYINDEX);
  constexpr int kCalls = 1000;
  for (auto _ : state)
    for (int i = 0; i < kCalls; ++i) {
      lua_rawgeti(L, LUA_REGISTRYINDEX, closure);
      lua_pushinteger(L, i);
      if (lua_pcall(L, 1, 0, 0) != LUA_OK) lua_pop(L, 1);
    }
  state.counters["per_call"] = benchmark::Counter(static_cast<double>(state.iterations() * kCalls),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BarePcall)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
