#pragma once
// The scene component (Root.Scene): the scripts' entry to the scene camera and its mover,
// the overlay UI camera, the root of the scene's objects and the scene bookkeeping lists.

#include <functional>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/render/render_components.h"
#include "runtime/core/components/kestrin_component.h"
#include "runtime/presentation/scene/scene_camera_actor_2d.h"
#include "runtime/presentation/scene/scene_manager.h"

namespace kestrin::runtime {

class TouchComponent;

class SceneComponent : public KestrinComponent {
  KESTRIN_OBJECT(SceneComponent, KestrinComponent)

 public:
  engine::Ref<engine::Camera> m_SceneCamera;
  engine::Ref<engine::Camera> m_OverlayUISceneCamera;
  engine::Ref<runtime::SceneCameraActor2D> m_SceneCameraActor2D;
  engine::Ref<engine::GameObject> m_SceneRootGO;

  engine::Camera* SceneCamera() const { return m_SceneCamera.Get(); }
  engine::Camera* OverlayUISceneCamera() const { return m_OverlayUISceneCamera.Get(); }
  runtime::SceneCameraActor2D* SceneCameraActor2D() const { return m_SceneCameraActor2D.Get(); }
  engine::GameObject* SceneRootGO() const { return m_SceneRootGO.Get(); }
  // Null when TouchComponent was missing at creation.
  runtime::SceneManager* SceneManager() const { return sceneManager_.get(); }
  runtime::TouchComponent* TouchComponent() const;

  // Destroys every child of the scene root (at the end of the frame).
  void DestroyAllSceneGOs();
  void InitializeSceneCamera2D(engine::Vec3 position, float orthographicSize);
  void InitializeSceneCamera2D(engine::Vec3 position, float orthographicSize, engine::Vec3 targetPosition,
                               float targetOrthographicSize, float duration, bool lockTouch,
                               SceneCameraActor2D::Callback overCallback);
  void PlaySceneCamera2DAnimationToTarget(float duration, engine::Vec3 targetPosition, float targetOrthographicSize,
                                          bool cantInterruptByGestures, SceneCameraActor2D::Callback overCallback);
  void PlayBubbleMoveToScreenBorderAnimation(engine::RectTransform* bubbleRect, engine::Rect screenRect);

  static void BindLua(engine::lua::State& lua);

 protected:
  void OnCreate() override;

 private:
  std::unique_ptr<runtime::SceneManager> sceneManager_;
  engine::Ref<runtime::TouchComponent> touchComponent_;
};

}  // namespace kestrin::runtime
