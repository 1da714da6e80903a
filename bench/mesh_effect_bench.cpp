// The mesh and material effects' share of a UI rebuild and of a frame: one image rebuilt
// plain, with the mirror effect (All: 24 vertices from 6) and with the shine band, and
// one shine sweep frame. Heap allocations per rebuild are counted by replacing the global
// operator new; goal: none once the first rebuild has sized the reused lists.
//
//   BM_ImageRebuild         the image alone, the baseline
//   BM_MirrorImageRebuild   with MirrorImage (All)
//   BM_ShinyRebuild         with UIShiny
//   BM_ShinySweepFrame      the update pass of 100 sweeping UIShiny images (six material
//                           writes each, no rebuild)

#include <benchmark/benchmark.h>

#include "bench/allocation_counter.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/widgets.h"
#include "runtime/presentation/widgets/effects/mirror_image.h"
#include "runtime/presentation/widgets/effects/ui_shiny.h"

namespace {

using namespace kestrin;
using engine::Image;

Image* MakeImage(engine::Engine& engine, const char* name) {
  engine::GameObject* object = engine.world().CreateObject(name);
  object->AddComponent<engine::RectTransform>()->sizeDelta = {200, 100};
  return object->AddComponent<Image>();
}

// Rebuilds the image's mesh each iteration; reports allocations per rebuild.
void RebuildLoop(benchmark::State& state, Image& image) {
  image.SetVerticesDirty();
  image.Rebuild();
  int64_t before = kestrin::bench::AllocationCount();
  for (auto _ : state) {
    image.SetVerticesDirty();
    image.Rebuild();
    benchmark::DoNotOptimize(image.mesh().vertices().data());
  }
  state.counters["allocs/rebuild"] =
      static_cast<double>(kestrin::bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}

void BM_ImageRebuild(benchmark::State& state) {
  engine::EngineLog::SetConsoleEnabled(false);
  engine::Engine engine;
  RebuildLoop(state, *MakeImage(engine, "plain"));
}
BENCHMARK(BM_ImageRebuild);

void BM_MirrorImageRebuild(benchmark::State& state) {
  engine::EngineLog::SetConsoleEnabled(false);
  engine::Engine engine;
  Image* image = MakeImage(engine, "mirrored");
  image->gameObject()->AddComponent<runtime::MirrorImage>()->_mirrorType = runtime::MirrorType::All;
  RebuildLoop(state, *image);
}
BENCHMARK(BM_MirrorImageRebuild);

void BM_ShinyRebuild(benchmark::State& state) {
  engine::EngineLog::SetConsoleEnabled(false);
  engine::Engine engine;
  Image* image = MakeImage(engine, "shiny");
  image->gameObject()->AddComponent<runtime::UIShiny>();
  RebuildLoop(state, *image);
}
BENCHMARK(BM_ShinyRebuild);

void BM_ShinySweepFrame(benchmark::State& state) {
  engine::EngineLog::SetConsoleEnabled(false);
  engine::Engine engine;
  for (int i = 0; i < 100; ++i) {
    Image* image = MakeImage(engine, "shiny");
    auto* shiny = image->gameObject()->AddComponent<runtime::UIShiny>();
    shiny->duration = 1e9f;  // every update is a sweep update, and none ends
  }
  engine.Step(1.0 / 60);  // starts, and the first rebuilds choose their materials
  engine.Step(1.0 / 60);
  int64_t before = kestrin::bench::AllocationCount();
  for (auto _ : state) engine.world().RunUpdates();
  state.counters["allocs/frame"] =
      static_cast<double>(kestrin::bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ShinySweepFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
