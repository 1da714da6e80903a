#include "mini_runtime/media/mini_scene_component.h"

#include "engine/core/world.h"
#include "engine/lua/lua.h"
#include "engine/lua/math_stack.h"
#include "mini_runtime/lua/mini_lua_behaviour.h"
#include "mini_runtime/media/mini_scene_camera_actor.h"
#include "mini_runtime/ui/mini_ui_component.h"

namespace kestrin::mini {

const engine::TypeInfo& MiniSceneComponent::StaticType() {
  using S = MiniSceneComponent;
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<S>("Kestrin.MiniRuntime.MiniSceneComponent", [](engine::TypeBuilder<S>& t) {
        t.Field("m_SceneCameras", &S::m_SceneCameras).Field("m_SceneRootGO", &S::m_SceneRootGO);
      });
  return type;
}

int MiniSceneComponent::GetSceneCameraIndex(engine::Camera* camera) const {
  if (!camera) return -1;
  for (size_t i = 0; i < m_SceneCameras.size(); ++i)
    if (m_SceneCameras[i].Get() == camera) return static_cast<int>(i);
  return -1;
}

int MiniSceneComponent::AddSceneCamera(engine::Camera* camera) {
  if (!camera) return -1;
  int index = GetSceneCameraIndex(camera);
  if (index >= 0) return index;
  m_SceneCameras.emplace_back(camera);
  return static_cast<int>(m_SceneCameras.size()) - 1;
}

bool MiniSceneComponent::RemoveSceneCamera(engine::Camera* camera) {
  int index = GetSceneCameraIndex(camera);
  return index >= 0 && RemoveSceneCameraByIndex(index);
}

bool MiniSceneComponent::RemoveSceneCameraByIndex(int index) {
  if (index < 0 || static_cast<size_t>(index) >= m_SceneCameras.size()) return false;
  m_SceneCameras.erase(m_SceneCameras.begin() + index);
  return true;
}

engine::Camera* MiniSceneComponent::GetSceneCamera(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_SceneCameras.size()) return nullptr;
  return m_SceneCameras[static_cast<size_t>(index)].Get();
}

void MiniSceneComponent::SetSceneCameraEnable(bool enabled, int index) {
  SetCamerasEnabled(m_SceneCameras, enabled, index);
}

MiniSceneCameraActor* MiniSceneComponent::ActorAt(int index) const {
  engine::Camera* camera = GetSceneCamera(index);
  if (!camera) return nullptr;
  engine::GameObject* object = camera->gameObject();
  if (auto* actor = object->GetComponent<MiniSceneCameraActor>()) return actor;
  return object->AddComponent<MiniSceneCameraActor>();
}

void MiniSceneComponent::InitSceneCamera(int sceneCameraIndex, engine::Vec3 originalPosition,
                                         engine::Quat originalRotation, float sizeOrField) {
  if (MiniSceneCameraActor* actor = ActorAt(sceneCameraIndex))
    actor->Init(originalPosition, originalRotation, sizeOrField);
}

void MiniSceneComponent::InitSceneCameraWithAnimation(int sceneCameraIndex, engine::Vec3 originalPosition,
                                                      engine::Quat originalRotation, float originalSizeOrField,
                                                      engine::Vec3 targetPosition, engine::Quat targetRotation,
                                                      float targetSizeOrField, float targetDuration,
                                                      bool canInterruptByGestures, OverCallback overCallback) {
  MiniSceneCameraActor* actor = ActorAt(sceneCameraIndex);
  if (!actor) return;
  if (targetPosition == engine::Vec3{}) targetPosition = originalPosition;
  if (targetSizeOrField == -1) targetSizeOrField = originalSizeOrField;
  actor->InitWithAnimation(originalPosition, originalRotation, originalSizeOrField, targetPosition, targetRotation,
                           targetSizeOrField, targetDuration, canInterruptByGestures, std::move(overCallback));
}

void MiniSceneComponent::PlaySceneCameraAnimationToTarget(int sceneCameraIndex, float duration,
                                                          engine::Vec3 targetPosition, engine::Quat targetRotation,
                                                          float targetSizeOrField, bool canInterruptByGestures,
                                                          OverCallback overCallback) {
  if (MiniSceneCameraActor* actor = ActorAt(sceneCameraIndex))
    actor->PlayAnimationToTarget(duration, targetPosition, targetRotation, targetSizeOrField, canInterruptByGestures,
                                 std::move(overCallback));
}

