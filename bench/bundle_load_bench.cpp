// Opening a bundle with 5 dependencies and loading a 1 MB text asset from it, against
// reading the same bytes from a plain file. Goal: repeat opens at most 1.5 times the plain
// read.
//
//   BM_PlainFileRead        the 1 MB file read whole into a string with one std::ifstream read
//   BM_BundleOpenAndLoad    the bundle loader opens the bundle and its 5 dependencies,
//                           the asset is loaded (a TextAsset of the 1 MB), and everything
//                           is released and closed again: repeat opens of the same files
//   BM_BundleFirstOpenAndLoad  the same with every bundle file replaced (renamed over)
//                           before each run, untimed: first opens, each entry checked
//   BM_BundleOpenOnly       the opening and closing alone, to tell its share from the read
//   BM_CachedAssetLoad      the same through the asset facade: a synchronous load and an
//                           immediate release, the bundles closing in the frame step

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "bench/asset_bench_world.h"
#include "engine/assets/bundle_assets.h"
#include "runtime/resources/bundles/ab_load_manager.h"

namespace {

using kestrin::bench::AssetBenchWorld;
using kestrin::engine::AssetKind;

constexpr size_t kTextSize = 1u << 20;

std::string Text() {
  std::string text(kTextSize, ' ');
  std::mt19937 random(7);
  for (char& c : text) c = static_cast<char>('a' + random() % 26);
  return text;
}

// "Assets/Big" depends on "Assets/Dep0" .. "Assets/Dep4", each holding a small asset.
void WriteBundles(AssetBenchWorld& world, const std::string& text) {
  std::vector<std::string> depends;
  for (int i = 0; i < 5; ++i) {
    std::string path = "Assets/Dep" + std::to_string(i);
    world.folder().Add(path, {{"small", AssetKind::Text, "x"}});
    depends.push_back(path);
  }
  world.folder().Add("Assets/Big", {{"big", AssetKind::Text, text}}, depends);
}

void BM_PlainFileRead(benchmark::State& state) {
  kestrin::testing::TempFolder folder;
  std::string file = folder.Write("big.txt", Text()).string();
  for (auto _ : state) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    std::string text(static_cast<size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTextSize));
}
BENCHMARK(BM_PlainFileRead)->Unit(benchmark::kMicrosecond);

void BM_BundleOpenAndLoad(benchmark::State& state) {
  AssetBenchWorld world;
  WriteBundles(world, Text());
  kestrin::runtime::AssetComponent& asset = world.Start();
  kestrin::runtime::ABLoadManager& loader = *asset.GetAssetLoadManager()->GetABLoadManager();
  for (auto _ : state) {
    kestrin::engine::AssetBundle* bundle = loader.LoadSync("Assets/Big");
    auto* text = bundle->LoadAsset<kestrin::engine::TextAsset>("big");
    benchmark::DoNotOptimize(text->bytes().data());
    loader.Unload("Assets/Big");
    loader.Update();  // closes the six bundles
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTextSize));
}
BENCHMARK(BM_BundleOpenAndLoad)->Unit(benchmark::kMicrosecond);

void BM_BundleFirstOpenAndLoad(benchmark::State& state) {
  AssetBenchWorld world;
  WriteBundles(world, Text());
  kestrin::runtime::AssetComponent& asset = world.Start();
  kestrin::runtime::ABLoadManager& loader = *asset.GetAssetLoadManager()->GetABLoadManager();
  for (auto _ : state) {
    state.PauseTiming();
    // New files under the old names, as a hot update switches them in.
    for (const auto& file : std::filesystem::directory_iterator(world.folder().BuiltIn())) {
      std::filesystem::path copy = file.path().string() + ".new";
      std::filesystem::copy_file(file.path(), copy, std::filesystem::copy_options::overwrite_existing);
      std::filesystem::rename(copy, file.path());
    }
    state.ResumeTiming();
    kestrin::engine::AssetBundle* bundle = loader.LoadSync("Assets/Big");
    auto* text = bundle->LoadAsset<kestrin::engine::TextAsset>("big");
    benchmark::DoNotOptimize(text->bytes().data());
    loader.Unload("Assets/Big");
    loader.Update();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTextSize));
}
BENCHMARK(BM_BundleFirstOpenAndLoad)->Unit(benchmark::kMicrosecond);

// The share of opening and closing the six bundles, without the 1 MB read.
void BM_BundleOpenOnly(benchmark::State& state) {
  AssetBenchWorld world;
  WriteBundles(world, Text());
  kestrin::runtime::AssetComponent& asset = world.Start();
  kestrin::runtime::ABLoadManager& loader = *asset.GetAssetLoadManager()->GetABLoadManager();
  for (auto _ : state) {
    benchmark::DoNotOptimize(loader.LoadSync("Assets/Big"));
    loader.Unload("Assets/Big");
    loader.Update();
  }
}
BENCHMARK(BM_BundleOpenOnly)->Unit(benchmark::kMicrosecond);

void BM_CachedAssetLoad(benchmark::State& state) {
  AssetBenchWorld world;
  WriteBundles(world, Text());
  kestrin::runtime::AssetComponent& asset = world.Start();
  for (auto _ : state) {
    auto* text = static_cast<kestrin::engine::TextAsset*>(asset.LoadAssetSync("Text", "Assets/Big", "big"));
    benchmark::DoNotOptimize(text->bytes().data());
    asset.UnloadAsset(text, nullptr, true);
    asset.GetAssetLoadManager()->Update();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTextSize));
}
BENCHMARK(BM_CachedAssetLoad)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
