#pragma once
// The mini scene facade (MiniRoot.Scene): the scene cameras, switched on at entry and off
// at leave, posed and moved through the MiniSceneCameraActor added to a camera on demand,
// and the scene root, whose objects it clears. A camera's index in the list is its index
// everywhere; a destroyed camera keeps its place, reads as null and is skipped.

#include <functional>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/render_components.h"
#include "mini_runtime/core/mini_kestrin_component.h"

namespace kestrin::mini {

class MiniSceneCameraActor;

class MiniSceneComponent : public MiniKestrinComponent {
  KESTRIN_OBJECT(MiniSceneComponent, MiniKestrinComponent)

 public:
  using OverCallback = std::function<void()>;

  // Null: -1. Appends a camera not listed yet; the index of its first entry.
  int AddSceneCamera(engine::Camera* camera);
  // Null: false. Removes the first entry of the camera.
  bool RemoveSceneCamera(engine::Camera* camera);
  bool RemoveSceneCameraByIndex(int index);
  int GetSceneCameraIndex(engine::Camera* camera) const;
  // Null outside the list or for a destroyed camera.
  engine::Camera* GetSceneCamera(int index) const;
  // Index -1: every listed camera on or off; a valid index: that camera; otherwise nothing.
  void SetSceneCameraEnable(bool enabled, int index);

  // Outside the list (or a destroyed camera): nothing.
  void InitSceneCamera(int sceneCameraIndex, engine::Vec3 originalPosition, engine::Quat originalRotation,
                       float sizeOrField);
  // A target position of (0, 0, 0) keeps the original position, a target size of -1 the
  // original size.
  void InitSceneCameraWithAnimation(int sceneCameraIndex, engine::Vec3 originalPosition, engine::Quat originalRotation,
                                    float originalSizeOrField, engine::Vec3 targetPosition, engine::Quat targetRotation,
                                    float targetSizeOrField, float targetDuration, bool canInterruptByGestures,
                                    OverCallback overCallback);
  void PlaySceneCameraAnimationToTarget(int sceneCameraIndex, float duration, engine::Vec3 targetPosition,
                                        engine::Quat targetRotation, float targetSizeOrField,
                                        bool canInterruptByGestures, OverCallback overCallback);

  // The direct children of `root` (null: the scene root), in order: an object with a mini
  // Lua behaviour is asked to close itself through its class's "Close" (a class without
  // one: nothing), any other is destroyed; a child already gone is skipped. A given root
  // is destroyed after them. An error from a "Close" ends the walk and passes on.
  void DestroyAllSceneGOs(engine::GameObject* root);

  engine::GameObject* SceneRootGO() const { return m_SceneRootGO.Get(); }

  static void BindLua(engine::lua::State& lua);

  // Serialised.
  std::vector<engine::Ref<engine::Camera>> m_SceneCameras;
  engine::Ref<engine::GameObject> m_SceneRootGO;

 private:
  MiniSceneCameraActor* ActorAt(int index) const;
};

}  // namespace kestrin::mini
