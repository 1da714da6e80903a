#pragma once
// Poses a mini scene camera and moves, turns and zooms it with tweens. The tween ids are
// the same for every camera, as the scripts expect: a move started on one camera ends a
// running move on any other (its callback is lost); likewise turns, zooms and the
// whole-animation timer. Turns go the short way round for each Euler angle.

#include <functional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/lua/fwd.h"
#include "engine/lua/value.h"
#include "engine/render/render_components.h"

namespace kestrin::mini {

// A rotation from the scripts: a table with x, y, z, w (the engine's quaternion has no Lua
// conversion of its own); a missing table or part reads as the identity's.
engine::Quat QuatFromLua(const engine::lua::Table& rotation);

class MiniSceneCameraActor : public engine::Behaviour {
  KESTRIN_OBJECT(MiniSceneCameraActor, engine::Behaviour)

 public:
  using OverCallback = std::function<void()>;

  static constexpr const char* kAnimationId = "__Mini_DOTween__CameraAnimation__";
  static constexpr const char* kMoveId = "__Mini_DOTween__CameraMoveAnimation__";
  static constexpr const char* kRotateId = "__Mini_DOTween__CameraRotateAnimation__";
  static constexpr const char* kScaleId = "__Mini_DOTween__CameraScaleAnimation__";

  engine::Camera* Camera() const { return m_Camera.Get(); }

  // World position and rotation; both the orthographic size and the field of view.
  void Init(engine::Vec3 originalPosition, engine::Quat originalRotation, float originalSizeOrField);
  void InitWithAnimation(engine::Vec3 originalPosition, engine::Quat originalRotation, float originalSizeOrField,
                         engine::Vec3 targetPosition, engine::Quat targetRotation, float targetSizeOrField,
                         float targetDuration, bool canInterruptByGestures, OverCallback overCallback);
  // Move, turn and zoom over `duration`, then `overCallback` once.
  void PlayAnimationToTarget(float duration, engine::Vec3 targetPosition, engine::Quat targetRotation,
                             float targetSizeOrField, bool canInterruptByGestures, OverCallback overCallback);
  void MoveTo(float duration, engine::Vec3 targetPosition, bool canInterruptByGestures, OverCallback overCallback);
  void RotateTo(float duration, engine::Quat targetRotation, OverCallback overCallback);
  // The orthographic size of a camera orthographic now, else its field of view.
  void ScaleTo(float duration, float targetOrthographicSizeOrField, bool canInterruptByGestures,
               OverCallback overCallback);

  bool MoveInterruptByGestures() const { return m_MoveInterruptByGestures; }
  bool ScaleInterruptByGestures() const { return m_ScaleInterruptByGestures; }

  static void BindLua(engine::lua::State& lua);

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::Camera> m_Camera;
  bool m_MoveInterruptByGestures = false;
  bool m_ScaleInterruptByGestures = false;
};

// Keeps its object facing the way a camera looks (a billboard): its own FaceCamera, or
// else scene camera 0 of MiniRoot.Scene taken when it starts (none while the list is
// empty).
class MiniFocusObjToCamera : public engine::Behaviour {
  KESTRIN_OBJECT(MiniFocusObjToCamera, engine::Behaviour)

 public:
  engine::Ref<engine::Camera> FaceCamera;

  static void BindLua(engine::lua::State& lua);

 protected:
  void Start() override;
  // Every step: the engine has no separate physics step.
  void Update() override;
};

}  // namespace kestrin::mini
