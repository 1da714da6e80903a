/*
 * Implements five separate UI graphics over the engine's Image and Graphic. IconImage, ImageSlider
 * and LineImage override OnPopulateMesh in the same pattern: they hand cases they don't cover,
 * such as a missing sprite, back to Image, and otherwise compute a rectangle and add quads with
 * the sprite's UVs. UIPolygon replaces the hit test instead. Rebuilds are requested in different
 * ways: ImageSlider asks for one when its value is set, while LineImage compares the camera and
 * its own placement every frame.
 */
#include "runtime/presentation/widgets/image/image_widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/bundle_assets.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/lua/lua.h"
#include "engine/lua/math_stack.h"
#include "engine/render/camera_projection.h"
#include "engine/render/render_components.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_layout.h"

namespace kestrin::runtime {

namespace lua = engine::lua;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

// ---- UIPolygon ----

const engine::TypeInfo& UIPolygon::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<UIPolygon>("UIPolygon");
  return type;
}

bool UIPolygon::IsRaycastLocationValid(Vec2 canvasPoint) const {
  // Looked up on the first hit test and kept; while none is found, each test looks again.
  if (!polygon_) polygon_ = GetComponent<engine::PolygonCollider2D>();
  engine::Canvas* c = canvas();
  engine::Camera* camera = c ? c->worldCamera.Get() : nullptr;
  if (!polygon_ || !camera) {
    engine::EngineLog::Error("UIPolygon: " + gameObject()->name() + " needs a polygon collider and an event camera");
    return false;
  }
  const engine::Application& app = engine::Engine::Current().application();
  // Converts canvas units to screen pixels. One factor, taken from the widths, serves both axes,
  // which relies on the canvas being scaled uniformly: a 1920 pixel screen over a 1280 unit canvas
  // gives 1.5, so (100, 200) becomes (150, 300).
  float toScreen = static_cast<float>(app.screenWidth()) / engine::CanvasSizeOf(*gameObject()).x;
  Vec3 world = engine::ScreenToWorldPoint(*camera, {canvasPoint.x * toScreen, canvasPoint.y * toScreen, 0});
  return polygon_->OverlapPoint({world.x, world.y});
}

void UIPolygon::BindLua(lua::State& lua) { lua::Class<UIPolygon>(lua, "UIPolygon").Base<engine::Image>(); }

// ---- EmptyGraphicRaycast ----

const engine::TypeInfo& EmptyGraphicRaycast::StaticType() {
  // The prefix is part of the name; BindLua registers the class under the same string, so the two
  // have to change together.
  static const engine::TypeInfo type = engine::TypeInfo::Make<EmptyGraphicRaycast>("Model.EmptyGraphicRaycast");
  return type;
}

void EmptyGraphicRaycast::BindLua(lua::State& lua) {
  lua::Class<EmptyGraphicRaycast>(lua, "Model.EmptyGraphicRaycast").Base<engine::Graphic>();
}

// ---- IconImage ----

const engine::TypeInfo& IconImage::StaticType() {
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<IconImage>("IconImage", [](engine::TypeBuilder<IconImage>& t) {
        t.Field("scale", &IconImage::scale)
            .Field("isSceneItemIcon", &IconImage::isSceneItemIcon)
            .Field("offset", &IconImage::offset)
            .Field("sameScale", &IconImage::sameScale);
      });
  return type;
}

// Scale and offset are stored before the sprite is passed on, so a rebuild that follows from
// SetSprite already reads the new values.
void IconImage::SetIcon(engine::Sprite* picture, float newScale, float offsetX, float offsetY) {
  offset = {offsetX, offsetY, 0};
  scale = newScale;
  SetSprite(picture);
}

