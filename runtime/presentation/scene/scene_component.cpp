/*
 * Gathers the scene's cameras, camera mover and root object in one component and offers them to
 * native code and Lua. Camera calls are passed on to the mover, which keeps the animation state.
 * Creation looks up the touch component first and builds the scene manager only when that is
 * found, so the list properties bound for Lua allow for a missing manager. Binding registers the
 * mover's class too.
 */
#include "runtime/presentation/scene/scene_component.h"

#include "engine/core/world.h"
#include "engine/lua/lua.h"
#include "engine/lua/math_stack.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/log/log.h"
#include "runtime/presentation/touch/touch_component.h"

namespace kestrin::runtime {

namespace {
constexpr auto kSceneFields = [](auto& fields) {
  fields.Field("m_SceneCamera", &SceneComponent::m_SceneCamera)
      .Field("m_OverlayUISceneCamera", &SceneComponent::m_OverlayUISceneCamera)
      .Field("m_SceneCameraActor2D", &SceneComponent::m_SceneCameraActor2D)
      .Field("m_SceneRootGO", &SceneComponent::m_SceneRootGO);
};
}  // namespace

const engine::TypeInfo& SceneComponent::StaticType() {
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<SceneComponent>("Kestrin.Runtime.SceneComponent", kSceneFields);
  return type;
}

void SceneComponent::OnCreate() {
  // The `runtime::` prefix is needed because the TouchComponent method hides the type of the same
  // name inside this class.
  touchComponent_ = KestrinComponentsGroup::Find<runtime::TouchComponent>();
  if (!touchComponent_) {
    Log::Fatal("TouchComponent 无效。");
    return;
  }
  sceneManager_ = std::make_unique<runtime::SceneManager>();
}

runtime::TouchComponent* SceneComponent::TouchComponent() const { return touchComponent_.Get(); }

void SceneComponent::DestroyAllSceneGOs() {
  engine::GameObject* root = m_SceneRootGO.Get();
  if (!root) return;
  for (size_t i = 0; i < root->childCount(); ++i) root->world().Destroy(root->GetChild(i));
}

void SceneComponent::InitializeSceneCamera2D(engine::Vec3 position, float orthographicSize) {
  if (auto* actor = m_SceneCameraActor2D.Get()) actor->Initialize(position, orthographicSize);
}

void SceneComponent::InitializeSceneCamera2D(engine::Vec3 position, float orthographicSize, engine::Vec3 targetPosition,
                                             float targetOrthographicSize, float duration, bool lockTouch,
                                             SceneCameraActor2D::Callback overCallback) {
  // targetOrthographicSize and duration are neighbouring floats here, so swapping them still
  // compiles. The fly-to method below takes the duration first instead.
  if (auto* actor = m_SceneCameraActor2D.Get())
    actor->Initialize(position, orthographicSize, targetPosition, targetOrthographicSize, duration, lockTouch,
                      std::move(overCallback));
}

void SceneComponent::PlaySceneCamera2DAnimationToTarget(float duration, engine::Vec3 targetPosition,
                                                        float targetOrthographicSize, bool cantInterruptByGestures,
                                                        SceneCameraActor2D::Callback overCallback) {
  // Without a mover nothing happens and overCallback is dropped uncalled. A locked mover differs:
  // it calls it at once. Code that waits for the callback has to make sure a mover is set.
  if (auto* actor = m_SceneCameraActor2D.Get())
    actor->PlayAnimationToTarget(duration, targetPosition, targetOrthographicSize, cantInterruptByGestures,
                                 std::move(overCallback));
}

void SceneComponent::PlayBubbleMoveToScreenBorderAnimation(engine::RectTransform* bubbleRect, engine::Rect screenRect) {
  // A null bubbleRect may be passed on, as the mover tests it before use.
  if (auto* actor = m_SceneCameraActor2D.Get()) actor->PlayBubbleMoveToScreenBorderAnimation(bubbleRect, screenRect);
}

namespace {
using Scene = SceneComponent;
using List = SceneManager::List;

// An invalid handle gives an empty Callback, so the mover skips the call instead of calling
// through it.
SceneCameraActor2D::Callback FromLua(const engine::lua::Function& f) {
  if (!f.IsValid()) return nullptr;
  return [f] { f.Call(); };
}

// The lists reach the scripts as copies; a script hands a whole list back to change one.
void BindList(engine::lua::Class<Scene>& cls, const char* name, List SceneManager::*member) {
  // With no manager a read gives a new empty list and a write is dropped, so scripts may use these
  // properties even when OnCreate stopped early.
  cls.Property(
      name, [member](Scene& self) { return self.SceneManager() ? self.SceneManager()->*member : List{}; },
      [member](Scene& self, List value) {
        if (self.SceneManager()) self.SceneManager()->*member = std::move(value);
      });
}
}  // namespace

void SceneComponent::BindLua(engine::lua::State& lua) {
  // A name before `::` is looked up among types and namespaces only, so the SceneCameraActor2D
  // method does not hide the class here and no prefix is needed.
  SceneCameraActor2D::BindLua(lua);
  // InitializeSceneCamera2D is registered twice under one name, with two and with seven arguments.
  // The lambdas choose the C++ overload, which a bare member pointer could not do without a cast.
  engine::lua::Class<Scene> cls(lua, "Kestrin.Runtime.SceneComponent");
  cls.Base<KestrinComponent>()
      .Property("SceneCamera", &Scene::SceneCamera)
      .Property("OverlayUISceneCamera", &Scene::OverlayUISceneCamera)
      .Property("SceneCameraActor2D", &Scene::SceneCameraActor2D)
      .Property("SceneRootGO", &Scene::SceneRootGO)
      .Property("TouchComponent", &Scene::TouchComponent)
      .Method("DestroyAllSceneGOs", &Scene::DestroyAllSceneGOs)
      .Method("InitializeSceneCamera2D",
              [](Scene& self, engine::Vec3 p, float s) { self.InitializeSceneCamera2D(p, s); })
      .Params({"originalSceneCameraPosition", "originalOrthographicSize"})
      .Method("InitializeSceneCamera2D",
              [](Scene& self, engine::Vec3 p, float s, engine::Vec3 tp, float ts, float d, bool lock,
                 engine::lua::Function f) { self.InitializeSceneCamera2D(p, s, tp, ts, d, lock, FromLua(f)); })
      .Params({"originalSceneCameraPosition", "originalOrthographicSize", "targetSceneCameraPosition",
               "targetOrthographicSize", "targetDuration", "canInterruptByGestures", "overCallback"})
      .Method("PlaySceneCamera2DAnimationToTarget",
              [](Scene& self, float d, engine::Vec3 p, float s, bool lock, engine::lua::Function f) {
                // The Lua function is wrapped before it is passed on, so the mover deals only with
                // a plain Callback.
                self.PlaySceneCamera2DAnimationToTarget(d, p, s, lock, FromLua(f));
              })
      .Params({"duration", "targetPosition", "targetOrthographicSize", "cantInterruptByGestures", "overCallback"})
      .Method("PlayBubbleMoveToScreenBorderAnimation", &Scene::PlayBubbleMoveToScreenBorderAnimation)
      .Params({"bubbleRect", "screenRect"});
  // Writing one of these lists changes the stored names and nothing else; the setter itself starts
  // no load or unload.
  BindList(cls, "PreLoadSceneAssetNames", &SceneManager::PreLoadSceneAssetNames);
  BindList(cls, "LoadingSceneAssetNames", &SceneManager::LoadingSceneAssetNames);
  BindList(cls, "LoadedSceneAssetNames", &SceneManager::LoadedSceneAssetNames);
  BindList(cls, "UnloadingSceneAssetNames", &SceneManager::UnloadingSceneAssetNames);
}

}  // namespace kestrin::runtime
