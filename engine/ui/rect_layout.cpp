/*
 * Works out rectangles from the top down: CanvasRect recurses to the parent first and places the
 * object inside the result. CanvasSizeOf supplies the canvas size that this recursion starts from,
 * and the screen point conversion combines the two. LayoutRebuilder is separate and works directly
 * on the graphics under an object.
 */
#include "engine/ui/rect_layout.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace kestrin::engine {

Rect CanvasRect(const GameObject& object, Vec2 canvasSize) {
  const GameObject* parent = object.parent();
  if (object.GetComponent<Canvas>()) {
    bool nested = false;
    // A canvas with another canvas above it is nested and is laid out like any other object.
    for (const GameObject* p = parent; p && !nested; p = p->parent()) nested = p->GetComponent<Canvas>() != nullptr;
    // The top canvas is the screen itself, whatever its own rectangle says.
    if (!nested) return {0, 0, canvasSize.x, canvasSize.y};
  }
  Rect outer = parent ? CanvasRect(*parent, canvasSize) : Rect{0, 0, canvasSize.x, canvasSize.y};
  auto* rect = dynamic_cast<const RectTransform*>(object.transform());
  if (!rect) return outer;
  Vec2 anchorMin{outer.x + outer.width * rect->anchorMin.x, outer.y + outer.height * rect->anchorMin.y};
  Vec2 anchorMax{outer.x + outer.width * rect->anchorMax.x, outer.y + outer.height * rect->anchorMax.y};
  // In an 800 by 600 parent, both anchors at 0.5, sizeDelta (200, 100), pivot 0.5 and position
  // (10, 0) put the pivot at (410, 300) and give (310, 250, 200, 100). With anchors 0 and 1,
  // sizeDelta is added to the parent's size instead: -20 gives a width of 780.
  Vec2 size = (anchorMax - anchorMin) + rect->sizeDelta;
  Vec2 pivotAt{anchorMin.x + (anchorMax.x - anchorMin.x) * rect->pivot.x + rect->anchoredPosition.x,
               anchorMin.y + (anchorMax.y - anchorMin.y) * rect->pivot.y + rect->anchoredPosition.y};
  return {pivotAt.x - size.x * rect->pivot.x, pivotAt.y - size.y * rect->pivot.y, size.x, size.y};
}

Vec2 RectSize(const GameObject& object, Vec2 canvasSize) {
  Rect r = CanvasRect(object, canvasSize);
  return {r.width, r.height};
}

Vec2 CanvasSizeOf(const GameObject& object) {
  const Application& app = Engine::Current().application();
  Vec2 screen{static_cast<float>(app.screenWidth()), static_cast<float>(app.screenHeight())};
  for (const GameObject* o = &object; o; o = o->parent())
    if (auto* scaler = o->GetComponent<CanvasScaler>()) {
      // A 1920 by 1080 screen with factor 1.5 is a canvas of 1280 by 720.
      float scale = scaler->ScaleFactor(screen);
      return {screen.x / scale, screen.y / scale};
    }
  return screen;
}

Vec2 ScreenPointToLocalPointInRectangle(const GameObject& object, Vec2 screenPoint) {
  const Application& app = Engine::Current().application();
  Vec2 canvas = CanvasSizeOf(object);
  // The width's ratio serves both axes, because the scaler divides both by one factor.
  float toCanvas = canvas.x / static_cast<float>(app.screenWidth());
  Vec2 p = screenPoint * toCanvas;
  Rect r = CanvasRect(object, canvas);
  Vec2 pivot{0.5f, 0.5f};
  if (auto* rect = dynamic_cast<const RectTransform*>(object.transform())) pivot = rect->pivot;
  return {p.x - (r.x + r.width * pivot.x), p.y - (r.y + r.height * pivot.y)};
}

int LayoutRebuilder::rebuilds = 0;

void LayoutRebuilder::ForceRebuildLayoutImmediate(GameObject& rectObject) {
  // Counts calls, not graphics: a call that finds no graphic still adds one.
  ++rebuilds;
  for (Graphic* g : rectObject.GetComponentsInChildren<Graphic>()) {
    g->SetLayoutDirty();
    g->Rebuild();
  }
}

}  // namespace kestrin::engine