void IconImage::OnPopulateMesh(engine::VertexHelper& mesh) {
  engine::Sprite* picture = activeSprite();
  // The fitting below covers only simple pictures marked as scene item icons; everything else is
  // drawn by Image, without scale or offset.
  if (!picture || !isSceneItemIcon || type != engine::ImageType::Simple) return Image::OnPopulateMesh(mesh);
  engine::Rect r = GetPixelAdjustedRect();
  engine::Rect s = picture->rect();
  // A sprite of no size has no aspect to fit, so the rectangle stays as it is.
  if (s.width * s.width + s.height * s.height > 0) {
    Vec2 pivot = rectTransform() ? rectTransform()->pivot : Vec2{0.5f, 0.5f};
    float rs = s.width / s.height;
    // The picture keeps its aspect: the side that is too long is shortened and the space freed is
    // shared out by the pivot. A 200 by 100 sprite in a 100 by 100 rectangle keeps width 100, gets
    // height 50, and with pivot 0.5 its y moves up by 25.
    if (rs > r.width / r.height) {
      float h = r.height;
      r.height = r.width * (1 / rs);
      r.y += (h - r.height) * pivot.y;
    } else {
      float w = r.width;
      r.width = r.height * rs;
      r.x += (w - r.width) * pivot.x;
    }
    // Multiplying the corner by the scale grows the icon about the local origin. The offset is
    // given for an icon DESIGN_SIZE wide, so 20 on a fitted width of 100 moves it by 10. With x
    // -50 and scale 2 the new x is -90. It uses the unscaled size, so width and height must be
    // multiplied last.
    r.x = r.x * scale + offset.x * r.width / DESIGN_SIZE;
    r.y = r.y * scale + offset.y * r.height / DESIGN_SIZE;
    r.width *= scale;
    r.height *= scale;
  }
  Vec4 d = DrawingDimensions(r);
  Vec4 uv = picture->outerUV;
  mesh.AddQuad({d.x, d.y}, {d.z, d.w}, {uv.x, uv.y}, {uv.z, uv.w}, engine::Color32::From(color));
}

void IconImage::BindLua(lua::State& lua) {
  lua::Class<IconImage>(lua, "IconImage")
      .Base<engine::Image>()
      .Field("scale", &IconImage::scale)
      .Field("isSceneItemIcon", &IconImage::isSceneItemIcon)
      .Field("offset", &IconImage::offset)
      .Field("sameScale", &IconImage::sameScale)
      .Constant("DESIGN_SIZE", DESIGN_SIZE)
      .Method("SetIcon", &IconImage::SetIcon)
      .Params({"_sprite", "_scale", "offsetX", "offsetY"});
}

// ---- ImageSlider ----

std::array<float, 4> ImageSlider::xs_, ImageSlider::ys_, ImageSlider::us_, ImageSlider::vs_;

const engine::TypeInfo& ImageSlider::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<ImageSlider>(
      "ImageSlider", [](engine::TypeBuilder<ImageSlider>& t) { t.Field("value", &ImageSlider::value_); });
  return type;
}

void ImageSlider::SetValue(float value) {
  value_ = value > 0 ? std::min(value, 1.f) : 0.f;
  // The value changes only where the mesh is cut, so marking the vertices is enough.
  SetVerticesDirty();
}

void ImageSlider::OnPopulateMesh(engine::VertexHelper& mesh) {
  // Without a sprite the whole rectangle is drawn, whatever the value.
  if (!activeSprite()) return Image::OnPopulateMesh(mesh);
  // An empty bar adds no geometry at all.
  if (value_ <= 0) return;
  switch (type) {
    case engine::ImageType::Simple:
      return FillSimple(mesh);
    case engine::ImageType::Sliced:
      return FillSliced(mesh);
    default:
      // Other image types are drawn uncut, and the error is logged at each rebuild.
      engine::EngineLog::Error(std::string("ImageSlider Notsupport Type: ") + engine::ImageTypeName(type));
      return Image::OnPopulateMesh(mesh);
  }
}

// Position and u are cut by the same share, so the picture is cropped from the right and not
// squeezed. From x 0 to 200 with u 0 to 1, a value of 0.25 ends the quad at x 50 and u 0.25.
void ImageSlider::FillSimple(engine::VertexHelper& mesh) {
  Vec4 d = DrawingDimensions(GetPixelAdjustedRect());
  Vec4 uv = activeSprite()->outerUV;
  float xr = d.z - (d.z - d.x) * (1 - value_);
  float ur = uv.z - (uv.z - uv.x) * (1 - value_);
  mesh.AddQuad({d.x, d.y}, {xr, d.w}, {uv.x, uv.y}, {ur, uv.w}, engine::Color32::From(color));
}

