#pragma once
// Dragging UI objects: a floating button that follows the pointer and snaps to the
// nearest screen edge when let go, and a relay of drag events to Lua that can also move
// its object. Positions are in the parent's rectangle space.

#include <functional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/lua/fwd.h"
#include "engine/render/render_components.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/widgets.h"

namespace kestrin::runtime {

class UIDragAdsorption final : public engine::Behaviour,
                               public engine::IBeginDragHandler,
                               public engine::IDragHandler,
                               public engine::IEndDragHandler {
  KESTRIN_OBJECT(UIDragAdsorption, engine::Behaviour)

 public:
  static constexpr float kSnapDuration = 0.3f;
  engine::Ref<engine::Camera> uiCamera;

  // Takes the canvas camera and snaps from the right edge, half-way up.
  void InitComponent(engine::Camera* camera);
  // Tweens the object to the screen edge nearest the candidate rectangle whose minimum
  // corner is the screen point `from`.
  void SnapToNearestEdge(engine::Vec2 from);

  void OnBeginDrag(engine::PointerEventData& event) override;
  void OnDrag(engine::PointerEventData& event) override;
  void OnEndDrag(engine::PointerEventData& event) override;

  static void BindLua(engine::lua::State& lua);

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Ref<engine::RectTransform> rectTransform_;
  engine::Ref<engine::Button> button_;
};

class UIDragComponent final : public engine::Behaviour,
                              public engine::IBeginDragHandler,
                              public engine::IDragHandler,
                              public engine::IEndDragHandler {
  KESTRIN_OBJECT(UIDragComponent, engine::Behaviour)

 public:
  using DragAction = std::function<void(engine::PointerEventData&)>;
  DragAction onBeginDrag, onDrag, onEndDrag;
  // The object follows the pointer only while it is set.
  engine::Ref<engine::Camera> dragCamera;

  void RegisterDragEvent(engine::Camera* camera, DragAction begin, DragAction drag, DragAction end);
  // Ends the drag in progress: its record no longer names a dragged object, so no further
  // drag events come for it.
  void CancelDrag();
  // The record of the drag in progress, or null.
  engine::PointerEventData* currentEventData() const { return current_; }

  void OnBeginDrag(engine::PointerEventData& event) override;
  void OnDrag(engine::PointerEventData& event) override;
  void OnEndDrag(engine::PointerEventData& event) override;

  static void BindLua(engine::lua::State& lua);

 private:
  engine::PointerEventData* current_ = nullptr;
};

// The screen point in the rectangle space of the parent of `object` (its own space when
// it has no parent).
engine::Vec2 ScreenToParentPoint(const engine::GameObject& object, engine::Vec2 screenPoint);

}  // namespace kestrin::runtime
