// 200 running tweens moved on by one tween pass: the cost per pass, and the heap
// allocations it makes (counted by replacing the global operator new; the goal is none).
//
//   BM_TweenPass/N          N endless yoyo tweens of a canvas group's alpha
//   BM_SequencePass/N       N/4 endless sequences of four members each (N tweens in all)

#include <benchmark/benchmark.h>

#include "bench/allocation_counter.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween_shortcuts.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widgets.h"

namespace {

using namespace kestrin::engine;

void BM_TweenPass(benchmark::State& state) {
  EngineLog::SetConsoleEnabled(false);
  Engine engine;
  TweenRunner& tweens = engine.tweens();
  GameObject* object = engine.world().CreateObject("Panel");
  auto* group = object->AddComponent<CanvasGroup>();
  for (int64_t i = 0; i < state.range(0); ++i)
    TweenFade(tweens, *group, 0, 1 + static_cast<float>(i % 7) * 0.1f).SetLoops(-1, LoopType::Yoyo);
  tweens.Update(0.016f, 0.016f);  // every tween reads its start values
  int64_t before = kestrin::bench::AllocationCount();
  for (auto _ : state) tweens.Update(0.016f, 0.016f);
  state.counters["allocs/pass"] = benchmark::Counter(static_cast<double>(kestrin::bench::AllocationCount() - before),
                                                     benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenPass)->Arg(50)->Arg(200)->Arg(800);

void BM_SequencePass(benchmark::State& state) {
  EngineLog::SetConsoleEnabled(false);
  Engine engine;
  TweenRunner& tweens = engine.tweens();
  GameObject* object = engine.world().CreateObject("Panel");
  auto* text = object->AddComponent<Text>();
  auto* slider = object->AddComponent<Slider>();
  for (int64_t i = 0; i < state.range(0) / 4; ++i) {
    Sequence& sequence = tweens.NewSequence();
    sequence.Append(TweenFade(tweens, *text, 1, 0.5f))
        .Insert(0, TweenLocalMoveY(tweens, *object->transform(), 10, 0.5f))
        .Append(TweenValue(tweens, *slider, 1, 0.5f))
        .AppendCallback([] {})
        .Append(TweenColor(tweens, *text, {0, 0, 0, 1}, 0.5f));
    sequence.SetLoops(-1, LoopType::Yoyo);
  }
  tweens.Update(0.016f, 0.016f);
  int64_t before = kestrin::bench::AllocationCount();
  for (auto _ : state) tweens.Update(0.016f, 0.016f);
  state.counters["allocs/pass"] = benchmark::Counter(static_cast<double>(kestrin::bench::AllocationCount() - before),
                                                     benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SequencePass)->Arg(200)->Arg(800);

}  // namespace

BENCHMARK_MAIN();
