#include "engine/ui/rect_layout.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"

namespace kestrin::engine {

Rect CanvasRect(const GameObject& object, Vec2 canvasSize) {
  const GameObject* parent = object.parent();
  if (object.GetComponent<Canvas>()) {
    bool nested = false;
    for (const GameObject* p = parent; p && !nested; p = p->parent()) nested = p->GetComponent<Canvas>() != nullptr;
    // The top canvas is the screen itself, whatever its own rectangle says.
    if (!nested) return {0, 0, canvasSize.x, canvasSize.y};
  }
  Rect outer = parent ? CanvasRect(*parent, canvasSize) : Rect{0, 0, canvasSize.x, canvasSize.y};
  auto* rect = dynamic_cast<const RectTransform*>(object.transform());
  if (!rect) return outer;
  Vec2 anchorMin{outer.x + outer.width * rect->anchorMin.x, outer.y + outer.height * rect->anchorMin.y};
  Vec2 anchorMax{outer.x + outer.width * rect->anchorMax.x, outer.y + outer.height * rect->anchorMax.y};
  Vec2 size = (anchorMax - anchorMin) + rect->sizeDelta;
  Vec2 pivotAt{anchorMin.x + (anchorMax.x - anchorMin.x) * rect->pivot.x + rect->anchoredPosition.x,
               anchorMin.y + (anchorMax.y - anchorMin.y) * rect->pivot.y + rect->anchoredPosition.y};
  return {pivotAt.x - size.x * rect->pivot.x, pivotAt.y - size.y * rect->pivot.y, size.x, size.y};
}

Vec2 RectSize(const GameObject& object, Vec2 canvasSize) {
  Rect r = CanvasRect(object, canvasSize);
  return {r.width, r.height};
}

}  // namespace kestrin::engine