void MiniSceneComponent::DestroyAllSceneGOs(engine::GameObject* root) {
  const bool given = root != nullptr;
  engine::Ref<engine::GameObject> parent = given ? root : m_SceneRootGO.Get();
  if (!parent) return;
  std::vector<engine::Ref<engine::GameObject>> children;
  for (size_t i = 0; i < parent->childCount(); ++i) children.emplace_back(parent->GetChild(i));
  for (const auto& ref : children) {
    engine::GameObject* child = ref.Get();
    if (!child) continue;
    if (auto* behaviour = child->GetComponent<MiniLuaBehaviour>()) {
      engine::lua::Table luaClass = behaviour->luaClass();
      if (!luaClass.IsValid()) luaClass = behaviour->luaClassView();
      if (!luaClass.IsValid()) continue;
      engine::lua::Value close = luaClass.Get(std::string("Close"));
      if (close.IsFunction()) engine::lua::Function(close).Call<void>(luaClass);
    } else {
      child->world().Destroy(child);
    }
  }
  if (given && parent) parent->world().Destroy(parent.Get());
}

void MiniSceneComponent::BindLua(engine::lua::State& lua) {
  using S = MiniSceneComponent;
  using V = engine::Vec3;
  using Q = engine::lua::Table;
  engine::lua::Class<S>(lua, "Kestrin.MiniRuntime.MiniSceneComponent")
      .Base<MiniKestrinComponent>()
      .Property(
          "SceneCameras", [](S& self) { return self.m_SceneCameras; },
          [](S& self, std::vector<engine::Ref<engine::Camera>> cameras) { self.m_SceneCameras = std::move(cameras); })
      .Property("SceneRootGO", &S::SceneRootGO)
      .Method("AddSceneCamera", &S::AddSceneCamera)
      .Params({"camera"})
      .Method("RemoveSceneCamera", &S::RemoveSceneCamera)
      .Params({"camera"})
      .Method("RemoveSceneCameraByIndex", &S::RemoveSceneCameraByIndex)
      .Params({"index"})
      .Method("GetSceneCameraIndex", [](S& self, engine::Camera* camera) { return self.GetSceneCameraIndex(camera); })
      .Params({"camera"})
      .Method("GetSceneCamera", [](S& self, int index) { return self.GetSceneCamera(index); })
      .Params({"index"})
      .Method("SetSceneCameraEnable", &S::SetSceneCameraEnable)
      .Params({"enabled", "index"})
      .Method("InitSceneCamera", [](S& self, int index, V position, Q rotation,
                                    float size) { self.InitSceneCamera(index, position, QuatFromLua(rotation), size); })
      .Params({"index", "position", "rotation", "size"})
      .Method("InitSceneCameraWithAnimation",
              [](S& self, int index, V position, Q rotation, float size, V targetPosition, Q targetRotation,
                 float targetSize, float duration, bool interrupt, OverCallback callback) {
                self.InitSceneCameraWithAnimation(index, position, QuatFromLua(rotation), size, targetPosition,
                                                  QuatFromLua(targetRotation), targetSize, duration, interrupt,
                                                  std::move(callback));
              })
      .Params({"index", "position", "rotation", "size", "targetPosition", "targetRotation", "targetSize",
               "duration:s", "interrupt", "callback"})
      .Method("PlaySceneCameraAnimationToTarget",
              [](S& self, int index, float duration, V position, Q rotation, float size, bool interrupt,
                 OverCallback callback) {
                self.PlaySceneCameraAnimationToTarget(index, duration, position, QuatFromLua(rotation), size, interrupt,
                                                      std::move(callback));
              })
      .Params({"index", "duration:s", "position", "rotation", "size", "interrupt", "callback"})
      .Method("DestroyAllSceneGOs", [](S& self, engine::GameObject* root) { self.DestroyAllSceneGOs(root); })
      .Params({"root"});
}

}  // namespace kestrin::mini
