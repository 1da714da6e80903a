#pragma once
// The 2D scene camera's mover: a drag pans with inertia, dragging a target near a screen
// edge pushes the camera, a pinch zooms within elastic limits, the camera stays inside its
// camera space with an elastic band along the bounds, and scripts fly it to targets.
// Velocities are world units per frame and easing counts frames.

#include <functional>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/lua/fwd.h"
#include "engine/render/render_components.h"
#include "runtime/presentation/touch/gestures_2d.h"

namespace kestrin::runtime {

class SceneCameraActor2D final : public engine::Behaviour {
  KESTRIN_OBJECT(SceneCameraActor2D, engine::Behaviour)

 public:
  using Callback = std::function<void()>;
  static constexpr const char* kFlyToId = "SceneCameraActor2D.FlyTo";
  static constexpr const char* kMoveId = "SceneCameraActor2D.Move";
  static constexpr const char* kSizeId = "SceneCameraActor2D.Size";

  engine::Ref<engine::Camera> m_SceneCamera;
  // While set, pan, edge push, pinch zoom and fly-to are refused.
  bool CameraLock = false;

  float kineticAttenuationInDragging = 0.3f;
  float kineticAttenuationInDragged = 0.15f;
  float addKineticRatio = 0.5f;
  float pushWindowValue = 0.2f;
  float pinchRatio = 150;
  float pinchMinScale = 1;
  float pinchMaxScale = 13;
  float spaceEdgeScaleElasticValue = 1;
  engine::Vec2 spaceCenterPosition{};
  float spaceHorizontalLength = 30;
  float spaceVerticalLength = 30;
  bool cameraEdgeSizeRepair = false;
  float spaceEdgeMoveElasticLength = 10;
  float windowBoundaryTop = 0.03f;
  float windowBoundaryBottom = 0.03f;
  float windowBoundaryLeft = 0.03f;
  float windowBoundaryRight = 0.03f;

  engine::Camera* SceneCamera() const { return m_SceneCamera.Get(); }
  // Places the camera at once (position and size); a running fly-to goes on. Leftover
  // velocity and a pending size rebound are dropped.
  void Initialize(engine::Vec3 position, float orthographicSize);
  // The same, then a fly-to; `lockTouch` true locks touch input while it runs.
  void Initialize(engine::Vec3 position, float orthographicSize, engine::Vec3 targetPosition,
                  float targetOrthographicSize, float duration, bool lockTouch, Callback overCallback);
  // Tweens position and size over `duration` seconds; a size below 0.001 keeps the current
  // one. A locked camera calls the callback at once; a fly-to that displaces another calls
  // the other's callback (and unlocks its lock); one killed by a touch never calls its own.
  void PlayAnimationToTarget(float duration, engine::Vec3 targetPosition, float targetOrthographicSize,
                             bool cantInterruptByGestures, Callback overCallback);
  // Brings a UI bubble sticking out of `screenRect` (screen pixels) back into view.
  void PlayBubbleMoveToScreenBorderAnimation(engine::RectTransform* bubbleRect, engine::Rect screenRect);

  float GetSpaceLeft() const;
  float GetSpaceRight() const;
  float GetSpaceTop() const;
  float GetSpaceBottom() const;
  engine::Vec2 Velocity() const { return velocity_; }
  float SizeReboundTarget() const { return sizeReboundTarget_; }
  bool DragActive() const { return dragActive_; }
  // Adds a drag movement to the velocity, damped inside the elastic band.
  void AddPanVelocity(float dx, float dy);

  static void BindLua(engine::lua::State& lua);

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  engine::Vec3 ClampToSpace(engine::Vec3 p) const;
  void StopCameraTweens();
  void PanByDrag(const engine::Gesture& g);
  void PushAtScreenEdge(const engine::Gesture& g);
  void BounceFromEdge();
  void PinchZoom(const engine::Gesture& g);
  void TweenCameraMove(float duration, engine::Vec3 target);
  void TweenCameraSize(float duration, float target);
  void FinishFlyTo();
  void OnDragEnded();
  engine::Vec3 CameraPosition() const;
  void SetCameraPosition(engine::Vec3 p);

  engine::Ref<Gestures2D> gestures_;
  int subscriptions_[8] = {};
  float screenAspect_ = 1;
  bool touchLockedByAnimation_ = false;
  Callback animationCallback_;
  bool dragActive_ = false;
  bool pinchActive_ = false;
  engine::Vec2 velocity_{};
  float sizeReboundTarget_ = -1;
  engine::Ref<engine::GameObject> lastPushUIElement_;
  bool lastPushUIBlocked_ = false;
};

}  // namespace kestrin::runtime
