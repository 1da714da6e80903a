// The frame loop's cost per behaviour: 10,000 behaviours with an empty Update, stepped
// by the engine, against a plain loop of virtual calls over the same objects.
// Goal: the engine's frame at most 3 times the plain loop. Beside it, the fixed cost of a
// frame of an empty world: the phases and the engine's own frame hooks.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace kestrin::engine {
namespace {

constexpr int kBehaviours = 10'000;

// The least time of the repetitions: the machine's other load only ever adds time.
double Min(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

class EmptyUpdate : public Behaviour {
  KESTRIN_OBJECT(EmptyUpdate, Behaviour)

 public:
  // Empty but for a barrier: without it the optimiser inlines the plain loop's calls
  // away, and that loop would no longer make one call per object.
  [[gnu::noinline]] void Update() override { asm volatile(""); }
};

const TypeInfo& EmptyUpdate::StaticType() {
  static const TypeInfo type = TypeInfo::Make<EmptyUpdate>("Bench.EmptyUpdate");
  return type;
}

// An engine with the behaviours started, its data in a folder that goes with it.
class World10k {
 public:
  World10k() {
    std::random_device random;
    data_ = std::filesystem::temp_directory_path() / ("kestrin-bench-" + std::to_string(random()));
    EngineOptions options;
    options.dataFolder = data_;
    options.clock = std::make_shared<ManualClock>();
    options.workerThreads = 1;
    engine_ = std::make_unique<Engine>(options);
    for (int i = 0; i < kBehaviours; ++i)
      behaviours_.push_back(GameObject::Create("b" + std::to_string(i))->AddComponent<EmptyUpdate>());
    engine_->StepFrames(1);  // runs the start hooks
  }
  ~World10k() {
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(data_, ec);
  }

  Engine& engine() { return *engine_; }
  const std::vector<EmptyUpdate*>& behaviours() const { return behaviours_; }

 private:
  std::filesystem::path data_;
  std::unique_ptr<Engine> engine_;
  std::vector<EmptyUpdate*> behaviours_;
};

// Shows the time per behaviour per frame as "per_behaviour".
void PerBehaviour(benchmark::State& state) {
  state.counters["per_behaviour"] = benchmark::Counter(static_cast<double>(state.iterations()) * kBehaviours,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_EngineFrame(benchmark::State& state) {
  EngineLog::SetConsoleEnabled(false);
  World10k world;
  for (auto _ : state) world.engine().Step(1.0 / 60);
  PerBehaviour(state);
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Min);

void BM_EngineUpdatePhase(benchmark::State& state) {
  EngineLog::SetConsoleEnabled(false);
  World10k world;
  for (auto _ : state) world.engine().world().RunUpdates();
  PerBehaviour(state);
}
BENCHMARK(BM_EngineUpdatePhase)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Min);

void BM_EmptyWorldFrame(benchmark::State& state) {
  EngineLog::SetConsoleEnabled(false);
  std::random_device random;
  std::filesystem::path data = std::filesystem::temp_directory_path() / ("kestrin-bench-" + std::to_string(random()));
  {
    EngineOptions options;
    options.dataFolder = data;
    options.clock = std::make_shared<ManualClock>();
    options.workerThreads = 1;
    Engine engine(options);
    for (auto _ : state) engine.Step(1.0 / 60);
  }
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
}
BENCHMARK(BM_EmptyWorldFrame)->Unit(benchmark::kNanosecond)->ComputeStatistics("min", Min);

void BM_PlainVirtualLoop(benchmark::State& state) {
  EngineLog::SetConsoleEnabled(false);
  World10k world;
  std::vector<EmptyUpdate*> behaviours = world.behaviours();
  benchmark::DoNotOptimize(behaviours.data());
  for (auto _ : state) {
    for (EmptyUpdate* behaviour : behaviours) behaviour->Update();
    benchmark::ClobberMemory();
  }
  PerBehaviour(state);
}
BENCHMARK(BM_PlainVirtualLoop)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Min);

}  // namespace
}  // namespace kestrin::engine

BENCHMARK_MAIN();
