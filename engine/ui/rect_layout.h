#pragma once
// Where a UI object's rectangle lies on the screen, from the anchors, pivot, size delta
// and anchored position of it and its parents. The top canvas covers the screen; canvas
// units are pixels divided by the canvas scaler's factor. Rotation and scale of UI
// objects are not taken into account (the framework's screens use neither).

#include "engine/core/math.h"

namespace kestrin::engine {

class GameObject;

// The rectangle in canvas units, origin at the screen's lower left corner. An object
// without a rect transform takes its parent's rectangle.
Rect CanvasRect(const GameObject& object, Vec2 canvasSize);
// The size of the rectangle a rect transform lays out (its "rect" size).
Vec2 RectSize(const GameObject& object, Vec2 canvasSize);
// The size, in canvas units, of the canvas the object lies in: the current engine's
// screen divided by the nearest canvas scaler's factor (the screen itself without one).
Vec2 CanvasSizeOf(const GameObject& object);
// A screen point (pixels from the lower left) as a point of `object`'s rectangle space
// (its pivot at the origin), as the engine converts it for a screen-overlay canvas. The
// camera of a camera canvas is not modelled headless: the conversion is the same.
Vec2 ScreenPointToLocalPointInRectangle(const GameObject& object, Vec2 screenPoint);

// Rebuilds the layout under a rectangle at once: every graphic below it is laid out and
// its mesh rebuilt now. Counted, for tests.
struct LayoutRebuilder {
  static void ForceRebuildLayoutImmediate(GameObject& rectObject);
  static int rebuilds;
};

}  // namespace kestrin::engine