// Builds a three by three grid from four stops per axis, moving the horizontal stops back to the
// fill end. The stop arrays are static and shared by all sliders, so they hold meaningful values
// only within one call, and two calls must not overlap.
void ImageSlider::FillSliced(engine::VertexHelper& mesh) {
  engine::Sprite* picture = activeSprite();
  Vec4 border = picture->border;
  if (border.x == 0 && border.y == 0 && border.z == 0 && border.w == 0) return FillSimple(mesh);
  engine::Rect r = GetPixelAdjustedRect();
  engine::Rect transformRect = rect();
  float ppu = multipliedPixelsPerUnit();
  // Sprite borders and padding are in pixels; dividing by ppu brings them to the rectangle's
  // units. The order is left, bottom, right, top.
  Vec4 b{border.x / ppu, border.y / ppu, border.z / ppu, border.w / ppu};
  Vec4 p{picture->padding.x / ppu, picture->padding.y / ppu, picture->padding.z / ppu, picture->padding.w / ppu};
  // Borders follow the rectangle, then shrink to fit it.
  auto fit = [](float& lo, float& hi, float size, float transformSize) {
    if (transformSize != 0) {
      lo *= size / transformSize;
      hi *= size / transformSize;
    }
    // Opposite borders that don't fit are shrunk in proportion: 30 and 30 in a width of 40 become
    // 20 and 20. Without this the inner stops would cross.
    float sum = lo + hi;
    if (sum != 0 && sum > size) {
      lo *= size / sum;
      hi *= size / sum;
    }
  };
  fit(b.x, b.z, r.width, transformRect.width);
  fit(b.y, b.w, r.height, transformRect.height);
  Vec4 outer = picture->outerUV, inner = picture->innerUV();
  float bl = b.x, bb = b.y, br = b.z, bt = b.w;
  float pl = p.x, pb = p.y, pr = p.z, pt = p.w;
  // The fill end, measured from the rectangle's left side, so that a value of 1 lands on the edge
  // of the right padding.
  float e = (r.width - pr) * value_;
  // The u at the fill end, linear inside its segment; a segment of no width ends there.
  auto lerpU = [](float uEnd, float uStart, float toEnd, float length) {
    return length != 0 ? uEnd - (uEnd - uStart) * toEnd / length : uEnd;
  };
  // The fill end lies in the left border, the centre or the right border. For width 200, borders
  // of 30 and no padding, a value of 0.1 gives e = 20, in the left border, with u two thirds of
  // the way from outer.x to inner.x; 0.5 gives e = 100, halfway through the centre; 0.95 gives e =
  // 190, in the right border. Stops beyond e collapse onto it, and those columns have no width, so
  // their u values don't show.
  if (e <= bl) {
    float ue = lerpU(inner.x, outer.x, bl - e, bl - pl);
    xs_ = {pl, e, e, e};
    us_ = {outer.x, ue, inner.z, ue};
  } else if (e <= r.width - br) {
    float ue = lerpU(inner.z, inner.x, (r.width - br) - e, (r.width - br) - bl);
    xs_ = {pl, bl, e, e};
    us_ = {outer.x, inner.x, ue, ue};
  } else {
    float ue = lerpU(outer.z, inner.z, (r.width - pr) - e, (r.width - pr) - (r.width - br));
    xs_ = {pl, bl, r.width - br, e};
    us_ = {outer.x, inner.x, inner.z, ue};
  }
  ys_ = {pb, bb, r.height - bt, r.height - pt};
  vs_ = {outer.y, inner.y, inner.w, outer.w};
  // The stops were measured from the rectangle's corner; now they move into local coordinates.
  for (float& x : xs_) x += r.x;
  for (float& y : ys_) y += r.y;
  mesh.Clear();
  engine::Color32 c = engine::Color32::From(color);
  for (size_t col = 0; col < 3; ++col)
    for (size_t row = 0; row < 3; ++row)
      mesh.AddQuad({xs_[col], ys_[row]}, {xs_[col + 1], ys_[row + 1]}, {us_[col], vs_[row]},
                   {us_[col + 1], vs_[row + 1]}, c);
}

void ImageSlider::BindLua(lua::State& lua) {
  lua::Class<ImageSlider>(lua, "ImageSlider")
      .Base<engine::Image>()
      .Property("Value", &ImageSlider::Value, &ImageSlider::SetValue);
}

// ---- LineImage ----

const engine::TypeInfo& LineImage::StaticType() {
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<LineImage>("LineImage", [](engine::TypeBuilder<LineImage>& t) {
        t.Field("checkCameraSize", &LineImage::checkCameraSize)
            .Field("checkLocalToWorldMatrix", &LineImage::checkLocalToWorldMatrix)
            .Field("checkWorldToLocalMatrix", &LineImage::checkWorldToLocalMatrix);
      });
  return type;
}

