// The cost of one Timer::Tick per active timer, for several counts of running timers, and
// the heap allocations a Tick makes once the timers have joined (expected: none). Half of
// the timers are millisecond timers whose tick callback runs on every frame, half frame
// timers that only count.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/allocation_counter.h"
#include "engine/core/engine.h"
#include "runtime/core/time/id_generater.h"
#include "runtime/core/time/timer.h"

namespace kestrin {
namespace {

void BM_TimerTick(benchmark::State& state) {
  const int64_t count = state.range(0);
  auto dataFolder = std::filesystem::temp_directory_path() / ("kestrin-timer-bench-" + std::to_string(::getpid()));
  {
    engine::EngineOptions options;
    options.dataFolder = dataFolder;
    options.clock = std::make_shared<engine::ManualClock>();
    engine::Engine engine(options);
    engine.time().SetTargetFrameRate(60);
    runtime::Timer::ResetStatics();
    runtime::IdGenerater::ResetStatics();

    int64_t ticks = 0, completions = 0;
    int64_t allocationsAtStart = kestrin::bench::AllocationCount();
    for (int64_t i = 0; i < count / 2; ++i)
      runtime::Timer::StartTimer(
          1'000'000'000'000, 16, [&ticks](int64_t) { ++ticks; }, [&completions] { ++completions; });
    for (int64_t i = count / 2; i < count; ++i)
      runtime::Timer::StartTimerFrame(1'000'000'000'000, 0, nullptr, [&completions] { ++completions; });
    runtime::Timer::Tick(0);  // the staged timers join
    // Shows the counter at work: starting a timer allocates its record and its map entry.
    state.counters["allocs_per_start"] =
        static_cast<double>(kestrin::bench::AllocationCount() - allocationsAtStart) / static_cast<double>(count);

    int64_t allocationsBefore = kestrin::bench::AllocationCount();
    for (auto _ : state) {
      engine.time().BeginFrame(1.0 / 60);
      runtime::Timer::Tick(0);
    }
    int64_t allocations = kestrin::bench::AllocationCount() - allocationsBefore;

    benchmark::DoNotOptimize(ticks);
    state.counters["timers"] = static_cast<double>(count);
    state.counters["time_per_timer"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_tick"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["ticks_per_frame"] = static_cast<double>(ticks) / static_cast<double>(state.iterations() + 1);
    if (completions != 0) state.SkipWithError("a timer completed early");
    runtime::Timer::ResetStatics();
  }
  std::error_code ignored;
  std::filesystem::remove_all(dataFolder, ignored);
}
BENCHMARK(BM_TimerTick)->Arg(500)->Arg(5'000)->Arg(50'000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kestrin

BENCHMARK_MAIN();
