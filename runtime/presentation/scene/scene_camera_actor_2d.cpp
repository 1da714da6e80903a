/*
 * Turns gesture callbacks and script calls into position and size changes of one orthographic
 * camera. Drag handlers only add to a shared velocity, which LateUpdate decays, applies and
 * clamps, so pans, edge pushes and the bounce after a drag take one path. Pinches write the size
 * directly and may leave a rebound target for LateUpdate to ease toward. A fly-to runs as three
 * tween sequences with fixed ids, for position, size and completion, and a new touch kills all
 * three. Starting a tween first clears the velocity or rebound target that would compete with it.
 */
#include "runtime/presentation/scene/scene_camera_actor_2d.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/lua/lua.h"
#include "engine/lua/math_stack.h"
#include "engine/tween/tween.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/log/log.h"
#include "runtime/presentation/touch/touch_component.h"
#include "runtime/presentation/touch/touch_target.h"

namespace kestrin::runtime {

using engine::Vec2;
using engine::Vec3;

namespace {
// These strings name the fields in the type info. BindLua registers its own names, so a new tuning
// value needs an entry in both places to reach both.
constexpr auto kActorFields = [](auto& fields) {
  fields.Field("m_SceneCamera", &SceneCameraActor2D::m_SceneCamera)
      .Field("CameraLock", &SceneCameraActor2D::CameraLock)
      .Field("kineticAttenuationInDragging", &SceneCameraActor2D::kineticAttenuationInDragging)
      .Field("kineticAttenuationInDragged", &SceneCameraActor2D::kineticAttenuationInDragged)
      .Field("addKineticRatio", &SceneCameraActor2D::addKineticRatio)
      .Field("pushWindowValue", &SceneCameraActor2D::pushWindowValue)
      .Field("pinchRatio", &SceneCameraActor2D::pinchRatio)
      .Field("pinchMinScale", &SceneCameraActor2D::pinchMinScale)
      .Field("pinchMaxScale", &SceneCameraActor2D::pinchMaxScale)
      .Field("spaceEdgeScaleElasticValue", &SceneCameraActor2D::spaceEdgeScaleElasticValue)
      .Field("spaceCenterPosition", &SceneCameraActor2D::spaceCenterPosition)
      .Field("spaceHorizontalLength", &SceneCameraActor2D::spaceHorizontalLength)
      .Field("spaceVerticalLength", &SceneCameraActor2D::spaceVerticalLength)
      .Field("cameraEdgeSizeRepair", &SceneCameraActor2D::cameraEdgeSizeRepair)
      .Field("spaceEdgeMoveElasticLength", &SceneCameraActor2D::spaceEdgeMoveElasticLength)
      .Field("windowBoundaryTop", &SceneCameraActor2D::windowBoundaryTop)
      .Field("windowBoundaryBottom", &SceneCameraActor2D::windowBoundaryBottom)
      .Field("windowBoundaryLeft", &SceneCameraActor2D::windowBoundaryLeft)
      .Field("windowBoundaryRight", &SceneCameraActor2D::windowBoundaryRight);
};

engine::TweenRunner& Tweens() { return engine::Engine::Current().tweens(); }
}  // namespace

const engine::TypeInfo& SceneCameraActor2D::StaticType() {
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<SceneCameraActor2D>("Kestrin.Runtime.SceneCameraActor2D", kActorFields);
  return type;
}

void SceneCameraActor2D::Awake() {
  auto* touch = KestrinComponentsGroup::Find<TouchComponent>();
  // Without a touch component gestures_ stays empty and the aspect stays 1; OnDestroy then has
  // nothing to remove.
  if (!touch) {
    Log::Fatal("Touch component 无效。");
    return;
  }
  gestures_ = touch->m_Gestures2D;
  if (engine::Camera* camera = m_SceneCamera.Get(); camera && !camera->orthographic) {
    Log::Warning("相机设置无效,本游戏需要正交相机,请检查");
    camera->orthographic = true;
  }
  // The lambdas hold a plain `this`, so OnDestroy has to remove them. Each slot of subscriptions_
  // belongs to one callback list, and the pairing there must match the one here.
  if (Gestures2D* g = gestures_.Get()) {
    // Stops tweens only; velocity left from an earlier pan keeps running down in LateUpdate.
    subscriptions_[0] = g->AnyTouchBeginCustomCallback.Add([this](engine::Gesture&, Vec3) { StopCameraTweens(); });
    subscriptions_[1] =
        g->SelectedObjDragBeginCustomCallback.Add([this](engine::Gesture&, Vec3, TouchTarget*) { dragActive_ = true; });
    subscriptions_[2] = g->SelectedObjDragCustomCallback.Add([this](engine::Gesture& gesture, Vec3, TouchTarget* t) {
      // With a target under the drag the camera moves only near a screen edge; without one the
      // drag itself pans.
      if (t)
        PushAtScreenEdge(gesture);
      else
        PanByDrag(gesture);
    });
    subscriptions_[3] =
        g->SelectedObjDragEndCustomCallback.Add([this](engine::Gesture&, Vec3, TouchTarget*) { OnDragEnded(); });
    subscriptions_[4] = g->PinchBeginCustomCallback.Add([this](engine::Gesture&) { pinchActive_ = true; });
    subscriptions_[5] = g->PinchCustomCallback.Add([this](engine::Gesture& gesture) { PinchZoom(gesture); });
    subscriptions_[6] = g->PinchEndCustomCallback.Add([this](engine::Gesture&) { pinchActive_ = false; });
    // A cancelled drag ends like a released one, so the camera still bounces back.
    subscriptions_[7] = g->InterruptDragCustomCallback.Add([this] {
      // An interrupt with no drag under way is ignored, since the bounce would overwrite the
      // velocity of a camera near its bounds.
      if (dragActive_) OnDragEnded();
    });
  }
  const engine::Application& app = engine::Engine::Current().application();
  // Both sides are cast before dividing: 1920 by 1080 gives about 1.78, where integer division
  // would give 1.
  screenAspect_ = static_cast<float>(app.screenWidth()) / static_cast<float>(app.screenHeight());
}

void SceneCameraActor2D::OnDestroy() {
  Gestures2D* g = gestures_.Get();
  if (!g) return;
  g->AnyTouchBeginCustomCallback.Remove(subscriptions_[0]);
  g->SelectedObjDragBeginCustomCallback.Remove(subscriptions_[1]);
  g->SelectedObjDragCustomCallback.Remove(subscriptions_[2]);
  g->SelectedObjDragEndCustomCallback.Remove(subscriptions_[3]);
  g->PinchBeginCustomCallback.Remove(subscriptions_[4]);
  g->PinchCustomCallback.Remove(subscriptions_[5]);
  g->PinchEndCustomCallback.Remove(subscriptions_[6]);
  g->InterruptDragCustomCallback.Remove(subscriptions_[7]);
}

Vec3 SceneCameraActor2D::CameraPosition() const {
  const engine::Camera* camera = m_SceneCamera.Get();
  return camera ? camera->transform()->position() : Vec3{};
}

void SceneCameraActor2D::SetCameraPosition(Vec3 p) {
  if (engine::Camera* camera = m_SceneCamera.Get()) camera->transform()->SetPosition(p);
}

namespace {
float Size(const engine::Ref<engine::Camera>& camera) { return camera ? camera->orthographicSize : 0; }
}  // namespace

// The repair moves the bound inward by the half-width gained since the smallest zoom, so the
// outermost visible edge stays put. With centre 0, length 30, smallest size 1, aspect 2 and size
// 5, left is -15 + 4 * 2 = -7; the view then reaches -7 - 10 = -17, the same as -15 - 2 at size 1.
float SceneCameraActor2D::GetSpaceLeft() const {
  float left = spaceCenterPosition.x - spaceHorizontalLength * 0.5f;
  return cameraEdgeSizeRepair ? left + (Size(m_SceneCamera) - pinchMinScale) * screenAspect_ : left;
}

float SceneCameraActor2D::GetSpaceRight() const {
  float right = spaceCenterPosition.x + spaceHorizontalLength * 0.5f;
  return cameraEdgeSizeRepair ? right - (Size(m_SceneCamera) - pinchMinScale) * screenAspect_ : right;
}

// The vertical bounds leave out the aspect, because the orthographic size is already a
// half-height: 15 - (5 - 1) = 11 in the same example.
float SceneCameraActor2D::GetSpaceTop() const {
  float top = spaceCenterPosition.y + spaceVerticalLength * 0.5f;
  return cameraEdgeSizeRepair ? top - (Size(m_SceneCamera) - pinchMinScale) : top;
}

float SceneCameraActor2D::GetSpaceBottom() const {
  float bottom = spaceCenterPosition.y - spaceVerticalLength * 0.5f;
  return cameraEdgeSizeRepair ? bottom + (Size(m_SceneCamera) - pinchMinScale) : bottom;
}

Vec3 SceneCameraActor2D::ClampToSpace(Vec3 p) const {
  // Bounds repaired past each other leave the axis no room: it sits at the space centre.
  float left = GetSpaceLeft(), right = GetSpaceRight(), top = GetSpaceTop(), bottom = GetSpaceBottom();
  // std::clamp is undefined when its low bound exceeds the high one, which the repair can cause:
  // at size 13 and aspect 2 a space 30 wide gives left 9 and right -9. z passes through unchanged.
  p.x = left > right ? spaceCenterPosition.x : std::clamp(p.x, left, right);
  p.y = bottom > top ? spaceCenterPosition.y : std::clamp(p.y, bottom, top);
  return p;
}

void SceneCameraActor2D::LateUpdate() {
  float e = spaceEdgeMoveElasticLength;
  // Movement and clamping both sit behind this threshold, so a resting camera is not touched, and
  // a fly-to may leave it outside the space until something adds velocity.
  if (std::hypot(velocity_.x, velocity_.y) > 1e-5f) {
    // Limiting the factor to 0..1 means decay can stop the camera but not reverse it or speed it
    // up. A velocity of 0.1 becomes 0.07 during a drag at 0.3, or 0.085 afterwards at 0.15, before
    // it is applied.
    float t = std::clamp(dragActive_ ? kineticAttenuationInDragging : kineticAttenuationInDragged, 0.f, 1.f);
    velocity_ = velocity_ * (1 - t);
    Vec3 p = CameraPosition();
    // Velocity follows the finger, so the camera goes the opposite way and the scene appears to
    // move with the finger.
    p.x -= velocity_.x;
    p.y -= velocity_.y;
    // After release, each moving frame closes a tenth of the distance to the band's inner edge:
    // with left -15 and a band of 10, x = -15 goes to -14, then on toward -5 ever more slowly.
    // During a drag the pull is left out, as AddPanVelocity already damps the movement.
    if (!dragActive_) {
      float left = GetSpaceLeft(), right = GetSpaceRight(), top = GetSpaceTop(), bottom = GetSpaceBottom();
      if (p.x <= left + e)
        p.x += (left + e - p.x) / 10;
      else if (p.x >= right - e)
        p.x += (right - e - p.x) / 10;
      if (p.y >= top - e)
        p.y += (top - e - p.y) / 10;
      else if (p.y <= bottom + e)
        p.y += (bottom + e - p.y) / 10;
    }
    SetCameraPosition(ClampToSpace(p));
  }
  engine::Camera* camera = m_SceneCamera.Get();
  // A target of -1 means no rebound is pending. Otherwise 6% of the gap closes per frame once the
  // pinch is over, as in 1, 1.06, 1.116 toward 2. The target stays set after arrival, so code that
  // sets the size elsewhere must put it back to -1, or the size is drawn back here.
  if (camera && !pinchActive_ && std::abs(sizeReboundTarget_ + 1) > 0.01f &&
      std::abs(camera->orthographicSize - sizeReboundTarget_) > 0.01f)
    camera->orthographicSize += (sizeReboundTarget_ - camera->orthographicSize) * 0.06f;
}

void SceneCameraActor2D::StopCameraTweens() {
  Tweens().Kill(kFlyToId);
  Tweens().Kill(kMoveId);
  Tweens().Kill(kSizeId);
}

void SceneCameraActor2D::OnDragEnded() {
  dragActive_ = false;
  BounceFromEdge();
}

void SceneCameraActor2D::PanByDrag(const engine::Gesture& g) {
  const engine::Camera* camera = m_SceneCamera.Get();
  Vec2 d = g.deltaPosition;
  // The squared length is compared, so steps shorter than 1e-5 are dropped.
  if (!camera || g.touchCount > 1 || CameraLock || d.x * d.x + d.y * d.y < 1e-10f) return;
  // Both ends of the finger's step are converted with the camera as it stands now, so their
  // difference is the step in world units at the current zoom.
  Vec3 previous = camera->ScreenToWorldPoint({g.position.x - d.x, g.position.y - d.y, 0});
  Vec3 current = camera->ScreenToWorldPoint({g.position.x, g.position.y, camera->nearClipPlane});
  AddPanVelocity(current.x - previous.x, current.y - previous.y);
}

void SceneCameraActor2D::PushAtScreenEdge(const engine::Gesture& g) {
  if (g.touchCount > 1 || CameraLock) return;
  const engine::Application& app = engine::Engine::Current().application();
  float w = static_cast<float>(app.screenWidth()), h = static_cast<float>(app.screenHeight());
  float x = g.position.x, y = g.position.y, push = pushWindowValue;
  // Pushing the camera right takes a negative value, because LateUpdate subtracts the velocity. On
  // a screen 1000 pixels wide with margins of 0.03, x above 970 gives -0.2 and x below 30 gives
  // 0.2. y grows upward, so the top margin is at the high end.
  float dx = x > (1 - windowBoundaryRight) * w ? -push : x < windowBoundaryLeft * w ? push : 0;
  float dy = y > (1 - windowBoundaryTop) * h ? -push : y < windowBoundaryBottom * h ? push : 0;
  if (dx == 0 && dy == 0) return;
  engine::GameObject* element = g.uiElement.Get();
  // The overlay lookup is made when the element under the finger changes; later calls over the
  // same element reuse the stored answer. The element is recorded before the early return, so a
  // blocked one is not looked up again on the next call.
  if (element != lastPushUIElement_.Get()) {
    lastPushUIElement_ = element;
    if (element) {
      auto* overlay = element->GetComponent<TouchOverlayUI>();
      lastPushUIBlocked_ = overlay && overlay->CantPushUI;
      if (lastPushUIBlocked_) return;
    } else {
      lastPushUIBlocked_ = false;
    }
  } else if (lastPushUIBlocked_) {
    return;
  }
  AddPanVelocity(dx, dy);
}

void SceneCameraActor2D::AddPanVelocity(float dx, float dy) {
  Vec3 at = CameraPosition();
  float e = spaceEdgeMoveElasticLength;
  float left = GetSpaceLeft(), right = GetSpaceRight(), top = GetSpaceTop(), bottom = GetSpaceBottom();
  // Only movement toward a bound is damped; movement back inward keeps its full strength. A
  // positive dx moves the camera left: with left -15, a band of 10 and x = -10 the factor is (-10
  // + 15) / 10 = 0.5, and it falls to 0 at the bound.
  if (dx > 0 && at.x <= left + e) dx = dx * (at.x - left) / e;
  if (dx < 0 && at.x >= right - e) dx = dx * (right - at.x) / e;
  if (dy < 0 && at.y >= top - e) dy = dy * (top - at.y) / e;
  if (dy > 0 && at.y <= bottom + e) dy = dy * (at.y - bottom) / e;
  // Several calls in one frame add up, and the camera does not move until LateUpdate. At a ratio
  // of 0.5 an edge push of 0.2 adds 0.1.
  velocity_ = velocity_ + Vec2{dx, dy} * addKineticRatio;
}

void SceneCameraActor2D::BounceFromEdge() {
  Vec3 at = CameraPosition();
  float e = spaceEdgeMoveElasticLength;
  // Overwrites instead of adding, so outward momentum on this axis ends. -0.05 moves the camera
  // right, and it also keeps LateUpdate above its threshold while the elastic pull works: at an
  // attenuation of 0.15 that lasts about 53 frames.
  if (at.x <= GetSpaceLeft() + e) velocity_.x = -0.05f;
  if (at.x >= GetSpaceRight() - e) velocity_.x = 0.05f;
  if (at.y >= GetSpaceTop() - e) velocity_.y = 0.05f;
  if (at.y <= GetSpaceBottom() + e) velocity_.y = -0.05f;
}

void SceneCameraActor2D::PinchZoom(const engine::Gesture& g) {
  engine::Camera* camera = m_SceneCamera.Get();
  if (!camera || CameraLock) return;
  // At a ratio of 150 a deltaPinch of 75 takes the size from 5 to 4.5.
  float size = std::clamp(camera->orthographicSize - g.deltaPinch / pinchRatio, pinchMinScale, pinchMaxScale);
  // Hitting a limit sets a target one elastic step back inside, so with the default values a pinch
  // that ends at 1 settles near 2, and one that ends at 13 settles near 12. A size between the
  // limits cancels an earlier rebound.
  if (size <= pinchMinScale)
    sizeReboundTarget_ = pinchMinScale + spaceEdgeScaleElasticValue;
  else if (size >= pinchMaxScale)
    sizeReboundTarget_ = pinchMaxScale - spaceEdgeScaleElasticValue;
  else
    sizeReboundTarget_ = -1;
  camera->orthographicSize = size;
}

void SceneCameraActor2D::Initialize(Vec3 position, float orthographicSize) {
  // LateUpdate would otherwise move the camera off its new place in the next frame. Neither the
  // position nor the size is checked against the limits here.
  sizeReboundTarget_ = -1;
  velocity_ = {};
  SetCameraPosition(position);
  if (engine::Camera* camera = m_SceneCamera.Get()) camera->orthographicSize = orthographicSize;
}

void SceneCameraActor2D::Initialize(Vec3 position, float orthographicSize, Vec3 targetPosition,
                                    float targetOrthographicSize, float duration, bool lockTouch,
                                    Callback overCallback) {
  // The placement happens even under CameraLock; the lock refuses only the fly-to, whose callback
  // then runs before this returns.
  Initialize(position, orthographicSize);
  PlayAnimationToTarget(duration, targetPosition, targetOrthographicSize, lockTouch, std::move(overCallback));
}

void SceneCameraActor2D::TweenCameraMove(float duration, Vec3 target) {
  // Leftover velocity would make LateUpdate write the position in the same frames as the tween.
  velocity_ = {};
  Tweens().Kill(kMoveId);
  engine::Camera* camera = m_SceneCamera.Get();
  if (!camera) return;
  engine::Ref<engine::Camera> ref(camera);
  // The first lambda stores the start point and the second reads it, so they share this
  // allocation, which lives as long as either of them. Both test the Ref, as the camera may be
  // gone before the tween ends.
  auto from = std::make_shared<Vec3>();
  auto& move = Tweens().Add(std::make_unique<engine::Tweener>(
      duration, [ref, from] { *from = ref ? ref->transform()->position() : Vec3{}; },
      [ref, from, target](float t) {
        if (ref) ref->transform()->SetPosition(*from + (target - *from) * t);
      }));
  move.SetTarget(camera);
  engine::Sequence& sequence = Tweens().NewSequence();
  sequence.Append(move);
  sequence.SetId(kMoveId);
}

void SceneCameraActor2D::TweenCameraSize(float duration, float target) {
  // A pending rebound would pull against the tween in LateUpdate, and go on pulling after it.
  sizeReboundTarget_ = -1;
  Tweens().Kill(kSizeId);
  engine::Camera* camera = m_SceneCamera.Get();
  if (!camera) return;
  // The size is read now, so a target of 0 holds the size the camera has at this call. The tween
  // still runs, with equal ends.
  if (std::abs(target) < 0.001f) target = camera->orthographicSize;
  engine::Ref<engine::Camera> ref(camera);
  auto from = std::make_shared<float>();
  auto& size = Tweens().Add(std::make_unique<engine::Tweener>(
      duration, [ref, from] { *from = ref ? ref->orthographicSize : 0; },
      [ref, from, target](float t) {
        if (ref) ref->orthographicSize = *from + (target - *from) * t;
      }));
  size.SetTarget(camera);
  engine::Sequence& sequence = Tweens().NewSequence();
  sequence.Append(size);
  sequence.SetId(kSizeId);
}

void SceneCameraActor2D::PlayAnimationToTarget(float duration, Vec3 targetPosition, float targetOrthographicSize,
                                               bool cantInterruptByGestures, Callback overCallback) {
  // The callback runs before this returns, and a fly-to already under way is left alone.
  if (CameraLock) {
    if (overCallback) overCallback();
    engine::EngineLog::Warning("相机被锁定中,尝试播放相机动画,或许要检查逻辑(跳过播放,若有回调已执行)");
    return;
  }
  // The displaced fly-to's lock and callback are taken off it before the new one starts,
  // so that a callback starting a fly-to of its own finds a clean state.
  Callback displacedCallback;
  // A fly-to stopped by a touch is no longer tweening, so its stored callback is not taken here
  // and is overwritten below without being called.
  if (Tweens().IsTweening(kFlyToId)) {
    bool displacedLock = std::exchange(touchLockedByAnimation_, false);
    displacedCallback = std::exchange(animationCallback_, nullptr);
    if (displacedLock) {
      // The old lock is released before the new one is taken, so back-to-back locking fly-tos do
      // not stack locks.
      if (Gestures2D* g = gestures_.Get()) g->UnlockTouch();
      engine::EngineLog::Warning(
          "上一个不可被操作打断的相机动画尚未播完,又被执行新的相机动画,或许要检查逻辑.(旧动画已被新动画强制打断");
    }
  }
  touchLockedByAnimation_ = cantInterruptByGestures;
  animationCallback_ = std::move(overCallback);
  if (cantInterruptByGestures)
    if (Gestures2D* g = gestures_.Get()) g->LockTouch();
  TweenCameraMove(duration, targetPosition);
  TweenCameraSize(duration, targetOrthographicSize);
  Tweens().Kill(kFlyToId);
  // This timer, not the two tweens, completes the fly-to, so the callback still runs after
  // `duration` when no camera is set.
  engine::Sequence& fly = Tweens().NewSequence();
  fly.AppendInterval(duration);
  fly.SetId(kFlyToId);
  // Holds a Ref instead of `this`, because the actor may be destroyed while the timer runs.
  fly.OnComplete([self = engine::Ref<SceneCameraActor2D>(this)] {
    if (SceneCameraActor2D* actor = self.Get()) actor->FinishFlyTo();
  });
  // Runs last, so a fly-to started inside this callback displaces a fully set up one, not one half
  // built.
  if (displacedCallback) {
    displacedCallback();
    engine::EngineLog::Warning(
        "上一个持有回调的相机动画尚未播完,又被执行新的相机动画,或许要检查逻辑.(旧回调已被强制执行)");
  }
}

void SceneCameraActor2D::FinishFlyTo() {
  // Both members are emptied before anything is called, and touch is unlocked before the callback
  // runs. A callback that starts a new locking fly-to therefore keeps its own lock and callback.
  bool locked = std::exchange(touchLockedByAnimation_, false);
  Callback callback = std::exchange(animationCallback_, nullptr);
  if (locked)
    if (Gestures2D* g = gestures_.Get()) g->UnlockTouch();
  if (callback) callback();
}

void SceneCameraActor2D::PlayBubbleMoveToScreenBorderAnimation(engine::RectTransform* bubbleRect,
                                                               engine::Rect screenRect) {
  engine::Camera* camera = m_SceneCamera.Get();
  if (!bubbleRect || !camera) return;
  // The bubble's local rectangle around its pivot.
  Vec2 size = bubbleRect->sizeDelta;
  // A bubble of 200 by 100 with pivot (0.5, 0) gives x = -100, y = 0, width 200 and height 100.
  engine::Rect r{-size.x * bubbleRect->pivot.x, -size.y * bubbleRect->pivot.y, size.x, size.y};
  Vec3 bl = camera->WorldToScreenPoint(bubbleRect->TransformPoint({r.xMin(), r.yMin(), 0}));
  Vec3 tr = camera->WorldToScreenPoint(bubbleRect->TransformPoint({r.xMax(), r.yMax(), 0}));
  // The overhang is signed, in pixels: a left edge at -40 against a rectangle starting at 0 gives
  // -40, and a right edge 25 past the far side gives 25. Left is tested first, so a bubble out on
  // both sides is treated as out on the left.
  float ox = bl.x < screenRect.x ? bl.x - screenRect.x : tr.x > screenRect.xMax() ? tr.x - screenRect.xMax() : 0;
  float oy = tr.y > screenRect.yMax() ? tr.y - screenRect.yMax() : 0;
  if (ox == 0 && oy == 0) return;
  const engine::Application& app = engine::Engine::Current().application();
  // Adding the overhang to the screen centre gives the point the camera must centre on: -40 moves
  // the camera left by 40 pixels' worth, which shifts the bubble right by as much.
  Vec3 target = camera->ScreenToWorldPoint(
      {ox + static_cast<float>(app.screenWidth()) * 0.5f, oy + static_cast<float>(app.screenHeight()) * 0.5f, 0});
  // z becomes -10 whatever it was, and passing the current size keeps the zoom. This is an
  // ordinary fly-to, so CameraLock refuses it and it displaces one already running.
  PlayAnimationToTarget(0.45f, {target.x, target.y, -10}, camera->orthographicSize, false, nullptr);
}

namespace {
using Actor = SceneCameraActor2D;

// The member pointer lets one template bind float, bool and Vec2 fields. Writes go straight to the
// field with no range check.
template <class V>
void Tuning(engine::lua::Class<Actor>& cls, const char* name, V Actor::*member) {
  cls.Property(
      name, [member](Actor& self) { return self.*member; }, [member](Actor& self, V value) { self.*member = value; });
}

// An invalid handle becomes an empty Callback, which the tests before each call skip; a lambda
// wrapped around it would pass them. The lambda keeps its own copy of the handle.
SceneCameraActor2D::Callback FromLua(const engine::lua::Function& f) {
  if (!f.IsValid()) return nullptr;
  return [f] { f.Call(); };
}
}  // namespace

void SceneCameraActor2D::BindLua(engine::lua::State& lua) {
  // Initialize is overloaded, so lambdas pick the overload and turn the Lua function into a
  // Callback.
  engine::lua::Class<Actor> cls(lua, "Kestrin.Runtime.SceneCameraActor2D");
  cls.Base<engine::Behaviour>()
      .Property("SceneCamera", &Actor::SceneCamera)
      .Property(
          "CameraLock", [](Actor& self) { return self.CameraLock; }, [](Actor& self, bool v) { self.CameraLock = v; })
      .Method("Initialize", [](Actor& self, Vec3 p, float s) { self.Initialize(p, s); })
      .Params({"originalSceneCameraPosition", "originalOrthographicSize"})
      .Method("Initialize", [](Actor& self, Vec3 p, float s, Vec3 tp, float ts, float d, bool lock,
                               engine::lua::Function f) { self.Initialize(p, s, tp, ts, d, lock, FromLua(f)); })
      .Params({"originalSceneCameraPosition", "originalOrthographicSize", "targetSceneCameraPosition",
               "targetOrthographicSize", "targetDuration", "canInterruptByGestures", "overCallback"})
      .Method("PlayAnimationToTarget",
              [](Actor& self, float d, Vec3 p, float s, bool lock, engine::lua::Function f) {
                self.PlayAnimationToTarget(d, p, s, lock, FromLua(f));
              })
      .Params({"duration", "targetPosition", "targetOrthographicSize", "cantInterruptByGestures", "overCallback"})
      .Method("PlayBubbleMoveToScreenBorderAnimation", &Actor::PlayBubbleMoveToScreenBorderAnimation)
      .Params({"bubbleRect", "screenRect"});
  Tuning(cls, "KineticAttenuationInDragging", &Actor::kineticAttenuationInDragging);
  Tuning(cls, "KineticAttenuationInDragged", &Actor::kineticAttenuationInDragged);
  Tuning(cls, "AddKineticRatio", &Actor::addKineticRatio);
  Tuning(cls, "PushWindowValue", &Actor::pushWindowValue);
  // Divides each pinch step, so scripts must keep it away from 0. They must also keep
  // PinchMinScale at or below PinchMaxScale, which std::clamp requires.
  Tuning(cls, "PinchRatio", &Actor::pinchRatio);
  Tuning(cls, "PinchMinScale", &Actor::pinchMinScale);
  Tuning(cls, "PinchMaxScale", &Actor::pinchMaxScale);
  Tuning(cls, "SpaceEdgeScaleElasticValue", &Actor::spaceEdgeScaleElasticValue);
  Tuning(cls, "SpaceCenterPosition", &Actor::spaceCenterPosition);
  Tuning(cls, "SpaceHorizontalLength", &Actor::spaceHorizontalLength);
  Tuning(cls, "SpaceVerticalLength", &Actor::spaceVerticalLength);
  Tuning(cls, "CameraEdge_SizeRepair", &Actor::cameraEdgeSizeRepair);
  Tuning(cls, "SpaceEdgeMoveElasticLength", &Actor::spaceEdgeMoveElasticLength);
  // The four boundaries are fractions of the screen, not pixels: 0.03 of 1000 pixels is 30.
  Tuning(cls, "WindowBoundaryTop", &Actor::windowBoundaryTop);
  Tuning(cls, "WindowBoundaryBottom", &Actor::windowBoundaryBottom);
  Tuning(cls, "WindowBoundaryLeft", &Actor::windowBoundaryLeft);
  Tuning(cls, "WindowBoundaryRight", &Actor::windowBoundaryRight);
}

}  // namespace kestrin::runtime
