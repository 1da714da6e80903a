// Per-frame cost of the scene's presentation: 1,000 renderers in 10 renderer groups that
// all toggle visibility every frame (the camera jumps between two places) plus 100
// looping skeletal shells, and the 2D scene camera's update with inertia and bounds.
// Goal: the camera's frame at most 5 µs (an engine step with nothing else in it).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/render_components.h"
#include "engine/spine/skeleton_animation.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/presentation/scene/scene_camera_actor_2d.h"
#include "runtime/presentation/spine/runtime_spine_group_component.h"
#include "runtime/presentation/spine/spine_shell.h"
#include "runtime/presentation/touch/touch_component.h"
#include "runtime/presentation/visibility/renderer_group.h"
#include "runtime/root/runtime_registry.h"

namespace kestrin::runtime {
namespace {

// An engine on a virtual clock, its data in a folder that goes with it.
class BenchEngine {
 public:
  BenchEngine() {
    RegisterRuntimeTypes();
    KestrinComponentsGroup::Clear();
    std::random_device random;
    data_ = std::filesystem::temp_directory_path() / ("kestrin-bench-" + std::to_string(random()));
    engine::EngineOptions options;
    options.dataFolder = data_;
    options.clock = std::make_shared<engine::ManualClock>();
    options.workerThreads = 1;
    engine_ = std::make_unique<engine::Engine>(options);
    engine_->application().SetScreenSize(1000, 500);
    camera_ = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    camera_->transform()->SetPosition({0, 0, -10});
  }
  ~BenchEngine() {
    engine_.reset();
    KestrinComponentsGroup::Clear();
    std::error_code ec;
    std::filesystem::remove_all(data_, ec);
  }
  engine::Engine& engine() { return *engine_; }
  engine::Camera* camera() { return camera_; }

 private:
  std::filesystem::path data_;
  std::unique_ptr<engine::Engine> engine_;
  engine::Camera* camera_ = nullptr;
};

void BM_VisibilityTogglesAndShells(benchmark::State& state) {
  BenchEngine bench;
  engine::GameObject::Create("Kestrin")->AddComponent<RuntimeSpineGroupComponent>();
  for (int g = 0; g < 10; ++g) {
    engine::GameObject* parent = engine::GameObject::Create("Group" + std::to_string(g));
    for (int i = 0; i < 100; ++i) {
      engine::GameObject* child = engine::GameObject::Create("Sprite");
      child->SetParent(parent);
      child->transform()->SetPosition({static_cast<float>(i % 10), static_cast<float>(g % 5), 0});
      child->AddComponent<engine::SpriteRenderer>();
    }
    RendererGroup::AddRenderGroup(parent, true);
  }
  std::vector<SpineShell*> shells;
  for (int i = 0; i < 100; ++i) {
    engine::GameObject* object = engine::GameObject::Create("Shell");
    object->SetActive(false);
    object->AddComponent<engine::MeshRenderer>();
    auto* skeleton = object->AddComponent<engine::SkeletonAnimation>();
    skeleton->animations = {{"idle", 1, {{"step", 0.5f}}}};
    shells.push_back(object->AddComponent<SpineShell>());
    object->SetActive(true);
  }
  bench.engine().StepFrames(1);
  for (SpineShell* shell : shells) shell->Play("idle", true, nullptr);
  bool away = false;
  for (auto _ : state) {
    away = !away;
    bench.camera()->transform()->SetPosition({away ? 100.f : 0.f, 0, -10});
    bench.engine().Step(1.0 / 60);
  }
}
BENCHMARK(BM_VisibilityTogglesAndShells)->Unit(benchmark::kMicrosecond);

void BM_SceneCameraInertiaAndBounds(benchmark::State& state) {
  BenchEngine bench;
  engine::GameObject* touch = engine::GameObject::Create("Touch");
  touch->SetActive(false);
  touch->AddComponent<TouchComponent>()->m_Gestures2D =
      engine::GameObject::Create("Gestures")->AddComponent<Gestures2D>();
  touch->SetActive(true);
  engine::GameObject* cameraObject = bench.camera()->gameObject();
  cameraObject->SetActive(false);
  auto* actor = cameraObject->AddComponent<SceneCameraActor2D>();
  actor->m_SceneCamera = bench.camera();
  cameraObject->SetActive(true);
  bench.engine().StepFrames(1);
  for (auto _ : state) {
    // Keeps the camera drifting into the elastic band, so every step pulls back and clamps.
    if (actor->Velocity().x > -0.01f) actor->AddPanVelocity(-2, 1);
    bench.engine().Step(1.0 / 60);
  }
}
BENCHMARK(BM_SceneCameraInertiaAndBounds)->Unit(benchmark::kMicrosecond);

void BM_EmptyFrame(benchmark::State& state) {
  BenchEngine bench;
  bench.engine().StepFrames(1);
  for (auto _ : state) bench.engine().Step(1.0 / 60);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kestrin::runtime

BENCHMARK_MAIN();
