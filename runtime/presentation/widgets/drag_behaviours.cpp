/*
 * Moves UI objects with the pointer by turning screen points into the parent's rectangle space and
 * writing them as local positions. UIDragAdsorption follows each drag event, then tweens to a
 * screen edge chosen by SnapToNearestEdge, which also places it at Start and in InitComponent.
 * UIDragComponent moves only while it has a camera, and passes begin, drag and end to registered
 * callbacks. During a drag it keeps a pointer to the event record, through which CancelDrag stops
 * the drag.
 */
#include "runtime/presentation/widgets/drag_behaviours.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/lua/lua.h"
#include "engine/lua/math_stack.h"
#include "engine/tween/tween_shortcuts.h"
#include "engine/ui/rect_layout.h"

namespace kestrin::runtime {

namespace lua = engine::lua;
using engine::Vec2;

Vec2 ScreenToParentPoint(const engine::GameObject& object, Vec2 screenPoint) {
  // A local position is relative to the parent, so callers can write the result to
  // SetLocalPosition unchanged.
  const engine::GameObject* parent = object.parent() ? object.parent() : &object;
  return engine::ScreenPointToLocalPointInRectangle(*parent, screenPoint);
}

namespace {
Vec2 ScreenSize() {
  const engine::Application& app = engine::Engine::Current().application();
  return {static_cast<float>(app.screenWidth()), static_cast<float>(app.screenHeight())};
}
}  // namespace

// ---- UIDragAdsorption ----

const engine::TypeInfo& UIDragAdsorption::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<UIDragAdsorption>("Kestrin.Runtime.UIDragAdsorption");
  return type;
}

void UIDragAdsorption::Awake() {
  // Null when the transform is not a RectTransform; SnapToNearestEdge then returns without moving
  // anything.
  rectTransform_ = dynamic_cast<engine::RectTransform*>(transform());
  button_ = GetComponent<engine::Button>();
}

void UIDragAdsorption::Start() {
  Vec2 screen = ScreenSize();
  SnapToNearestEdge({screen.x, screen.y * 0.5f});
}

void UIDragAdsorption::InitComponent(engine::Camera* camera) {
  uiCamera = camera;
  Vec2 screen = ScreenSize();
  SnapToNearestEdge({screen.x, screen.y * 0.5f});
}

void UIDragAdsorption::SnapToNearestEdge(Vec2 from) {
  if (!rectTransform_) return;
  Vec2 screen = ScreenSize();
  // The screen corners go through the same conversion as the start point, so all distances below
  // are in parent units whatever the canvas scale.
  Vec2 a = ScreenToParentPoint(*gameObject(), {0, 0});
  Vec2 b = ScreenToParentPoint(*gameObject(), screen);
  float sxMin = a.x, syMin = a.y, sxMax = b.x, syMax = b.y;
  Vec2 p = ScreenToParentPoint(*gameObject(), from);
  Vec2 size = engine::RectSize(*gameObject(), engine::CanvasSizeOf(*gameObject()));
  float rxMin = p.x, ryMin = p.y, rxMax = p.x + size.x, ryMax = p.y + size.y;
  // Example with the parent's origin at the lower left screen corner, a 1000 x 600 screen, a 100 x
  // 100 object and from (300, 20): left is 300, right 600, bottom 20 and top 480. The bottom is
  // nearest, so y becomes 50 and x 350, the centre of the rectangle.
  float left = std::abs(rxMin - sxMin), right = std::abs(sxMax - rxMax);
  float bottom = std::abs(ryMin - syMin), top = std::abs(ryMax - syMax);
  float hw = size.x * 0.5f, hh = size.y * 0.5f;
  float x, y;
  // std::clamp needs low <= high; a rectangle larger than the screen pins to the low side.
  auto clamp = [](float v, float lo, float hi) { return std::max(lo, std::min(v, hi)); };
  // The comparisons are strict: a tie between the axes goes to the bottom or top edge, and a tie
  // within an axis to the right or the top.
  if (std::min(left, right) < std::min(bottom, top)) {
    x = left < right ? sxMin + hw : sxMax - hw;
    y = clamp(ryMin + hh, syMin + hh, syMax - hh);
  } else {
    y = bottom < top ? syMin + hh : syMax - hh;
    x = clamp(rxMin + hw, sxMin + hw, sxMax - hw);
  }
  engine::TweenLocalMove(engine::Engine::Current().tweens(), *rectTransform_, {x, y, 0}, kSnapDuration);
}

