/*
 * Turns the gesture driver's signals into callbacks for C++ and Lua subscribers, adding a world
 * point and, for most single-finger events, the touched target. Enabling connects the handlers and
 * disabling undoes that. A touch of finger 0 selects a target, which click, drag and long-tap
 * events carry until it is released or replaced. Flags for dragging, pinching and long tapping
 * decide which later reports are passed on. Locking or disabling touch first runs
 * CancelAllGestures, which closes what those flags mark as running.
 */
#include "runtime/presentation/touch/gestures_2d.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/gesture_stack.h"
#include "engine/lua/lua.h"
#include "runtime/core/log/log.h"
#include "runtime/presentation/touch/raycast_2d_proxy.h"
#include "runtime/presentation/touch/touch_target.h"

namespace kestrin::runtime {

Gestures2D* Gestures2D::s_Current = nullptr;

namespace {
constexpr auto kGestures2DFields = [](auto& fields) {
  // One list feeds both StaticType and BindLua, so a field added here reaches the type information
  // and Lua together.
  fields.Field("sceneCamera", &Gestures2D::sceneCamera)
      .Field("gestureDriver", &Gestures2D::gestureDriver)
      .Field("clickTimeLimit", &Gestures2D::clickTimeLimit);
};
}  // namespace

const engine::TypeInfo& Gestures2D::StaticType() {
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<Gestures2D>("Kestrin.Runtime.Gestures2D", kGestures2DFields);
  return type;
}

const engine::TypeInfo& Gestures3D::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<Gestures3D>("Kestrin.Runtime.Gestures3D");
  return type;
}

void Gestures3D::BindLua(engine::lua::State& lua) {
  engine::lua::Class<Gestures3D>(lua, "Kestrin.Runtime.Gestures3D").Base<engine::Behaviour>();
}

// Falls back to the first driver found in the world when none is assigned. With no driver at all
// nothing is subscribed, but the raycast proxy is still installed.
void Gestures2D::OnEnable() {
  if (!s_Current)
    s_Current = this;
  else
    engine::EngineLog::Error("Gestures2D 组件被重复添加,模板制作有误,请立即检查。");
  driver_ = gestureDriver;
  if (!driver_) {
    auto drivers = gameObject()->world().FindObjectsOfType(engine::GestureDriver::StaticType());
    if (!drivers.empty()) driver_ = static_cast<engine::GestureDriver*>(drivers.front());
  }
  if (engine::GestureDriver* driver = driver_.Get()) {
    using G = engine::GestureDriver;
    auto on = [&](DriverEvent event, void (Gestures2D::*handler)(Gesture&)) {
      int id = (driver->*event).Connect([this, handler](Gesture& g) { (this->*handler)(g); });
      subscriptions_.emplace_back(event, id);
    };
    on(&G::TouchStart, &Gestures2D::OnTouchStart);
    on(&G::TouchDown, &Gestures2D::OnTouchDown);
    on(&G::TouchUp, &Gestures2D::OnTouchUp);
    on(&G::TouchesStart, &Gestures2D::OnTouchesStart);
    on(&G::TouchesDown, &Gestures2D::OnTouchesDown);
    on(&G::TouchesUp, &Gestures2D::OnTouchesEnd);
    on(&G::TouchesCancel, &Gestures2D::OnTouchesEnd);
    on(&G::Pinch, &Gestures2D::OnPinch);
    on(&G::PinchEnd, &Gestures2D::OnPinchEnd);
    on(&G::DragStart, &Gestures2D::OnDragStart);
    on(&G::Drag, &Gestures2D::OnDrag);
    on(&G::DragEnd, &Gestures2D::OnDragEnd);
    on(&G::LongTapStart, &Gestures2D::OnLongTapStart);
    on(&G::LongTap, &Gestures2D::OnLongTap);
    on(&G::LongTapEnd, &Gestures2D::OnLongTapEnd);
    on(&G::TouchUpOnUI, &Gestures2D::OnTouchUpOnUI);
    on(&G::TouchOverUI, &Gestures2D::OnTouchOverUI);
  }
  engine::GestureDriver::SetRaycast2dProxy(std::make_shared<Raycast2dProxy>());
}

