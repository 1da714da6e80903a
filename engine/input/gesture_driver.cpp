#include "engine/input/gesture_driver.h"

#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/type_builder.h"
#include "engine/lua/binding.h"
#include "engine/lua/math_stack.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/ui/event_system.h"

namespace kestrin::engine {

int Gesture::SOperationVersion = 0;

namespace {
constexpr auto kGestureDriverFields = [](auto& fields) {
  fields.Field("camera", &GestureDriver::camera)
      .Field("pickableLayers2D", &GestureDriver::pickableLayers2D)
      .Field("dragThreshold", &GestureDriver::dragThreshold)
      .Field("longTapTime", &GestureDriver::longTapTime)
      .Field("uiCompatibility", &GestureDriver::uiCompatibility);
};

std::shared_ptr<Raycast2dProxy>& Proxy() {
  static std::shared_ptr<Raycast2dProxy> proxy;
  return proxy;
}

double Now() { return Engine::Current().time().unscaledTime(); }

float Distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace

const TypeInfo& GestureDriver::StaticType() {
  static const TypeInfo type = TypeInfo::Make<GestureDriver>("Engine.GestureDriver", kGestureDriverFields);
  return type;
}

void GestureDriver::SetRaycast2dProxy(std::shared_ptr<Raycast2dProxy> proxy) { Proxy() = std::move(proxy); }
Raycast2dProxy* GestureDriver::GetRaycast2dProxy() { return Proxy().get(); }

Gesture* GestureDriver::current() {
  for (Finger& f : fingers_)
    if (f.down) return &f.gesture;
  return nullptr;
}

Gesture* GestureDriver::finger(int index) {
  if (index < 0 || index >= kMaxFingers || !fingers_[static_cast<size_t>(index)].down) return nullptr;
  return &fingers_[static_cast<size_t>(index)].gesture;
}

int GestureDriver::touchCount() const {
  int count = 0;
  for (const Finger& f : fingers_) count += f.down ? 1 : 0;
  return count;
}

GameObject* GestureDriver::Pick(Vec2 screen) const {
  const Camera* pickCamera = camera.Get();
  if (!pickCamera) return nullptr;
  Ray ray = pickCamera->ScreenPointToRay(screen);
  if (Raycast2dProxy* proxy = GetRaycast2dProxy()) return proxy->Raycast(ray, pickableLayers2D);
  RaycastHit2D hit;
  int count = GetRayIntersectionNonAlloc(gameObject()->world(), ray, std::numeric_limits<float>::infinity(), &hit, 1,
                                         pickableLayers2D);
  return count > 0 ? hit.collider->gameObject() : nullptr;
}

void GestureDriver::Refresh(Finger& f, Vec2 screen) {
  Gesture& g = f.gesture;
  g.deltaPosition = screen - g.position;
  g.position = screen;
  g.touchCount = touchCount();
  g.actionTime = static_cast<float>(Now() - f.pressedAt);
  GameObject* ui = EventSystem::PointerTarget(gameObject()->world(), screen);
  g.isOverUI = ui != nullptr;
  g.uiElement = ui;
}

Gesture& GestureDriver::Pair() {
  Vec2 points[2];
  int n = 0;
  for (Finger& f : fingers_)
    if (f.down && !f.leftToUI && n < 2) points[n++] = f.gesture.position;
  pair_.fingerIndex = 0;
  pair_.touchCount = touchCount();
  if (n == 2) pair_.position = (points[0] + points[1]) * 0.5f;
  return pair_;
}

void GestureDriver::Press(int index, Vec2 screen) {
  if (!isActiveAndEnabled() || index < 0 || index >= kMaxFingers) return;
  Finger& f = fingers_[static_cast<size_t>(index)];
  if (f.down) return;
  f = Finger{};
  f.down = true;
  f.pressedAt = Now();
  f.gesture.fingerIndex = index;
  f.gesture.position = f.gesture.startPosition = screen;
  Refresh(f, screen);
  if (uiCompatibility && f.gesture.isOverUI) {
    f.leftToUI = true;
    TouchOverUI.Emit(f.gesture);
    return;
  }
  f.gesture.pickedObject = Pick(screen);
  TouchStart.Emit(f.gesture);
  if (touchCount() == 2 && fingers_[static_cast<size_t>(index)].down) {
    Gesture& pair = Pair();
    pair.startPosition = pair.position;
    pairDistance_ = 0;
    for (Finger& other : fingers_)
      if (other.down && &other != &f) pairDistance_ = Distance(other.gesture.position, screen);
    pinching_ = false;
    TouchesStart.Emit(pair);
  }
}

void GestureDriver::Move(int index, Vec2 screen) {
  if (!isActiveAndEnabled() || index < 0 || index >= kMaxFingers) return;
  Finger& f = fingers_[static_cast<size_t>(index)];
  if (!f.down) return;
  Refresh(f, screen);
  if (f.leftToUI) {
    if (f.gesture.isOverUI) TouchOverUI.Emit(f.gesture);
    return;
  }
  if (touchCount() == 2) {
    Gesture& pair = Pair();
    Vec2 points[2];
    int n = 0;
    for (Finger& other : fingers_)
      if (other.down && n < 2) points[n++] = other.gesture.position;
    float distance = Distance(points[0], points[1]);
    pair.deltaPinch = distance - pairDistance_;
    pairDistance_ = distance;
    if (pair.deltaPinch != 0) {
      pinching_ = true;
      Pinch.Emit(pair);
    }
  }
  if (!fingers_[static_cast<size_t>(index)].down) return;  // a handler disabled the driver
  if (f.dragging) {
    Drag.Emit(f.gesture);
  } else if (!f.longTapping && Distance(screen, f.gesture.startPosition) >= dragThreshold) {
    f.dragging = true;
    DragStart.Emit(f.gesture);
  }
}

void GestureDriver::Release(int index) {
  if (!isActiveAndEnabled() || index < 0 || index >= kMaxFingers) return;
  Finger& f = fingers_[static_cast<size_t>(index)];
  if (!f.down) return;
  Refresh(f, f.gesture.position);
  f.gesture.deltaPosition = {};
  Gesture& g = f.gesture;
  if (f.leftToUI) {
    if (g.isOverUI) TouchUpOnUI.Emit(g);
    f = Finger{};
    return;
  }
  // Each handler may disable the driver, which drops the fingers: check between events.
  auto stillDown = [&] { return fingers_[static_cast<size_t>(index)].down; };
  if (f.dragging) DragEnd.Emit(g);
  if (stillDown() && f.longTapping) LongTapEnd.Emit(g);
  if (stillDown() && g.isOverUI) TouchUpOnUI.Emit(g);
  if (stillDown() && touchCount() == 2) {
    Gesture& pair = Pair();
    if (pinching_) PinchEnd.Emit(pair);
    pinching_ = false;
    if (stillDown()) TouchesUp.Emit(pair);
  }
  if (stillDown()) TouchUp.Emit(g);
  f = Finger{};
}

void GestureDriver::Update() {
  for (int index = 0; index < kMaxFingers; ++index) {
    Finger& f = fingers_[static_cast<size_t>(index)];
    if (!f.down) continue;
    Refresh(f, f.gesture.position);
    f.gesture.deltaPosition = {};
    if (f.leftToUI) {
      if (f.gesture.isOverUI) TouchOverUI.Emit(f.gesture);
      continue;
    }
    TouchDown.Emit(f.gesture);
    if (!f.down || f.dragging || f.gesture.actionTime < longTapTime) continue;
    if (!f.longTapping) {
      f.longTapping = true;
      LongTapStart.Emit(f.gesture);
    } else {
      LongTap.Emit(f.gesture);
    }
  }
  if (touchCount() == 2) TouchesDown.Emit(Pair());
}

void GestureDriver::OnDisable() {
  fingers_.fill(Finger{});
  pinching_ = false;
}

void BindGestures(lua::State& lua) {
  lua::Class<GestureDriver>(lua, "Engine.GestureDriver")
      .Base<Behaviour>()
      .Fields(kGestureDriverFields)
      .Property("touchCount", &GestureDriver::touchCount)
      .Method("Press", &GestureDriver::Press)
      .Params({"finger", "screen"})
      .Method("Move", &GestureDriver::Move)
      .Params({"finger", "screen"})
      .Method("Release", &GestureDriver::Release)
      .Params({"finger"});
}

}  // namespace kestrin::engine