void UIDragAdsorption::OnBeginDrag(engine::PointerEventData&) {
  // The button does not react for the length of the drag; OnEndDrag switches it on again once the
  // snap has started.
  if (button_) button_->interactable = false;
}

void UIDragAdsorption::OnDrag(engine::PointerEventData& event) {
  Vec2 p = ScreenToParentPoint(*gameObject(), event.position);
  transform()->SetLocalPosition({p.x, p.y, 0});
}

void UIDragAdsorption::OnEndDrag(engine::PointerEventData& event) {
  SnapToNearestEdge(event.position);
  if (button_) button_->interactable = true;
}

void UIDragAdsorption::BindLua(lua::State& lua) {
  lua::Class<UIDragAdsorption>(lua, "Kestrin.Runtime.UIDragAdsorption")
      .Base<engine::Behaviour>()
      .Field("uiCamera", &UIDragAdsorption::uiCamera)
      .Method("InitComponent", &UIDragAdsorption::InitComponent)
      .Params({"camera"})
      .Method("SnapToNearestEdge", &UIDragAdsorption::SnapToNearestEdge)
      .Params({"screenPoint"});
}

// ---- UIDragComponent ----

const engine::TypeInfo& UIDragComponent::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<UIDragComponent>("Kestrin.Runtime.UIDragComponent");
  return type;
}

void UIDragComponent::RegisterDragEvent(engine::Camera* camera, DragAction begin, DragAction drag, DragAction end) {
  dragCamera = camera;
  onBeginDrag = std::move(begin);
  onDrag = std::move(drag);
  onEndDrag = std::move(end);
  // Forgets the record of an earlier drag, so CancelDrag does nothing until the next begin or drag
  // event stores one.
  current_ = nullptr;
}

void UIDragComponent::CancelDrag() {
  if (current_) current_->pointerDrag.Reset();
}

void UIDragComponent::OnBeginDrag(engine::PointerEventData& event) {
  current_ = &event;
  if (onBeginDrag) onBeginDrag(event);
}

void UIDragComponent::OnDrag(engine::PointerEventData& event) {
  current_ = &event;
  // The object is moved before the callback runs, so the callback already sees the new position.
  if (dragCamera) {
    Vec2 p = ScreenToParentPoint(*gameObject(), event.position);
    transform()->SetLocalPosition({p.x, p.y, 0});
  }
  if (onDrag) onDrag(event);
}

void UIDragComponent::OnEndDrag(engine::PointerEventData& event) {
  // Cleared before the callback, so a handler that asks for the current record or calls CancelDrag
  // finds no drag in progress.
  current_ = nullptr;
  if (onEndDrag) onEndDrag(event);
}

void UIDragComponent::BindLua(lua::State& lua) {
  // Lua callbacks receive the pointer's screen position.
  auto wrap = [](std::function<void(Vec2)> f) -> DragAction {
    // An empty function must stay empty: wrapped in a lambda it would pass the handlers' null
    // tests and then throw when called.
    if (!f) return {};
    return [f](engine::PointerEventData& e) { f(e.position); };
  };
  lua::Class<UIDragComponent>(lua, "Kestrin.Runtime.UIDragComponent")
      .Base<engine::Behaviour>()
      .Field("dragCamera", &UIDragComponent::dragCamera)
      .Method("RegisterDragEvent",
              [wrap](UIDragComponent& self, engine::Camera* camera, std::function<void(Vec2)> begin,
                     std::function<void(Vec2)> drag, std::function<void(Vec2)> end) {
                self.RegisterDragEvent(camera, wrap(begin), wrap(drag), wrap(end));
              })
      .Params({"dragCamera", "onBeginDrag", "onDrag", "onEndDrag"})
      .Method("CancelDrag", &UIDragComponent::CancelDrag);
}

}  // namespace kestrin::runtime
