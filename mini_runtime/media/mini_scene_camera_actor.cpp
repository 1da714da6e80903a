/*
 * Moves, turns and zooms a scene camera with tweens, and keeps billboard objects turned like a
 * camera. Every camera tween goes through StartTween, which replaces the running tween of the same
 * id, reads the start value when the tween captures it and then applies the progress.
 * PlayAnimationToTarget runs the three tweens side by side with a separate timer that reports the
 * end once. The Lua bindings take rotations as tables and convert them with QuatFromLua before
 * they call the same methods.
 */
#include "mini_runtime/media/mini_scene_camera_actor.h"

#include <cmath>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/lua/lua.h"
#include "engine/lua/math_stack.h"
#include "engine/tween/tween_runner.h"
#include "mini_runtime/core/mini_root.h"
#include "mini_runtime/media/mini_scene_component.h"

namespace kestrin::mini {
// Parts that are absent or not numbers take the identity's value, and an invalid table gives the
// whole identity (0,0,0,1). The result is not normalised here: a table with just z = 0.7 becomes
// (0,0,0.7,1).
engine::Quat QuatFromLua(const engine::lua::Table& rotation) {
  auto part = [&](const char* key, float otherwise) {
    return rotation.IsValid() ? static_cast<float>(rotation.Get(std::string(key)).AsNumber().value_or(otherwise))
                              : otherwise;
  };
  return {part("x", 0), part("y", 0), part("z", 0), part("w", 1)};
}

namespace {

engine::TweenRunner& Tweens() { return engine::Engine::Current().tweens(); }

// The turn from `from` to `to` the short way, in (−180, 180].
float ShortWay(float from, float to) {
  // std::fmod keeps the sign of its first argument, so delta lies between -360 and 360 and one
  // correction is enough. From 350 to 10 it is -340 and becomes 20; from 10 to 350 it is 340 and
  // becomes -20. A half turn comes out as +180 in both directions.
  float delta = std::fmod(to - from, 360.0f);
  if (delta > 180) delta -= 360;
  if (delta <= -180) delta += 360;
  return delta;
}

// A tween of `duration` with `id` that hands the progress 0..1 to `apply` after
// `capture` took the start; `overCallback` at its end.
void StartTween(const char* id, float duration, const engine::Object* target, std::function<void()> capture,
                std::function<void(float)> apply, MiniSceneCameraActor::OverCallback overCallback) {
  // Kills by id alone, with no target, so starting a tween replaces the one with this id whichever
  // actor started it.
  Tweens().Kill(engine::TweenId(id));
  auto& tween = Tweens().Add(std::make_unique<engine::Tweener>(duration, std::move(capture), std::move(apply)));
  tween.SetId(id).SetTarget(target);
  if (overCallback) tween.OnComplete(std::move(overCallback));
}

}  // namespace

const engine::TypeInfo& MiniSceneCameraActor::StaticType() {
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<MiniSceneCameraActor>("Kestrin.MiniRuntime.MiniSceneCameraActor");
  return type;
}

void MiniSceneCameraActor::Awake() { m_Camera = gameObject()->GetComponent<engine::Camera>(); }

void MiniSceneCameraActor::Init(engine::Vec3 originalPosition, engine::Quat originalRotation,
                                float originalSizeOrField) {
  engine::Transform* transform = gameObject()->transform();
  transform->SetPosition(originalPosition);
  transform->SetRotation(originalRotation);
  // The same number goes into both fields, so it takes effect in either projection. Without a
  // camera component the transform is still placed.
  if (engine::Camera* camera = m_Camera.Get()) {
    camera->orthographicSize = originalSizeOrField;
    camera->fieldOfView = originalSizeOrField;
  }
}

void MiniSceneCameraActor::InitWithAnimation(engine::Vec3 originalPosition, engine::Quat originalRotation,
                                             float originalSizeOrField, engine::Vec3 targetPosition,
                                             engine::Quat targetRotation, float targetSizeOrField, float targetDuration,
                                             bool canInterruptByGestures, OverCallback overCallback) {
  // Runs first so that the tweens capture the original placement as their start, not wherever the
  // camera was before.
  Init(originalPosition, originalRotation, originalSizeOrField);
  PlayAnimationToTarget(targetDuration, targetPosition, targetRotation, targetSizeOrField, canInterruptByGestures,
                        std::move(overCallback));
}

void MiniSceneCameraActor::PlayAnimationToTarget(float duration, engine::Vec3 targetPosition,
                                                 engine::Quat targetRotation, float targetSizeOrField,
                                                 bool canInterruptByGestures, OverCallback overCallback) {
  // The three parts get no callback of their own; otherwise the caller would be told three times.
  // The timer below lasts equally long and reports once.
  MoveTo(duration, targetPosition, canInterruptByGestures, nullptr);
  RotateTo(duration, targetRotation, nullptr);
  ScaleTo(duration, targetSizeOrField, canInterruptByGestures, nullptr);
  // Drops the timer of an earlier animation. A later MoveTo, RotateTo or ScaleTo replaces just its
  // own tween, so this timer still runs its full duration.
  Tweens().Kill(engine::TweenId(kAnimationId));
  engine::Sequence& timer = Tweens().NewSequence();
  timer.AppendInterval(duration);
  timer.SetId(kAnimationId).SetTarget(this);
  if (overCallback) timer.OnComplete(std::move(overCallback));
}

void MiniSceneCameraActor::MoveTo(float duration, engine::Vec3 targetPosition, bool canInterruptByGestures,
                                  OverCallback overCallback) {
  // Recorded on the actor only; the tween below does not consult it.
  m_MoveInterruptByGestures = canInterruptByGestures;
  engine::Transform* transform = gameObject()->transform();
  // Shared between the two lambdas: the first writes the start position and the second reads it at
  // each step, after this function has returned.
  auto from = std::make_shared<engine::Vec3>();
  StartTween(
      kMoveId, duration, this, [transform, from] { *from = transform->position(); },
      [transform, from, targetPosition](float t) { transform->SetPosition(*from + (targetPosition - *from) * t); },
      std::move(overCallback));
}

void MiniSceneCameraActor::RotateTo(float duration, engine::Quat targetRotation, OverCallback overCallback) {
  engine::Transform* transform = gameObject()->transform();
  auto from = std::make_shared<engine::Vec3>();
  auto turn = std::make_shared<engine::Vec3>();
  // The turn is blended per Euler axis, not between quaternions. Each axis goes the short way:
  // from 350 to 10 the turn is 20, so halfway the angle is 360, and the end is 370, the same
  // direction as 10.
  engine::Vec3 to = targetRotation.EulerAngles();
  StartTween(
      kRotateId, duration, this,
      [transform, from, turn, to] {
        *from = transform->rotation().EulerAngles();
        *turn = {ShortWay(from->x, to.x), ShortWay(from->y, to.y), ShortWay(from->z, to.z)};
      },
      [transform, from, turn](float t) { transform->SetRotation(engine::Quat::Euler(*from + *turn * t)); },
      std::move(overCallback));
}

void MiniSceneCameraActor::ScaleTo(float duration, float targetOrthographicSizeOrField, bool canInterruptByGestures,
                                   OverCallback overCallback) {
  m_ScaleInterruptByGestures = canInterruptByGestures;
  engine::Ref<engine::Camera> camera = m_Camera;
  // The projection is read once, so start and steps use the same field even if the camera switches
  // projection during the tween.
  bool orthographic = camera && camera->orthographic;
  auto from = std::make_shared<float>(0);
  StartTween(
      kScaleId, duration, this,
      [camera, from, orthographic] {
        if (camera) *from = orthographic ? camera->orthographicSize : camera->fieldOfView;
      },
      [camera, from, orthographic, targetOrthographicSizeOrField](float t) {
        // The reference is tested at every step, so a camera that is missing or goes away leaves
        // the tween running without effect, and its callback is still attached.
        if (!camera) return;
        float value = *from + (targetOrthographicSizeOrField - *from) * t;
        (orthographic ? camera->orthographicSize : camera->fieldOfView) = value;
      },
      std::move(overCallback));
}

void MiniSceneCameraActor::BindLua(engine::lua::State& lua) {
  using A = MiniSceneCameraActor;
  using V = engine::Vec3;
  using Q = engine::lua::Table;
  // The lambdas exist chiefly to turn the rotation tables into quaternions. The Params names keep
  // the argument order, which differs between methods: InitWithAnimation takes the duration after
  // the targets, PlayAnimationToTarget takes it first.
  engine::lua::Class<A>(lua, "Kestrin.MiniRuntime.MiniSceneCameraActor")
      .Base<engine::Behaviour>()
      .Property("Camera", &A::Camera)
      .Method("Init",
              [](A& self, V position, Q rotation, float size) { self.Init(position, QuatFromLua(rotation), size); })
      .Params({"position", "rotation", "size"})
      .Method("InitWithAnimation",
              [](A& self, V position, Q rotation, float size, V targetPosition, Q targetRotation, float targetSize,
                 float duration, bool interrupt, OverCallback callback) {
                self.InitWithAnimation(position, QuatFromLua(rotation), size, targetPosition,
                                       QuatFromLua(targetRotation), targetSize, duration, interrupt,
                                       std::move(callback));
              })
      .Params({"position", "rotation", "size", "targetPosition", "targetRotation", "targetSize", "duration:s",
               "interrupt", "callback"})
      .Method("PlayAnimationToTarget",
              [](A& self, float duration, V position, Q rotation, float size, bool interrupt, OverCallback callback) {
                self.PlayAnimationToTarget(duration, position, QuatFromLua(rotation), size, interrupt,
                                           std::move(callback));
              })
      .Params({"duration:s", "position", "rotation", "size", "interrupt", "callback"})
      .Method("MoveTo", [](A& self, float duration, V position, bool interrupt,
                           OverCallback callback) { self.MoveTo(duration, position, interrupt, std::move(callback)); })
      .Params({"duration:s", "position", "interrupt", "callback"})
      .Method("RotateTo",
              [](A& self, float duration, Q rotation, OverCallback callback) {
                self.RotateTo(duration, QuatFromLua(rotation), std::move(callback));
              })
      .Params({"duration:s", "rotation", "callback"})
      .Method("ScaleTo", [](A& self, float duration, float size, bool interrupt,
                            OverCallback callback) { self.ScaleTo(duration, size, interrupt, std::move(callback)); })
      .Params({"duration:s", "size", "interrupt", "callback"});
}

// ---- billboard --------------------------------------------------------------------

const engine::TypeInfo& MiniFocusObjToCamera::StaticType() {
  using F = MiniFocusObjToCamera;
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<F>("Kestrin.MiniRuntime.MiniFocusObjToCamera",
                                [](engine::TypeBuilder<F>& t) { t.Field("FaceCamera", &F::FaceCamera); });
  return type;
}

void MiniFocusObjToCamera::Start() {
  // A camera set in the scene or by a script wins over the lookup. The lookup happens just once:
  // if there is no scene component at this moment, FaceCamera stays empty until something assigns
  // it.
  if (FaceCamera) return;
  if (MiniSceneComponent* scene = MiniRoot::Scene()) FaceCamera = scene->GetSceneCamera(0);
}

// Takes over rotation only, never position, and without a camera the object keeps the rotation it
// has. FaceCamera is read anew each time, so a script may swap it at run time.
void MiniFocusObjToCamera::Update() {
  // Looking along the camera's forward with the camera's up is taking its rotation.
  if (engine::Camera* camera = FaceCamera.Get())
    gameObject()->transform()->SetRotation(camera->transform()->rotation());
}

void MiniFocusObjToCamera::BindLua(engine::lua::State& lua) {
  engine::lua::Class<MiniFocusObjToCamera>(lua, "Kestrin.MiniRuntime.MiniFocusObjToCamera")
      .Base<engine::Behaviour>()
      .Field("FaceCamera", &MiniFocusObjToCamera::FaceCamera);
}

}  // namespace kestrin::mini
