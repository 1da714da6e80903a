// Instancing a template of 200 objects with 3 components each through the template
// loader: the cost per object (items are objects). The template is loaded once; each
// iteration instantiates it under a parent (marker, placement, registration) and destroys
// the instance again at the end of a frame.
//
//   BM_InstantiatePrefab    AssetComponent::LoadPrefabSync, then DestroyPrefabSync and a frame
//   BM_EngineInstantiate    the engine's own clone of the same tree, for comparison

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "bench/asset_bench_world.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"

namespace {

using kestrin::bench::AssetBenchWorld;

// A component with serialised fields, one of them a reference inside the tree.
class Stat : public kestrin::engine::Behaviour {
  KESTRIN_OBJECT(Stat, kestrin::engine::Behaviour)

 public:
  int value = 0;
  std::string label;
  kestrin::engine::Ref<kestrin::engine::GameObject> link;
};
const kestrin::engine::TypeInfo& Stat::StaticType() {
  static const kestrin::engine::TypeInfo type =
      kestrin::engine::TypeInfo::Make<Stat>("Bench.Stat", [](kestrin::engine::TypeBuilder<Stat>& t) {
        t.Field("value", &Stat::value).Field("label", &Stat::label).Field("link", &Stat::link);
      });
  return type;
}

constexpr int kObjects = 200;

// A root with 199 objects in rows of ten; each object has a rect transform and two Stats.
std::string TemplateOf200() {
  auto object = [](int i) {
    nlohmann::json components = nlohmann::json::array(
        {{{"type", "Engine.RectTransform"}},
         {{"type", "Bench.Stat"}, {"fields", {{"value", i}, {"label", "item" + std::to_string(i)}}}},
         {{"type", "Bench.Stat"}, {"fields", {{"link", {{"ref", "root"}}}}}}});
    return nlohmann::json{{"name", "Item" + std::to_string(i)}, {"components", components}};
  };
  nlohmann::json root = object(0);
  root["id"] = "root";
  root["children"] = nlohmann::json::array();
  for (int row = 0, i = 1; i < kObjects; ++row) {
    nlohmann::json group = object(i++);
    group["children"] = nlohmann::json::array();
    for (int j = 0; j < 9 && i < kObjects; ++j) group["children"].push_back(object(i++));
    root["children"].push_back(group);
  }
  return nlohmann::json{{"template", root}}.dump();
}

void BM_InstantiatePrefab(benchmark::State& state) {
  kestrin::engine::TypeRegistry::Global().Add(Stat::StaticType());
  AssetBenchWorld world;
  world.folder().Add("Assets/UI/Prefabs", {{"Grid", kestrin::engine::AssetKind::Template, TemplateOf200()}});
  kestrin::runtime::AssetComponent& asset = world.Start();
  kestrin::engine::Transform* parent = world.engine().world().CreateObject("Parent")->transform();
  // Kept loaded across iterations, as a screen that is opened again and again.
  kestrin::engine::GameObject* keep = asset.LoadPrefabSync("Assets/UI/Prefabs", "Grid", parent);
  for (auto _ : state) {
    kestrin::engine::GameObject* instance = asset.LoadPrefabSync("Assets/UI/Prefabs", "Grid", parent);
    benchmark::DoNotOptimize(instance);
    asset.DestroyPrefabSync(instance);
    world.engine().world().RunDestroys();
  }
  asset.DestroyPrefabSync(keep);
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_InstantiatePrefab)->Unit(benchmark::kMicrosecond);

void BM_EngineInstantiate(benchmark::State& state) {
  kestrin::engine::TypeRegistry::Global().Add(Stat::StaticType());
  AssetBenchWorld world;
  world.folder().Add("Assets/UI/Prefabs", {{"Grid", kestrin::engine::AssetKind::Template, TemplateOf200()}});
  kestrin::runtime::AssetComponent& asset = world.Start();
  auto* prefab =
      static_cast<kestrin::engine::GameObject*>(asset.LoadAssetSync("GameObject", "Assets/UI/Prefabs", "Grid"));
  kestrin::engine::World& objects = world.engine().world();
  kestrin::engine::GameObject* parent = objects.CreateObject("Parent");
  for (auto _ : state) {
    kestrin::engine::GameObject* instance = objects.Instantiate(*prefab, parent);
    benchmark::DoNotOptimize(instance);
    objects.Destroy(instance);
    objects.RunDestroys();
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_EngineInstantiate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
