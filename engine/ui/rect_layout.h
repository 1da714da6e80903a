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

}  // namespace kestrin::engine
