#pragma once
// The 2D scene's touch events: the gesture library's reports become the framework's
// custom callbacks, carrying the gesture, its world point and the touched TouchTarget.
// It keeps the selection, numbers touch operations and locks touch input on request.
// Exactly one enabled instance is expected; s_Current is it.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/input/gesture_driver.h"
#include "engine/lua/fwd.h"
#include "engine/render/render_components.h"
#include "runtime/presentation/touch/custom_callback.h"

namespace kestrin::runtime {

class TouchTarget;

class Gestures2D final : public engine::Behaviour {
  KESTRIN_OBJECT(Gestures2D, engine::Behaviour)

 public:
  using Gesture = engine::Gesture;
  using Point = engine::Vec3;
  using GestureEvent = CustomCallback<Gesture&, Point>;
  using TargetEvent = CustomCallback<Gesture&, Point, TouchTarget*>;
  using PinchEvent = CustomCallback<Gesture&>;

  static constexpr int kMaxOperationVersion = 9'999'999;

  TargetEvent SelectedObjCustomCallback, UnselectedObjCustomCallback;
  GestureEvent AnyTouchBeginCustomCallback;
  TargetEvent TouchBeginCustomCallback, TouchDownCustomCallback;
  GestureEvent TouchEndCustomCallback;
  GestureEvent TouchesBeginCustomCallback, TouchesDownCustomCallback, TouchesEndCustomCallback;
  TargetEvent SelectedObjDragBeginCustomCallback, SelectedObjDragCustomCallback, SelectedObjDragEndCustomCallback;
  CustomCallback<> InterruptDragCustomCallback;
  TargetEvent ClickCustomCallback;
  TargetEvent LongTapStartCustomCallback, LongTapCustomCallback, LongTapEndCustomCallback;
  PinchEvent PinchBeginCustomCallback, PinchCustomCallback, PinchEndCustomCallback;
  GestureEvent CoverUICustomCallback, EndUICustomCallback;

  // Set in the scene: converts screen points to world points.
  engine::Ref<engine::Camera> sceneCamera;
  // The gesture library; the first one of the world when not set.
  engine::Ref<engine::GestureDriver> gestureDriver;
  // The longest finger action, in seconds, that still counts as a click.
  float clickTimeLimit = 0.1f;

  static Gestures2D* s_Current;

  float ClickTimeLimit() const { return clickTimeLimit; }
  void SetClickTimeLimit(float value) { clickTimeLimit = value; }
  TouchTarget* SelectedObj() const { return selectedTarget_.Get(); }
  int OperationVersion() const { return operationVersion_; }
  int LockCounter() const { return lockTouchCounter_; }
  engine::GestureDriver* Driver() const { return driver_.Get(); }

  // Nested lock of all touch input: the first lock saves the library's enabled state and
  // every lock cancels the gestures and disables the library; the last unlock restores
  // it. An unlock below 0 is logged and the counter stays negative.
  void LockTouch();
  void UnlockTouch();
  // Starts a drag of a scene target from a one-finger touch that began on UI.
  void SimulateDragBeginFromUI(TouchTarget* target);
  void InterruptByApplicationPause(bool pause) {
    if (pause) CancelAllGestures();
  }
  // Ends the running gestures (long tap, drag, pinch, selection) with their events, while
  // the library has a current gesture. Every request is counted.
  void CancelAllGestures();
  int CancelCount() const { return cancelCount_; }
  void SetTouchEnabled(bool state);
  int NextOperationVersion();

  static void BindLua(engine::lua::State& lua);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Point ToWorldPoint(const Gesture& gesture) const;
  void SelectTouchTarget(Gesture& gesture);
  void ReleaseSelectedTarget(Gesture& gesture);
  TouchTarget* DragTarget() const;
  void SetUiCompatibility(bool on);

  void OnTouchStart(Gesture& g);
  void OnTouchDown(Gesture& g);
  void OnTouchUp(Gesture& g);
  void OnTouchesStart(Gesture& g);
  void OnTouchesDown(Gesture& g);
  void OnTouchesEnd(Gesture& g);
  void OnPinch(Gesture& g);
  void OnPinchEnd(Gesture& g);
  void OnDragStart(Gesture& g);
  void OnDrag(Gesture& g);
  void OnDragEnd(Gesture& g);
  void OnLongTapStart(Gesture& g);
  void OnLongTap(Gesture& g);
  void OnLongTapEnd(Gesture& g);
  void OnTouchUpOnUI(Gesture& g);
  void OnTouchOverUI(Gesture& g);

  engine::Ref<engine::GestureDriver> driver_;
  using DriverEvent = engine::Signal<Gesture&> engine::GestureDriver::*;
  std::vector<std::pair<DriverEvent, int>> subscriptions_;
  bool isDragging_ = false;
  bool hasDragged_ = false;
  bool isPinching_ = false;
  engine::Ref<TouchTarget> selectedTarget_;
  int touchStartCount_ = 0;
  int operationVersion_ = 0;
  bool isLongTapping_ = false;
  bool isSimulatedDrag_ = false;
  int lockTouchCounter_ = 0;
  bool savedEnabled_ = true;
  int cancelCount_ = 0;
};

// The placeholder of 3D gestures: it does nothing.
class Gestures3D final : public engine::Behaviour {
  KESTRIN_OBJECT(Gestures3D, engine::Behaviour)

 public:
  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::runtime