void Gestures2D::OnDisable() {
  if (s_Current == this)
    s_Current = nullptr;
  else
    engine::EngineLog::Error("Gestures2D 组件被非正常移除,该组件须在整个生命周期中存在,请检查模板。");
  if (engine::GestureDriver* driver = driver_.Get())
    for (auto [event, id] : subscriptions_) (driver->*event).Disconnect(id);
  // Without this, a second enable and disable would disconnect ids left over from the first round.
  subscriptions_.clear();
  engine::GestureDriver::SetRaycast2dProxy(nullptr);
  // The three kept are the ones the framework's own parts subscribe to for their life.
  for (TargetEvent* event :
       {&SelectedObjCustomCallback, &UnselectedObjCustomCallback, &TouchBeginCustomCallback, &TouchDownCustomCallback,
        &SelectedObjDragBeginCustomCallback, &SelectedObjDragCustomCallback, &SelectedObjDragEndCustomCallback,
        &ClickCustomCallback, &LongTapStartCustomCallback, &LongTapCustomCallback, &LongTapEndCustomCallback})
    event->Clear();
  for (GestureEvent* event : {&AnyTouchBeginCustomCallback, &TouchEndCustomCallback, &TouchesBeginCustomCallback,
                              &TouchesDownCustomCallback, &TouchesEndCustomCallback})
    event->Clear();
  for (PinchEvent* event : {&PinchBeginCustomCallback, &PinchCustomCallback, &PinchEndCustomCallback}) event->Clear();
}

// Uses the near clip plane as depth, so the point lies on that plane of the camera. Without a
// camera the raw screen position is returned: screen (300, 200) gives (300, 200, 0).
Gestures2D::Point Gestures2D::ToWorldPoint(const Gesture& gesture) const {
  const engine::Camera* camera = sceneCamera.Get();
  if (!camera) return {gesture.position.x, gesture.position.y, 0};
  return camera->ScreenToWorldPoint({gesture.position.x, gesture.position.y, camera->nearClipPlane});
}

// Counts up and wraps to 0 after kMaxOperationVersion: 9,999,998 gives 9,999,999, and the next
// call gives 0.
int Gestures2D::NextOperationVersion() {
  operationVersion_ = operationVersion_ + 1 > kMaxOperationVersion ? 0 : operationVersion_ + 1;
  return operationVersion_;
}

void Gestures2D::SetUiCompatibility(bool on) {
  if (engine::GestureDriver* driver = driver_.Get()) driver->uiCompatibility = on;
}

// Only fills an empty selection: an existing one stays, and an object without its own TouchTarget
// selects nothing. The selection is stored before the event, so handlers reading SelectedObj
// already see the new target.
void Gestures2D::SelectTouchTarget(Gesture& g) {
  engine::GameObject* picked = g.pickedObject.Get();
  if (!picked || selectedTarget_) return;
  TouchTarget* target = picked->GetComponent<TouchTarget>();
  if (!target) return;
  selectedTarget_ = target;
  SelectedObjCustomCallback.Raise(g, ToWorldPoint(g), target);
}

void Gestures2D::ReleaseSelectedTarget(Gesture& g) {
  TouchTarget* target = selectedTarget_.Get();
  if (!target) return;
  // Raised before the selection is cleared, so SelectedObj still returns the target inside the
  // handlers.
  UnselectedObjCustomCallback.Raise(g, ToWorldPoint(g), target);
  selectedTarget_ = nullptr;
}

// A null result does not stop the drag: OnDrag and OnDragEnd still raise their events, just
// without a target. cantDragByLogicCache is read on each call, so a block takes effect in the
// middle of a drag.
TouchTarget* Gestures2D::DragTarget() const {
  TouchTarget* target = selectedTarget_.Get();
  return target && target->draggable && !target->cantDragByLogicCache ? target : nullptr;
}

// Every finger raises the any-touch event, fingers 0 and 1 are counted for OnPinch, and only
// finger 0 opens a new operation and selects. Finger 1 leaves version, selection and drag flags as
// they are.
void Gestures2D::OnTouchStart(Gesture& g) {
  AnyTouchBeginCustomCallback.Raise(g, ToWorldPoint(g));
  if (g.fingerIndex > 1) return;
  ++touchStartCount_;
  if (g.fingerIndex == 1) return;
  engine::Gesture::SOperationVersion = NextOperationVersion();
  hasDragged_ = false;
  // SelectTouchTarget refuses to replace a selection, so a leftover one must be dropped first; no
  // unselect event is raised for it.
  selectedTarget_ = nullptr;
  SelectTouchTarget(g);
  TouchBeginCustomCallback.Raise(g, ToWorldPoint(g), selectedTarget_.Get());
  isDragging_ = false;
}

