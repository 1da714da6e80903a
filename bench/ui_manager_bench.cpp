// The UI manager with 200 open screens, one opened and one closed per frame.
//
//   BM_OpenCloseFrame      a frame: OpenUISync of a screen template (instanced by the
//                          template loader), CloseUI of the oldest screen, the manager's
//                          Update (its destruction pass) and the engine's frame step
//   BM_ManagerBookkeeping  the manager's own share of such a frame: CloseUI's search of
//                          the list, a GetUI and an IsUIExistInModalUIs scan of 200 screens
//                          and Update's queue step and destruction pass, without the
//                          template instancing and the engine's frame

#include <benchmark/benchmark.h>

#include <deque>
#include <nlohmann/json.hpp>

#include "bench/asset_bench_world.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "runtime/presentation/ui/ui_manager.h"

namespace {

using namespace kestrin;

constexpr int kOpen = 200;
constexpr const char* kUI = "Assets/UI";

struct UIBenchWorld {
  UIBenchWorld() {
    // A screen of a few objects, as a small dialog has.
    nlohmann::json child = {{"name", "Label"},
                            {"components", {{{"type", "Engine.RectTransform"}}, {{"type", "Engine.UI.Text"}}}}};
    nlohmann::json screen = {{"template",
                              {{"name", "Dialog"},
                               {"components", {{{"type", "Engine.RectTransform"}}, {{"type", "Engine.UI.Image"}}}},
                               {"children", {child, child, child}}}}};
    world.folder().Add(kUI, {{"Dialog", engine::AssetKind::Template, screen.dump()}});
    runtime::AssetComponent& asset = world.Start();
    runtime::UIManagerSetup setup;
    setup.asset = &asset;
    engine::Canvas** slots[] = {&setup.screenCanvas1, &setup.screenCanvas2, &setup.screenCanvas3,
                                &setup.adMiniGameCanvas, &setup.sceneCanvas};
    for (engine::Canvas** slot : slots) {
      engine::GameObject* canvas = world.engine().world().CreateObject("Canvas");
      canvas->AddComponent<engine::RectTransform>();
      *slot = canvas->AddComponent<engine::Canvas>();
      canvas->AddComponent<engine::CanvasScaler>();
      canvas->AddComponent<engine::CanvasGroup>();
      canvas->AddComponent<engine::GraphicRaycaster>();
    }
    manager = std::make_unique<runtime::UIManager>(setup);
    for (int i = 0; i < kOpen; ++i) open.push_back(Open());
  }
  engine::GameObject* Open() {
    return manager->OpenUISync(runtime::UIType::Screen, runtime::UILayerType::Frist, kUI, "Dialog", false, 0);
  }

  bench::AssetBenchWorld world;
  std::unique_ptr<runtime::UIManager> manager;
  std::deque<engine::GameObject*> open;
};

void BM_OpenCloseFrame(benchmark::State& state) {
  UIBenchWorld ui;
  for (auto _ : state) {
    ui.open.push_back(ui.Open());
    ui.manager->CloseUI(ui.open.front(), false);
    ui.open.pop_front();
    ui.manager->Update();
    ui.world.engine().Step(1.0 / 60);
  }
  state.counters["open"] = static_cast<double>(ui.manager->UnModalUIList().size());
}
BENCHMARK(BM_OpenCloseFrame)->Unit(benchmark::kMicrosecond);

void BM_ManagerBookkeeping(benchmark::State& state) {
  UIBenchWorld ui;
  for (auto _ : state) {
    // The newest screen is the last one every scan reaches.
    engine::GameObject* newest = ui.open.back();
    benchmark::DoNotOptimize(ui.manager->GetUI(runtime::UIType::Screen, kUI, "Missing"));
    benchmark::DoNotOptimize(ui.manager->IsUIExistInModalUIs(runtime::UIType::Screen, kUI, "Missing"));
    ui.manager->CloseUI(newest, false);
    state.PauseTiming();
    // Destroys the closed screen and replaces it, untimed: the pass below then finds
    // nothing pending, as most frames do.
    ui.manager->DestroyPendingUIs();
    ui.open.pop_back();
    ui.open.push_back(ui.Open());
    ui.world.engine().Step(1.0 / 60);
    state.ResumeTiming();
    ui.manager->Update();
  }
  state.counters["open"] = static_cast<double>(ui.manager->UnModalUIList().size());
}
BENCHMARK(BM_ManagerBookkeeping)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
