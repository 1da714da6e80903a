/*
 * Converts points between screen pixels and world space from the camera's position, its
 * orthographic size and the current engine's screen size. Both directions share one scale and one
 * screen centre, so they undo each other while the scale is above zero.
 */
#include "engine/render/camera_projection.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/render/render_components.h"

namespace kestrin::engine {

namespace {
// World units per screen pixel.
float UnitsPerPixel(const Camera& camera) {
  const Application& app = Engine::Current().application();
  return camera.orthographicSize * 2 / static_cast<float>(app.screenHeight());
}
Vec2 ScreenCentre() {
  const Application& app = Engine::Current().application();
  return {static_cast<float>(app.screenWidth()) * 0.5f, static_cast<float>(app.screenHeight()) * 0.5f};
}
}  // namespace

Vec3 ScreenToWorldPoint(const Camera& camera, Vec3 screen) {
  Vec3 eye = camera.transform()->position();
  float unit = UnitsPerPixel(camera);
  Vec2 centre = ScreenCentre();
  return {eye.x + (screen.x - centre.x) * unit, eye.y + (screen.y - centre.y) * unit, screen.z};
}

Vec3 WorldToScreenPoint(const Camera& camera, Vec3 world) {
  Vec3 eye = camera.transform()->position();
  float unit = UnitsPerPixel(camera);
  Vec2 centre = ScreenCentre();
  // A zero, negative or NaN scale cannot be divided by sensibly, so every point then maps to the
  // screen centre.
  if (!(unit > 0)) return {centre.x, centre.y, world.z};
  return {centre.x + (world.x - eye.x) / unit, centre.y + (world.y - eye.y) / unit, world.z};
}

}  // namespace kestrin::engine