void Gestures2D::OnTouchDown(Gesture& g) {
  if (g.fingerIndex == 0) TouchDownCustomCallback.Raise(g, ToWorldPoint(g), selectedTarget_.Get());
}

void Gestures2D::OnTouchUp(Gesture& g) {
  if (g.fingerIndex != 0) return;
  TouchEndCustomCallback.Raise(g, ToWorldPoint(g));
  // hasDragged_ outlives the drag itself, so a quick drag is not also a click. With the default
  // limit of 0.1, an undragged touch of 0.08 s clicks and one of 0.15 s does not.
  if (!hasDragged_ && g.actionTime <= clickTimeLimit)
    ClickCustomCallback.Raise(g, ToWorldPoint(g), selectedTarget_.Get());
  ReleaseSelectedTarget(g);
  touchStartCount_ = 0;
}

// A two-finger touch is a new operation with its own version; clearing isPinching_ makes its first
// accepted pinch report raise the begin event.
void Gestures2D::OnTouchesStart(Gesture& g) {
  if (g.touchCount != 2) return;
  engine::Gesture::SOperationVersion = NextOperationVersion();
  TouchesBeginCustomCallback.Raise(g, ToWorldPoint(g));
  isPinching_ = false;
}

void Gestures2D::OnTouchesDown(Gesture& g) {
  if (g.touchCount == 2) TouchesDownCustomCallback.Raise(g, ToWorldPoint(g));
}

void Gestures2D::OnTouchesEnd(Gesture& g) {
  if (g.touchCount == 2) TouchesEndCustomCallback.Raise(g, ToWorldPoint(g));
}

// touchStartCount_ must have reached 2, meaning two starts of finger 0 or 1 since the last reset.
// The first accepted report raises only the begin event; the pinch event follows from the second
// one on.
void Gestures2D::OnPinch(Gesture& g) {
  if (g.touchCount != 2 || touchStartCount_ <= 1) return;
  if (isPinching_) {
    PinchCustomCallback.Raise(g);
  } else {
    PinchBeginCustomCallback.Raise(g);
    isPinching_ = true;
  }
}

// Ends only a pinch that was announced. Once CancelAllGestures has raised the end, the flag is off
// and a late report is dropped.
void Gestures2D::OnPinchEnd(Gesture& g) {
  if (!isPinching_) return;
  PinchEndCustomCallback.Raise(g);
  isPinching_ = false;
}

// The begin event tests only draggable, while the later drag events go through DragTarget, which
// also tests cantDragByLogicCache. UI compatibility stays off until OnDragEnd or CancelAllGestures
// turns it on again.
void Gestures2D::OnDragStart(Gesture& g) {
  if (g.fingerIndex != 0) return;
  SetUiCompatibility(false);
  isDragging_ = true;
  hasDragged_ = true;
  TouchTarget* target = selectedTarget_.Get();
  SelectedObjDragBeginCustomCallback.Raise(g, ToWorldPoint(g), target && target->draggable ? target : nullptr);
}

void Gestures2D::OnDrag(Gesture& g) {
  if (g.fingerIndex == 0 && isDragging_) SelectedObjDragCustomCallback.Raise(g, ToWorldPoint(g), DragTarget());
}

// After an interrupted drag isDragging_ is already false, so subscribers get
// InterruptDragCustomCallback without a drag end following it.
void Gestures2D::OnDragEnd(Gesture& g) {
  if (g.fingerIndex != 0 || !isDragging_) return;
  SelectedObjDragEndCustomCallback.Raise(g, ToWorldPoint(g), DragTarget());
  SetUiCompatibility(true);
  isDragging_ = false;
  isSimulatedDrag_ = false;
}

