// Save and load of one fragment of 10,000 items, as the file-fragment store does them:
// a save serialises the fragment and replaces its file atomically (write, flush, rename);
// a load lists the fragment folder and reads and parses the file.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "runtime/core/persist/file_fragment_manager.h"

namespace {

using kestrin::runtime::FileFragmentManager;

constexpr int kItems = 10000;

class TempEngine {
 public:
  TempEngine() {
    std::random_device random;
    data_ = std::filesystem::temp_directory_path() / ("kestrin-bench-" + std::to_string(random()));
    kestrin::engine::EngineOptions options;
    options.dataFolder = data_;
    options.gameFolder = data_ / "game";
    options.workerThreads = 1;
    engine_ = std::make_unique<kestrin::engine::Engine>(options);
  }
  ~TempEngine() {
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(data_, ec);
  }

 private:
  std::filesystem::path data_;
  std::unique_ptr<kestrin::engine::Engine> engine_;
};

// Ints, floats and short texts in equal parts, as a game save holds them.
void Fill(FileFragmentManager& manager) {
  for (int i = 0; i < kItems; ++i) {
    std::string name = "item" + std::to_string(i);
    if (i % 3 == 0)
      manager.SetInt("Group", name, i * 7919);
    else if (i % 3 == 1)
      manager.SetFloat("Group", name, static_cast<float>(i) / 3.0f);
    else
      manager.SetString("Group", name, "value of item " + std::to_string(i));
  }
}

void BM_SaveGroup10k(benchmark::State& state) {
  TempEngine engine;
  FileFragmentManager manager(true);
  Fill(manager);
  for (auto _ : state) benchmark::DoNotOptimize(manager.Save("Group"));
  state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_SaveGroup10k)->Unit(benchmark::kMillisecond);

void BM_LoadGroup10k(benchmark::State& state) {
  TempEngine engine;
  {
    FileFragmentManager writer(true);
    Fill(writer);
    writer.Save("Group");
  }
  for (auto _ : state) {
    FileFragmentManager manager(true);
    benchmark::DoNotOptimize(manager.Load());
    if (manager.Count("Group") != kItems) state.SkipWithError("the fragment did not load");
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_LoadGroup10k)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
