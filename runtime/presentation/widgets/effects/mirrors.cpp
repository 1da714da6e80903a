/*
 * Holds the two strategies that turn an image's triangle list into a mirrored one. Init stores the
 * settings and a reference to the image, and must run before Draw, which reads the image's current
 * rectangle. SimpleMirror changes positions and adds triangles; TiledMirror changes only texture
 * coordinates.
 */
#include "runtime/presentation/widgets/effects/mirrors.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/assets/bundle_assets.h"

namespace kestrin::runtime {

using engine::UIVertex;

namespace {
// ceil(x) as an integer, saturating, NaN giving 0.
long long CeilToInt(float x) {
  if (std::isnan(x)) return 0;
  double c = std::ceil(static_cast<double>(x));
  // As a double the largest long long rounds up to 2^63, so >= also catches that value, which the
  // cast could not represent.
  if (c >= static_cast<double>(std::numeric_limits<long long>::max())) return std::numeric_limits<long long>::max();
  if (c <= static_cast<double>(std::numeric_limits<long long>::min())) return std::numeric_limits<long long>::min();
  return static_cast<long long>(c);
}

bool IsEven(long long n) { return n % 2 == 0; }

// Takes the centre of the bounding box, not the average of the corners, so the two triangles of a
// rectangular tile give the same point.
engine::Vec2 GetTriangleCentre(const UIVertex& a, const UIVertex& b, const UIVertex& c) {
  float minX = std::min({a.position.x, b.position.x, c.position.x});
  float maxX = std::max({a.position.x, b.position.x, c.position.x});
  float minY = std::min({a.position.y, b.position.y, c.position.y});
  float maxY = std::max({a.position.y, b.position.y, c.position.y});
  return {(minX + maxX) * 0.5f, (minY + maxY) * 0.5f};
}
}  // namespace

// ---- SimpleMirror ----

void SimpleMirror::Init(MirrorType type, engine::Image* image, bool flip) {
  mirrorType_ = type;
  image_ = image;
  flip_ = flip;
}

void SimpleMirror::Draw(std::vector<UIVertex>& vertices) {
  engine::Image* image = image_.Get();
  if (!image) return;
  engine::Rect r = image->GetPixelAdjustedRect();
  bool squeezeX = mirrorType_ == MirrorType::Horizontal || mirrorType_ == MirrorType::All;
  bool squeezeY = mirrorType_ == MirrorType::Vertical || mirrorType_ == MirrorType::All;
  for (UIVertex& v : vertices) {
    // For r.x = -50 and width 100, the edges -50 and 50 become -50 and 0 without flip, and 0 and
    // 50 with it.
    if (squeezeX) v.position.x = flip_ ? (v.position.x - r.x) * 0.5f : (v.position.x + r.x) * 0.5f;
    if (squeezeY) v.position.y = flip_ ? (v.position.y + r.y) * 0.5f : (v.position.y + r.y + r.height) * 0.5f;
  }
  // This also cuts a trailing part triangle, which would otherwise shift the grouping of every
  // copy appended after it.
  MirrorUtils::RemoveInvalidVertex(vertices);
  MirrorUtils::MirrorVertex(r, vertices, mirrorType_);
}

// ---- TiledMirror ----

bool TiledMirror::CanDraw() const {
  engine::Image* image = image_.Get();
  return image && image->activeSprite();
}

void TiledMirror::Init(MirrorType type, engine::Image* image, bool /*flip*/) {
  mirrorType_ = type;
  image_ = image;
}

void TiledMirror::Draw(std::vector<UIVertex>& vertices) {
  engine::Image* image = image_.Get();
  engine::Sprite* picture = image ? image->activeSprite() : nullptr;
  if (!picture || vertices.size() < 3) return;
  engine::Vec4 uv = picture->outerUV;
  engine::Rect spriteRect = picture->rect();
  float tileWidth = spriteRect.width / image->pixelsPerUnit();
  float tileHeight = spriteRect.height / image->pixelsPerUnit();
  engine::Rect r = image->GetPixelAdjustedRect();
  bool alongX = mirrorType_ == MirrorType::Horizontal || mirrorType_ == MirrorType::All;
  bool alongY = mirrorType_ == MirrorType::Vertical || mirrorType_ == MirrorType::All;
  for (size_t i = 0; i + 2 < vertices.size(); i += 3) {
    engine::Vec2 c = GetTriangleCentre(vertices[i], vertices[i + 1], vertices[i + 2]);
    // A centre half a tile in gives 1 and keeps its coordinates; one and a half tiles in gives 2
    // and is mirrored.
    bool mirrorX = alongX && IsEven(CeilToInt((c.x - r.xMin()) / tileWidth));
    bool mirrorY = alongY && IsEven(CeilToInt((c.y - r.yMin()) / tileHeight));
    for (size_t k = i; k < i + 3; ++k) {
      engine::Vec4& t = vertices[k].uv0;
      // With the picture's u running from 0.2 to 0.6, 0.3 becomes 0.5. A tile cut off at 0.3 thus
      // shows 0.6 to 0.5, so the picture still continues from its neighbour's edge.
      if (mirrorX) t = {uv.x + uv.z - t.x, t.y, 0, 0};
      if (mirrorY) t = {t.x, uv.y + uv.w - t.y, 0, 0};
    }
  }
}

}  // namespace kestrin::runtime
