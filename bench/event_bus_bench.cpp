// The event bus under a frame's load: 1,000 events fired per frame from 4 threads, each
// dispatched to 10 handlers on the main thread. Compared with calling 10 plain
// std::function handlers of the same signature and body per event.
//
// The figure to read is time per event ("per_event"); the goal is at most 5x the
// std::function baseline.

#include <benchmark/benchmark.h>

#include <atomic>
#include <barrier>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "runtime/core/events/event_manager.h"

namespace {

using kestrin::engine::lua::Value;
using kestrin::runtime::EventCmd;
using kestrin::runtime::EventManager;
using kestrin::runtime::EventParams;

constexpr int kThreads = 4;
constexpr int kEventsPerFrame = 1000;
constexpr int kHandlers = 10;

// Handlers run on the main thread only.
long g_sink = 0;

// The handler body of every variant: cheap, and not optimised away.
inline void Body(const std::shared_ptr<EventParams>& e) { g_sink += static_cast<long>(e->Cmd()); }

void SetPerEvent(benchmark::State& state) {
  benchmark::DoNotOptimize(g_sink);
  state.SetItemsProcessed(state.iterations() * kEventsPerFrame);
  state.counters["per_event"] = benchmark::Counter(static_cast<double>(state.iterations() * kEventsPerFrame),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void Subscribe(EventManager& manager) {
  for (int i = 0; i < kHandlers; ++i)
    manager.Subscribe(
        EventCmd::HotfixAllOver, Value::Integer(i),
        EventManager::Handler([](const Value&, const Value&, const std::shared_ptr<EventParams>& e) { Body(e); }));
}

// Four threads fire a frame's events; the main thread's Update is what is timed.
void BM_EventBusQueuedFromFourThreads(benchmark::State& state) {
  EventManager manager;
  Subscribe(manager);
  std::barrier start(kThreads + 1), done(kThreads + 1);
  std::atomic<bool> stop = false;
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t)
    workers.emplace_back([&] {
      for (;;) {
        start.arrive_and_wait();
        if (stop) return;
        for (int i = 0; i < kEventsPerFrame / kThreads; ++i)
          manager.Fire(Value(), EventParams::Make(EventCmd::HotfixAllOver, std::nullopt));
        done.arrive_and_wait();
      }
    });

  for (auto _ : state) {
    start.arrive_and_wait();
    done.arrive_and_wait();
    auto begin = std::chrono::steady_clock::now();
    manager.Update();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
  }
  stop = true;
  start.arrive_and_wait();
  for (auto& worker : workers) worker.join();
  SetPerEvent(state);
}
BENCHMARK(BM_EventBusQueuedFromFourThreads)->UseManualTime();

// The same queue filled by the main thread itself: what the hand-off between cores adds
// shows as the difference to the benchmark above.
void BM_EventBusQueuedOnMainThread(benchmark::State& state) {
  EventManager manager;
  Subscribe(manager);
  for (auto _ : state) {
    for (int i = 0; i < kEventsPerFrame; ++i)
      manager.Fire(Value(), EventParams::Make(EventCmd::HotfixAllOver, std::nullopt));
    auto begin = std::chrono::steady_clock::now();
    manager.Update();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
  }
  SetPerEvent(state);
}
BENCHMARK(BM_EventBusQueuedOnMainThread)->UseManualTime();

// The dispatch alone: no queue, no lock.
void BM_EventBusFireNow(benchmark::State& state) {
  EventManager manager;
  Subscribe(manager);
  auto e = std::make_shared<EventParams>(EventCmd::HotfixAllOver, std::nullopt);
  Value sender;
  for (auto _ : state)
    for (int i = 0; i < kEventsPerFrame; ++i) manager.FireNow(sender, e);
  SetPerEvent(state);
}
BENCHMARK(BM_EventBusFireNow);

// The baseline: 10 plain std::function calls per event.
void BM_PlainStdFunctionTimesTen(benchmark::State& state) {
  using Callback = std::function<void(const Value&, const Value&, const std::shared_ptr<EventParams>&)>;
  std::vector<Callback> handlers;
  std::vector<Value> userData;
  for (int i = 0; i < kHandlers; ++i) {
    handlers.emplace_back([](const Value&, const Value&, const std::shared_ptr<EventParams>& e) { Body(e); });
    userData.push_back(Value::Integer(i));
  }
  auto e = std::make_shared<EventParams>(EventCmd::HotfixAllOver, std::nullopt);
  Value sender;
  for (auto _ : state)
    for (int i = 0; i < kEventsPerFrame; ++i)
      for (int h = 0; h < kHandlers; ++h) handlers[h](sender, userData[h], e);
  SetPerEvent(state);
}
BENCHMARK(BM_PlainStdFunctionTimesTen);

}  // namespace

BENCHMARK_MAIN();