void Gestures2D::OnLongTapStart(Gesture& g) {
  if (g.fingerIndex != 0) return;
  // Set before the event, so that CancelAllGestures called from a handler finds the long tap
  // running.
  isLongTapping_ = true;
  LongTapStartCustomCallback.Raise(g, ToWorldPoint(g), selectedTarget_.Get());
}

void Gestures2D::OnLongTap(Gesture& g) {
  if (isLongTapping_ && g.fingerIndex == 0) LongTapCustomCallback.Raise(g, ToWorldPoint(g), selectedTarget_.Get());
}

void Gestures2D::OnLongTapEnd(Gesture& g) {
  if (g.fingerIndex != 0) return;
  LongTapEndCustomCallback.Raise(g, ToWorldPoint(g), selectedTarget_.Get());
  isLongTapping_ = false;
}

// A drag simulated from UI can finish over UI, so it is closed here as well. This must precede the
// release, because the drag-end event carries the selected target.
void Gestures2D::OnTouchUpOnUI(Gesture& g) {
  if (isSimulatedDrag_) OnDragEnd(g);
  ReleaseSelectedTarget(g);
  if (g.fingerIndex == 0) EndUICustomCallback.Raise(g, ToWorldPoint(g));
}

void Gestures2D::OnTouchOverUI(Gesture& g) {
  // Restarts the count that OnPinch checks, so pinch reports are ignored until two more touch
  // starts are counted.
  touchStartCount_ = 0;
  if (g.fingerIndex == 0) CoverUICustomCallback.Raise(g, ToWorldPoint(g));
}

void Gestures2D::LockTouch() {
  engine::GestureDriver* driver = driver_.Get();
  // Read only for the outermost lock, since a nested one would find the driver already disabled
  // and save false. Two locks bring the counter to 2; the first unlock gives 1 and changes nothing
  // else, the second gives 0 and restores the saved state.
  if (lockTouchCounter_ == 0) savedEnabled_ = driver ? driver->enabled() : true;
  ++lockTouchCounter_;
  if (lockTouchCounter_ > 0) {
    CancelAllGestures();
    if (driver) driver->SetEnabled(false);
  }
}

void Gestures2D::UnlockTouch() {
  --lockTouchCounter_;
  if (lockTouchCounter_ == 0) {
    if (!savedEnabled_) CancelAllGestures();
    if (engine::GestureDriver* driver = driver_.Get()) driver->SetEnabled(savedEnabled_);
  } else if (lockTouchCounter_ < 0) {
    Log::Error("UnlockTouch _lockTouchCounter 小于0 无效。");
  }
}

// The long tap ends first and the selection is released last, so handlers in between can still
// read the target. A drag is reported through InterruptDragCustomCallback, not through the
// drag-end event. Without a current gesture only the counter changes.
void Gestures2D::CancelAllGestures() {
  ++cancelCount_;
  engine::GestureDriver* driver = driver_.Get();
  Gesture* current = driver ? driver->current() : nullptr;
  if (!current) return;
  // A copy: the handlers may end the touch the record belongs to.
  Gesture g = *current;
  if (isLongTapping_) {
    LongTapEndCustomCallback.Raise(g, ToWorldPoint(g), selectedTarget_.Get());
    isLongTapping_ = false;
  }
  InterruptDragCustomCallback.Raise();
  SetUiCompatibility(true);
  isDragging_ = false;
  isSimulatedDrag_ = false;
  if (isPinching_) {
    PinchEndCustomCallback.Raise(g);
    isPinching_ = false;
  }
  ReleaseSelectedTarget(g);
}

void Gestures2D::SetTouchEnabled(bool state) {
  if (!state) CancelAllGestures();
  if (engine::GestureDriver* driver = driver_.Get()) driver->SetEnabled(state);
}

void Gestures2D::SimulateDragBeginFromUI(TouchTarget* target) {
  engine::GestureDriver* driver = driver_.Get();
  Gesture* current = driver ? driver->current() : nullptr;
  if (!current || !current->isOverUI || current->touchCount != 1) return;
  if (selectedTarget_) {
    engine::EngineLog::Error("当前选中物品不为空,但是外部强制改变触控对象,失败,请检查逻辑");
    return;
  }
  // Assigned first because OnDragStart passes the selection to the begin event; no selection event
  // is raised for it here.
  selectedTarget_ = target;
  Gesture g = *current;
  OnDragStart(g);
  isSimulatedDrag_ = true;
}

