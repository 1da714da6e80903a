// The per-frame cost of the unload countdown with 10,000 cached assets. Goal: no visit of
// the whole unload table when nothing expires. Items are frames.
//
//   BM_ReleasesPerFrame   1,000 releases and 1,000 new holders per frame; about 9,000
//                         released assets wait in the table, none expires (delay 3600)
//   BM_CountdownPass      the same, timing only the frame step (the countdown pass)
//   BM_IdleCountdown      10,000 released assets waiting, nothing changes, nothing expires
//   BM_FullTableScan      for comparison: one visit of 10,000 waiting entries, each counted
//                         down as a pass that scans the whole table would

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/asset_bench_world.h"
#include "engine/assets/bundle_assets.h"
#include "runtime/resources/common/ordered_map.h"

namespace {

using kestrin::bench::AssetBenchWorld;
using kestrin::engine::TextAsset;

constexpr int kAssets = 10000;
constexpr int kBatch = 1000;
constexpr int kBatches = kAssets / kBatch;

struct Cache {
  AssetBenchWorld world;
  kestrin::runtime::AssetComponent* asset = nullptr;
  std::vector<std::unique_ptr<TextAsset>> objects;

  Cache() {
    asset = &world.Start();
    for (int i = 0; i < kAssets; ++i) {
      objects.push_back(std::make_unique<TextAsset>(std::to_string(i), "x"));
      asset->GetAssetLoadManager()->AddAsset("Text", "Assets/Bench", std::to_string(i), objects.back().get());
    }
  }
  void Release(int batch) {
    for (int i = batch * kBatch; i < (batch + 1) * kBatch; ++i) asset->UnloadAsset(objects[i].get());
  }
  void Hold(int batch) {
    for (int i = batch * kBatch; i < (batch + 1) * kBatch; ++i)
      asset->GetAssetLoadManager()->AddAssetRef("Text", "Assets/Bench", std::to_string(i));
  }
  void Frame() { asset->GetAssetLoadManager()->Update(); }
};

void BM_ReleasesPerFrame(benchmark::State& state) {
  Cache cache;
  // Batches 1 to 9 wait already; batch 0 is held.
  for (int batch = 1; batch < kBatches; ++batch) cache.Release(batch);
  int frame = 0;
  for (auto _ : state) {
    cache.Release(frame % kBatches);
    cache.Hold((frame + 1) % kBatches);  // waited nine frames: in use again
    cache.Frame();
    ++frame;
  }
  state.counters["waiting"] = static_cast<double>(cache.asset->GetAssetLoadManager()->UnloadList().size());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReleasesPerFrame)->Unit(benchmark::kMicrosecond);

void BM_CountdownPass(benchmark::State& state) {
  Cache cache;
  for (int batch = 1; batch < kBatches; ++batch) cache.Release(batch);
  int frame = 0;
  for (auto _ : state) {
    state.PauseTiming();
    cache.Release(frame % kBatches);
    cache.Hold((frame + 1) % kBatches);
    state.ResumeTiming();
    cache.Frame();
    ++frame;
  }
  state.counters["waiting"] = static_cast<double>(cache.asset->GetAssetLoadManager()->UnloadList().size());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CountdownPass)->Unit(benchmark::kMicrosecond);

void BM_IdleCountdown(benchmark::State& state) {
  Cache cache;
  cache.asset->SetUnloadAssetDelayFrameNum(1000000000);  // nothing expires however long it runs
  for (int batch = 0; batch < kBatches; ++batch) cache.Release(batch);
  cache.Frame();  // every entry scheduled
  for (auto _ : state) cache.Frame();
  state.counters["waiting"] = static_cast<double>(cache.asset->GetAssetLoadManager()->UnloadList().size());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IdleCountdown)->Unit(benchmark::kMicrosecond);

struct Waiting {
  bool weak = true;
  int refCount = 0;
  int tick = 3600;
  std::vector<int> callbacks;
};

void BM_FullTableScan(benchmark::State& state) {
  kestrin::runtime::OrderedMap<std::string, std::shared_ptr<Waiting>> table;
  for (int i = 0; i < kAssets; ++i) table.Set("Assets/Bench/" + std::to_string(i), std::make_shared<Waiting>());
  std::vector<std::shared_ptr<Waiting>> scratch;
  for (auto _ : state) {
    scratch.clear();
    for (const auto& [key, entry] : table) scratch.push_back(entry);
    for (const auto& entry : scratch)
      if (entry->weak && entry->refCount == 0 && entry->callbacks.empty() && entry->tick >= 0) --entry->tick;
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FullTableScan)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
