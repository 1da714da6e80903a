#pragma once
// Screen and world points through an orthographic camera, as the headless engine models
// it: the camera looks down -z at its world position, its view `orthographicSize` world
// units half-high over the current engine's screen, the screen's centre on the camera.

#include "engine/core/math.h"

namespace kestrin::engine {

class Camera;

// A screen point (pixels from the lower left; z kept as the world z) in world space.
Vec3 ScreenToWorldPoint(const Camera& camera, Vec3 screen);
// A world point in screen pixels (z: the world z).
Vec3 WorldToScreenPoint(const Camera& camera, Vec3 world);

}  // namespace kestrin::engine