namespace {
// The Lua names come from prefixing: ClickCustomCallback yields AddClickCustomCallback and
// RemoveClickCustomCallback. Capturing a member pointer instead of an object lets one binding
// serve every instance.
template <class Event>
void BindEvent(engine::lua::Class<Gestures2D>& cls, const std::string& name, Event Gestures2D::*event) {
  cls.Method("Add" + name, [event](Gestures2D& self, engine::lua::Function f) { (self.*event).AddLua(f); })
      .Params({"callback"})
      .Method("Remove" + name, [event](Gestures2D& self, engine::lua::Function f) { (self.*event).RemoveLua(f); })
      .Params({"callback"});
}
}  // namespace

void Gestures2D::BindLua(engine::lua::State& lua) {
  engine::lua::Class<Gestures2D> cls(lua, "Kestrin.Runtime.Gestures2D");
  cls.Base<engine::Behaviour>()
      .Fields(kGestures2DFields)
      .Property("ClickTimeLimit", &Gestures2D::ClickTimeLimit, &Gestures2D::SetClickTimeLimit)
      .Property("SelectedObj", &Gestures2D::SelectedObj)
      .Method("LockTouch", &Gestures2D::LockTouch)
      .Method("UnlockTouch", &Gestures2D::UnlockTouch)
      .Method("SimulateDragBeginFromUI", &Gestures2D::SimulateDragBeginFromUI)
      .Params({"target"})
      .Method("InterruptByApplicationPause", &Gestures2D::InterruptByApplicationPause)
      .Params({"pause"});
  BindEvent(cls, "AnyTouchBeginCustomCallback", &Gestures2D::AnyTouchBeginCustomCallback);
  BindEvent(cls, "TouchBeginCustomCallback", &Gestures2D::TouchBeginCustomCallback);
  BindEvent(cls, "TouchDownCustomCallback", &Gestures2D::TouchDownCustomCallback);
  BindEvent(cls, "TouchEndCustomCallback", &Gestures2D::TouchEndCustomCallback);
  BindEvent(cls, "TouchesBeginCustomCallback", &Gestures2D::TouchesBeginCustomCallback);
  BindEvent(cls, "TouchesDownCustomCallback", &Gestures2D::TouchesDownCustomCallback);
  BindEvent(cls, "TouchesEndCustomCallback", &Gestures2D::TouchesEndCustomCallback);
  BindEvent(cls, "SelectedObjCustomCallback", &Gestures2D::SelectedObjCustomCallback);
  BindEvent(cls, "UnselectedObjCustomCallback", &Gestures2D::UnselectedObjCustomCallback);
  BindEvent(cls, "SelectedObjDragBeginCustomCallback", &Gestures2D::SelectedObjDragBeginCustomCallback);
  BindEvent(cls, "SelectedObjDragCustomCallback", &Gestures2D::SelectedObjDragCustomCallback);
  BindEvent(cls, "SelectedObjDragEndCustomCallback", &Gestures2D::SelectedObjDragEndCustomCallback);
  BindEvent(cls, "InterruptDragCustomCallback", &Gestures2D::InterruptDragCustomCallback);
  BindEvent(cls, "ClickCustomCallback", &Gestures2D::ClickCustomCallback);
  BindEvent(cls, "LongTapStartCustomCallback", &Gestures2D::LongTapStartCustomCallback);
  BindEvent(cls, "LongTapCustomCallback", &Gestures2D::LongTapCustomCallback);
  BindEvent(cls, "LongTapEndCustomCallback", &Gestures2D::LongTapEndCustomCallback);
  BindEvent(cls, "PinchBeginCustomCallback", &Gestures2D::PinchBeginCustomCallback);
  BindEvent(cls, "PinchCustomCallback", &Gestures2D::PinchCustomCallback);
  BindEvent(cls, "PinchEndCustomCallback", &Gestures2D::PinchEndCustomCallback);
  BindEvent(cls, "CoverUICustomCallback", &Gestures2D::CoverUICustomCallback);
  BindEvent(cls, "EndUICustomCallback", &Gestures2D::EndUICustomCallback);
}

}  // namespace kestrin::runtime