engine::Camera* LineImage::WorldCamera() const {
  engine::Canvas* c = canvas();
  return c ? c->worldCamera.Get() : nullptr;
}

// Both matrices follow from position, rotation and scale, so comparing these three replaces
// comparing matrices.
LineImage::Placement LineImage::CurrentPlacement() const {
  return {transform()->position(), transform()->rotation(), transform()->lossyScale()};
}

// Records starting values so that Update reacts to later changes and not to the state the line
// started in.
void LineImage::Start() {
  engine::Camera* camera = WorldCamera();
  if (checkCameraSize && camera) lastCameraSize_ = camera->orthographicSize;
  if (checkLocalToWorldMatrix && checkWorldToLocalMatrix) lastLocalToWorld_ = lastWorldToLocal_ = CurrentPlacement();
}

void LineImage::Update() {
  bool dirty = false;
  engine::Camera* camera = WorldCamera();
  // The comparison is with the size last acted on, not last frame's, so a slow zoom still adds up:
  // steps of 0.004 trigger a rebuild on the third.
  if (checkCameraSize && camera && std::abs(camera->orthographicSize - lastCameraSize_) > 0.01f) {
    lastCameraSize_ = camera->orthographicSize;
    dirty = true;
  }
  Placement now = CurrentPlacement();
  if (checkLocalToWorldMatrix && !(now == lastLocalToWorld_)) {
    lastLocalToWorld_ = now;
    dirty = true;
  }
  // Each check keeps its own last placement, so either flag works with the other off.
  if (checkWorldToLocalMatrix && !(now == lastWorldToLocal_)) {
    lastWorldToLocal_ = now;
    dirty = true;
  }
  // Several changes in one frame lead to a single request.
  if (dirty) SetAllDirty();
}

void LineImage::OnPopulateMesh(engine::VertexHelper& mesh) {
  engine::Sprite* picture = activeSprite();
  engine::Camera* camera = WorldCamera();
  if (!picture || !camera || type != engine::ImageType::Simple) return Image::OnPopulateMesh(mesh);
  engine::Rect r = rect();
  engine::Transform* t = transform();
  // Both corners are projected to the screen because the line's thickness in pixels depends on the
  // camera as well as on the transform.
  Vec3 worldMin = t->TransformPoint({r.x, r.y, 0});
  Vec3 a = engine::WorldToScreenPoint(*camera, worldMin);
  Vec3 b = engine::WorldToScreenPoint(*camera, t->TransformPoint({r.x + r.width, r.y + r.height, 0}));
  // Moves the upper right corner to a screen position and converts it back to a local size; the
  // lower left corner stays fixed.
  auto setMax = [&](float sx, float sy) {
    Vec3 local = t->InverseTransformPoint(engine::ScreenToWorldPoint(*camera, {sx, sy, worldMin.z}));
    r.width = local.x - r.x;
    r.height = local.y - r.y;
  };
  // Only an axis thinner than a pixel is widened. Corners at (100, 50) and (400, 50.3) give an
  // upper corner of (400, 51); at (100.2, 50.3) both axes are thin and it becomes (101, 51). A
  // line thick enough on both keeps its rectangle unchanged.
  if (b.x - a.x < 1)
    setMax(a.x + 1, b.y - a.y < 1 ? a.y + 1 : b.y);
  else if (b.y - a.y < 1)
    setMax(b.x, a.y + 1);
  Vec4 d = DrawingDimensions(r);
  Vec4 uv = picture->outerUV;
  mesh.AddQuad({d.x, d.y}, {d.z, d.w}, {uv.x, uv.y}, {uv.z, uv.w}, engine::Color32::From(color));
}

// Update reads the flags every frame, so a script can switch a check on or off while the line is
// live.
void LineImage::BindLua(lua::State& lua) {
  lua::Class<LineImage>(lua, "LineImage")
      .Base<engine::Image>()
      .Field("checkCameraSize", &LineImage::checkCameraSize)
      .Field("checkLocalToWorldMatrix", &LineImage::checkLocalToWorldMatrix)
      .Field("checkWorldToLocalMatrix", &LineImage::checkWorldToLocalMatrix);
}

}  // namespace kestrin::runtime
