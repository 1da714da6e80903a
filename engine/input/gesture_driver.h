#pragma once
// The touch-gesture library: fingers pressed, moved and released (by the platform, by a
// test, or by a recorded touch script) become touch, two-finger, pinch, drag, long-tap and
// over-UI events. Main thread only; events are raised inside the call that caused them.
//
// The order, for one call:
//   Press:   over UI with UI compatibility on: TouchOverUI only (the finger is left to the
//            UI until it is released). Else TouchStart; then, when this finger makes the
//            touch count 2, TouchesStart.
//   Move:    a finger left to the UI: TouchOverUI while over UI. Else, two fingers down:
//            Pinch (when their distance changed); then a finger that moved
//            `dragThreshold` pixels from its start, not long-tapping: DragStart once, Drag
//            on each later move.
//   Release: a finger left to the UI: TouchUpOnUI when over UI. Else DragEnd (dragging),
//            LongTapEnd (long-tapping), TouchUpOnUI (over UI), then with two fingers down
//            PinchEnd (pinching) and TouchesUp, and last TouchUp.
//   Update (once per frame): per finger TouchDown, then LongTapStart once it was held
//            `longTapTime` without dragging, LongTap on later frames; TouchOverUI for a
//            finger left to the UI; TouchesDown with two fingers.
// Disabling the driver drops every finger without events.

#include <array>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/lua/fwd.h"
#include "engine/render/render_components.h"

namespace kestrin::engine {

// One finger's touch, or (for the two-finger events) the pair's.
struct Gesture {
  int fingerIndex = 0;
  int touchCount = 0;
  Vec2 position{};
  Vec2 startPosition{};
  // Screen movement since the last report of this finger.
  Vec2 deltaPosition{};
  // Seconds since the press, on the unscaled clock.
  float actionTime = 0;
  // Change of the two fingers' distance in pixels since the last pinch report.
  float deltaPinch = 0;
  Ref<GameObject> pickedObject;
  bool isOverUI = false;
  // The first UI element under the finger, or null.
  Ref<GameObject> uiElement;

  // The number of the current touch operation; the framework writes it.
  static int SOperationVersion;
};

// Replaces the driver's own 2D pick: given the pick ray (the camera's ray through the
// finger) and the pickable layer mask, the picked object or null.
class Raycast2dProxy {
 public:
  virtual ~Raycast2dProxy() = default;
  virtual GameObject* Raycast(const Ray& ray, int layerMask) = 0;
};

class GestureDriver final : public Behaviour {
  KESTRIN_OBJECT(GestureDriver, Behaviour)

 public:
  static constexpr int kMaxFingers = 5;

  // The camera whose ray through a finger picks the finger's object.
  Ref<Camera> camera;
  int pickableLayers2D = -1;
  float dragThreshold = 10;
  float longTapTime = 0.5f;
  // On: touches that start over UI elements are left to the UI.
  bool uiCompatibility = true;

  Signal<Gesture&> TouchStart, TouchDown, TouchUp;
  Signal<Gesture&> TouchesStart, TouchesDown, TouchesUp, TouchesCancel;
  Signal<Gesture&> Pinch, PinchEnd;
  Signal<Gesture&> DragStart, Drag, DragEnd;
  Signal<Gesture&> LongTapStart, LongTap, LongTapEnd;
  Signal<Gesture&> TouchUpOnUI, TouchOverUI;

  // The pick proxy shared by every driver; null: the driver's own 2D ray cast.
  static void SetRaycast2dProxy(std::shared_ptr<Raycast2dProxy> proxy);
  static Raycast2dProxy* GetRaycast2dProxy();

  // The gesture of the lowest finger down, or null when no finger is down.
  Gesture* current();
  // Whether the finger is down; its gesture then.
  Gesture* finger(int index);
  int touchCount() const;

  // Input; ignored while the driver is not active and enabled, and for finger indexes
  // outside 0..kMaxFingers-1. Press of a finger already down and Move or Release of one
  // that is not are ignored.
  void Press(int finger, Vec2 screen);
  void Move(int finger, Vec2 screen);
  void Release(int finger);

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  struct Finger {
    bool down = false;
    bool leftToUI = false;
    bool dragging = false;
    bool longTapping = false;
    double pressedAt = 0;
    Gesture gesture;
  };
  void Refresh(Finger& finger, Vec2 screen);
  GameObject* Pick(Vec2 screen) const;
  Gesture& Pair();

  std::array<Finger, kMaxFingers> fingers_{};
  Gesture pair_;
  float pairDistance_ = 0;
  bool pinching_ = false;
};

void BindGestures(lua::State& lua);

}  // namespace kestrin::engine
