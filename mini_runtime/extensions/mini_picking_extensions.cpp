// The texture, screen-point and picking helpers of MiniKestrinEngineExtensions.
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/assets/bundle_assets.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/lua/lua.h"
#include "engine/lua/math_stack.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/physics3d/box_collider_3d.h"
#include "engine/render/render_components.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/widgets.h"
#include "mini_runtime/extensions/mini_kestrin_engine_extensions.h"

namespace kestrin::mini {
namespace {

using engine::Camera;
using engine::RaycastHit2D;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;

// Passed as the distance of the point queries and the 3D ray, so that no collider is left out for
// being too far away.
constexpr float kUnlimited = std::numeric_limits<float>::infinity();

// The world point of a screen point at depth 0, on the 2D plane.
Vec2 WorldAt(const Camera& camera, Vec2 screen) {
  // The z of the result is dropped, because the 2D queries take x and y alone.
  Vec3 world = camera.ScreenToWorldPoint({screen.x, screen.y, 0});
  return {world.x, world.y};
}

// The collider is read only after the hit has tested true; a miss becomes a null transform, which
// is what the single-result helpers return.
Transform* TransformOf(const RaycastHit2D& hit) { return hit ? hit.collider->transform() : nullptr; }

// Keeps the order of the hits and leaves duplicates in, so the result has as many entries as there
// were hits. No hits give an empty list.
std::vector<Transform*> TransformsOf(const std::vector<RaycastHit2D>& hits) {
  std::vector<Transform*> out;
  out.reserve(hits.size());
  for (const RaycastHit2D& hit : hits) out.push_back(hit.collider->transform());
  return out;
}

// The path between the world points of two screen points.
struct Path {
  // The direction is the full step from start to end, not a unit vector, and the length is its
  // size. From (0, 0) to (3, 4) the direction is (3, 4) and the length 5.
  Vec2 start, direction;
  float length;
};
Path PathBetween(const Camera& camera, Vec2 from, Vec2 to) {
  // Both points are converted before subtracting, so direction and length are in world units, not
  // pixels. Two equal screen points give a zero direction and length 0.
  Vec2 start = WorldAt(camera, from), end = WorldAt(camera, to);
  Vec2 direction = end - start;
  return {start, direction, std::hypot(direction.x, direction.y)};
}

// The queries run in the world that the camera's own object belongs to, so the camera must be
// attached to an object.
const engine::World& WorldOf(const Camera& camera) { return camera.gameObject()->world(); }

// Scripts must pass live objects: a missing one is a clear error, not a crash.
template <class T>
T& Live(T* object, const char* what) {
  // `what` opens the message, article included, as in "a camera is needed".
  if (!object) throw std::invalid_argument(std::string(what) + " is needed");
  return *object;
}

}  // namespace

std::shared_ptr<engine::Texture2D> MiniKestrinEngineExtensions::_CreateClearTexture2d(
    engine::Image& image, int width, int height, const engine::Texture2D* sourceTexture2D, float pixelsPerUnit) {
  // The sides given here size the new texture, even when a source is passed; the source's own
  // sides are used just for reading it.
  std::shared_ptr<engine::Texture2D> texture = engine::Texture2D::Create("", width, height);
  if (sourceTexture2D) {
    // The source is read whole and its pixels are laid into the new sides in sequence, so the
    // counts must agree but the shapes need not: a 4 x 2 source has the 8 pixels a 2 x 4 texture
    // needs, while a 3 x 3 one with 9 is refused. Nothing is scaled.
    std::vector<engine::Color> pixels =
        sourceTexture2D->GetPixels(0, 0, sourceTexture2D->width(), sourceTexture2D->height());
    texture->SetPixels(0, 0, width, height, pixels);
  }
  texture->Apply();
  // The sprite is built from a plain reference to the texture, so the shared pointer to the
  // texture is handed to the image along with the sprite.
  auto sprite = std::make_shared<engine::Sprite>(*texture);
  sprite->pixelsPerUnit = pixelsPerUnit;
  image.SetOwnedSprite(sprite, texture);
  // This is the same texture the image shows, not a copy, so the caller can go on painting it, for
  // example with _ChangePixelColorByCircle.
  return texture;
}

Vec2 MiniKestrinEngineExtensions::_ScreenPoint2Pixel(engine::RectTransform& rect, Vec2 screenPos, Camera*) {
  // Headless, a camera canvas converts as the overlay does: the camera changes nothing.
  const engine::GameObject& object = *rect.gameObject();
  // The local point is measured from the pivot. In a 200 x 100 rectangle with a centred pivot, the
  // lower-left corner is (-100, -50), and adding half the size makes it (0, 0); the centre becomes
  // (100, 50).
  Vec2 local = engine::ScreenPointToLocalPointInRectangle(object, screenPos);
  // The size is worked out with the canvas size as an input rather than read from sizeDelta, which
  // is not the full size when the anchors are apart.
  Vec2 size = engine::RectSize(object, engine::CanvasSizeOf(object));
  return {local.x + size.x / 2, local.y + size.y / 2};
}

Transform* MiniKestrinEngineExtensions::_GetRaycastHit2DRaycastTransform(Vec2 origin, const Camera& camera) {
  // Takes the start of the camera's ray and drops its z. With the zero direction below, the cast
  // goes nowhere and tests just that one point.
  Vec3 at = camera.ScreenPointToRay(origin).origin;
  return TransformOf(
      engine::Raycast2D(WorldOf(camera), {at.x, at.y}, {0, 0}, kUnlimited, engine::kDefaultRaycastLayers));
}

std::vector<Transform*> MiniKestrinEngineExtensions::_GetRaycastHit2DRaycastAllTransform(Vec2 origin,
                                                                                         const Camera& camera) {
  // The same point test as the single form, but returning the transforms of all the hits.
  Vec3 at = camera.ScreenPointToRay(origin).origin;
  return TransformsOf(
      engine::RaycastAll2D(WorldOf(camera), {at.x, at.y}, {0, 0}, kUnlimited, engine::kDefaultRaycastLayers));
}

Transform* MiniKestrinEngineExtensions::_GetRaycastHit2DLineRaycastTransform(Vec2 origin, Vec2 direction,
                                                                             const Camera& camera) {
  // The ray origins of the two points: on the 2D plane, the same places as at depth 0.
  Path path = PathBetween(camera, origin, direction);
  // `direction` names a second screen point, not a vector. The path's length is the cast's limit,
  // so colliders beyond the end point are not reported.
  return TransformOf(
      engine::Raycast2D(WorldOf(camera), path.start, path.direction, path.length, engine::kDefaultRaycastLayers));
}

std::vector<Transform*> MiniKestrinEngineExtensions::_GetRaycastHit2DLineCastAllTransform(Vec2 origin, Vec2 direction,
                                                                                          const Camera& camera) {
  // Uses the same path as the single line cast, so both helpers look along the same segment.
  Path path = PathBetween(camera, origin, direction);
  return TransformsOf(
      engine::RaycastAll2D(WorldOf(camera), path.start, path.direction, path.length, engine::kDefaultRaycastLayers));
}

Transform* MiniKestrinEngineExtensions::_GetRaycastHit2DCircleCastTransform(Vec2 origin, float radius, Vec2 direction,
                                                                            const Camera& camera) {
  // The two points are in pixels but the radius is in world units and is passed on unconverted.
  // When the points are equal, the path has length 0 and the disc stays in place.
  Path path = PathBetween(camera, origin, direction);
  return TransformOf(engine::CircleCast2D(WorldOf(camera), path.start, radius, path.direction, path.length,
                                          engine::kDefaultRaycastLayers));
}

std::vector<Transform*> MiniKestrinEngineExtensions::_GetRaycastHit2DCircleCastAllTransform(Vec2 origin, float radius,
                                                                                            Vec2 direction,
                                                                                            const Camera& camera) {
  // The same sweep as the single form; an object can appear more than once if several of its
  // colliders are hit, since TransformsOf does not merge entries.
  Path path = PathBetween(camera, origin, direction);
  return TransformsOf(engine::CircleCastAll2D(WorldOf(camera), path.start, radius, path.direction, path.length,
                                              engine::kDefaultRaycastLayers));
}

Transform* MiniKestrinEngineExtensions::_GetRaycastHit3DTransform(Vec3 origin, const Camera& camera) {
  // Only x and y of `origin` count as the screen point; its z is ignored. This helper uses the
  // whole ray, direction included, whereas the 2D point helpers use just its origin.
  engine::RaycastHit3D hit = engine::Raycast3D(WorldOf(camera), camera.ScreenPointToRay({origin.x, origin.y}),
                                               kUnlimited, engine::kDefaultRaycastLayers);
  return hit ? hit.collider->transform() : nullptr;
}

// Called from BindLua with the class it is filling. The lambdas take pointers, because a script
// may pass nil, and Live turns those into references or throws before the helper runs.
void MiniKestrinEngineExtensions::BindPickingHelpers(engine::lua::Class<MiniKestrinEngineExtensions>& c) {
  using engine::Image;
  using engine::RectTransform;
  using engine::Texture2D;
  c.StaticMethod("_CreateClearTexture2d",
                 [](Image* image, int width, int height, Texture2D* source, float pixelsPerUnit) {
                   // The source goes through as a plain pointer without Live, because null is a
                   // valid choice here: it leaves the new texture clear.
                   return _CreateClearTexture2d(Live(image, "an image"), width, height, source, pixelsPerUnit);
                 })
      .Params({"image", "width:px", "height:px", "sourceTexture2D", "pixelsPerUnit"})
      .StaticMethod("_ScreenPoint2Pixel",
                    [](RectTransform* rect, Vec2 screenPos, Camera* camera) {
                      // The camera is not checked either, since the helper does not use it;
                      // scripts may pass nil.
                      return _ScreenPoint2Pixel(Live(rect, "a rectangle transform"), screenPos, camera);
                    })
      .Params({"rectTransform", "screenPos", "camera"})
      .StaticMethod("_GetRaycastHit2DRaycastTransform",
                    [](Vec2 origin, Camera* camera) {
                      // The point and path helpers do need a camera, both for the screen
                      // conversion and for finding the world to query, so nil is rejected here and
                      // in the bindings below.
                      return _GetRaycastHit2DRaycastTransform(origin, Live(camera, "a camera"));
                    })
      .Params({"origin", "camera"})
      .StaticMethod("_GetRaycastHit2DRaycastAllTransform",
                    [](Vec2 origin, Camera* camera) {
                      return _GetRaycastHit2DRaycastAllTransform(origin, Live(camera, "a camera"));
                    })
      .Params({"origin", "camera"})
      .StaticMethod("_GetRaycastHit2DLineRaycastTransform",
                    [](Vec2 origin, Vec2 direction, Camera* camera) {
                      // The arguments keep the helper's order: both points are screen points in
                      // pixels, and the second is where the line ends.
                      return _GetRaycastHit2DLineRaycastTransform(origin, direction, Live(camera, "a camera"));
                    })
      .Params({"origin", "direction", "camera"})
      .StaticMethod("_GetRaycastHit2DLineCastAllTransform",
                    [](Vec2 origin, Vec2 direction, Camera* camera) {
                      return _GetRaycastHit2DLineCastAllTransform(origin, direction, Live(camera, "a camera"));
                    })
      .Params({"origin", "direction", "camera"})
      .StaticMethod("_GetRaycastHit2DCircleCastTransform",
                    [](Vec2 origin, float radius, Vec2 direction, Camera* camera) {
                      // The radius sits between the two points, unlike in the line bindings, so
                      // scripts that switch between the two have to reorder their arguments.
                      return _GetRaycastHit2DCircleCastTransform(origin, radius, direction, Live(camera, "a camera"));
                    })
      .Params({"origin", "radius", "direction", "camera"})
      .StaticMethod("_GetRaycastHit2DCircleCastAllTransform",
                    [](Vec2 origin, float radius, Vec2 direction, Camera* camera) {
                      return _GetRaycastHit2DCircleCastAllTransform(origin, radius, direction,
                                                                    Live(camera, "a camera"));
                    })
      .Params({"origin", "radius", "direction", "camera"})
      .StaticMethod(
          "_GetRaycastHit3DTransform",
          [](Vec3 origin, Camera* camera) { return _GetRaycastHit3DTransform(origin, Live(camera, "a camera")); })
      .Params({"origin", "camera"});
}

}  // namespace kestrin::mini
