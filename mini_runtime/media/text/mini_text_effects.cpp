/*
 * Rewrites the vertices of a text's mesh while it is being rebuilt. Letter spacing and the outline
 * read the mesh as a triangle stream with six entries per character, while the curve and the
 * gradient edit the mesh vertices in place by index. The outline runs the spacing stage first and
 * then replaces the whole mesh with grown triangles, which it does only once Start has found the
 * shader and made a material. Each effect leaves the mesh alone while it is disabled or the mesh
 * is empty.
 */
#include "mini_runtime/media/text/mini_text_effects.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/core/utf8.h"
#include "engine/lua/lua.h"
#include "engine/lua/math_stack.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widgets.h"

namespace kestrin::mini {

namespace {

// This list and the two below each feed both the type registration and the Lua class, so a field
// added here appears in both under the same name.
constexpr auto kSpacingFields = [](auto& fields) { fields.Field("Spacing", &MiniTextEffectSpacing::Spacing); };
constexpr auto kOutlineFields = [](auto& fields) {
  fields.Field("OutlineColor", &MiniTextEffectOutline::OutlineColor)
      .Field("OutlineWidth", &MiniTextEffectOutline::OutlineWidth)
      .Field("Spacing", &MiniTextEffectOutline::Spacing);
};
constexpr auto kCurveFields = [](auto& fields) {
  fields.Field("radius", &MiniTextEffectCurve::radius).Field("spaceCoff", &MiniTextEffectCurve::spaceCoff);
};

// Relies on the anchors being numbered row by row, left to right with three to a row: value 5
// gives 5 % 3 = 2, Right.
HorizontalAligmentType AlignmentOf(engine::TextAnchor anchor) {
  return static_cast<HorizontalAligmentType>(static_cast<int>(anchor) % 3);
}

// UTF-16 units of each line of `text`, split on line feeds.
std::vector<int> LineLengths(const std::string& text) {
  // Starts with one open line, so an empty text gives {0} and "ab\n" gives {2, 0}: a trailing line
  // feed opens an empty last line.
  std::vector<int> lengths{0};
  for (char32_t c : engine::DecodeUtf8(text)) {
    if (c == U'\n')
      lengths.push_back(0);
    else
      lengths.back() += c > 0xFFFF ? 2 : 1;
  }
  return lengths;
}

// A vector of no length comes back as zero instead of dividing by zero, so a collapsed glyph edge
// simply loses the comparison in ExpandGlyphQuads.
engine::Vec2 Normalised(engine::Vec2 v) {
  float length = std::sqrt(v.x * v.x + v.y * v.y);
  return length > 0 ? engine::Vec2{v.x / length, v.y / length} : engine::Vec2{0, 0};
}

engine::Vec2 XY(const engine::Vec3& v) { return {v.x, v.y}; }
engine::Vec2 XY(const engine::Vec4& v) { return {v.x, v.y}; }
engine::Vec2 Minus(engine::Vec2 a, engine::Vec2 b) { return {a.x - b.x, a.y - b.y}; }
float Length(engine::Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// The difference is taken as int, so a falling channel does not wrap: 200 to 100 at 0.5 gives 150.
// `t` must lie within 0 to 1 for the result to fit a byte; the fraction is cut off, not rounded.
uint8_t LerpChannel(uint8_t from, uint8_t to, float t) {
  return static_cast<uint8_t>(static_cast<float>(from) + static_cast<float>(to - from) * t);
}

}  // namespace

// Walks the stream line by line, works out for each character how many steps of `spacing` it
// moves, and writes the moved corners back to the mesh's four-vertex quads. In the two-line text
// "ab\ncd" the first line covers entries 0 to 17, line feed included, and the second 18 to 29.
void ApplyLetterSpacing(engine::VertexHelper& mesh, const engine::Text& text, float spacing) {
  const HorizontalAligmentType alignment = AlignmentOf(text.alignment);
  std::vector<engine::UIVertex> stream;
  mesh.GetUIVertexStream(stream);
  const std::vector<int> lengths = LineLengths(text.text);
  const int streamSize = static_cast<int>(stream.size());
  int start = 0;
  for (size_t i = 0; i < lengths.size(); ++i) {
    const bool last = i + 1 == lengths.size();
    const MiniTextSpacingLine line(start, lengths[i] + (last && i > 0 ? 0 : 1));
    start = line.EndVertexIndex + 1;
    // Stays one below a multiple of six, which the divisions below rely on. In "ab\ncd" the first
    // line gives 17 - 0 and the last 29 - 18 + 6, both 17, which divides to two characters.
    const int charCount = line.EndVertexIndex - line.StartVertexIndex + (last ? 6 : 0);
    // The line lengths come from the string and the entries from the mesh, so a mesh shorter than
    // its text ends the loop here instead of reading past the stream.
    for (int j = line.StartVertexIndex; j <= line.EndVertexIndex && j < streamSize; ++j) {
      engine::UIVertex& v = stream[static_cast<size_t>(j)];
      const int s = j - line.StartVertexIndex;
      float steps = 0;
      switch (alignment) {
        case HorizontalAligmentType::Left:
          steps = static_cast<float>(s / 6);
          break;
        case HorizontalAligmentType::Center: {
          // An even number of characters has no middle one, so half a step is added. With
          // charCount 17 the two characters get 0 - 1 + 0.5 = -0.5 and 1 - 1 + 0.5 = 0.5.
          const float h = (charCount / 6) % 2 == 0 ? 0.5f : 0.f;
          steps = static_cast<float>(s / 6 - charCount / 12) + h;
          break;
        }
        case HorizontalAligmentType::Right:
          // Division truncates toward zero, so with charCount 17 entries 0 to 5 give -2 + 1 = -1
          // and entries 6 to 11 give -1 + 1 = 0: the last character stays and the one before it
          // moves one step left.
          steps = static_cast<float>((s - charCount) / 6 + 1);
          break;
      }
      v.position.x += spacing * steps;
      const int corner = j % 6;
      // Entries 3 and 5 repeat vertices 2 and 0 of the same quad, which have already been written
      // with the same shift.
      if (corner == 3 || corner == 5) continue;
      // Corner 4 is the quad's vertex 3 and corners 0 to 2 map to themselves: entry 10 belongs to
      // quad 1, corner 4, so it becomes vertex 7.
      const int vertex = (j / 6) * 4 + (corner == 4 ? 3 : corner);
      if (vertex < mesh.currentVertCount()) mesh.SetUIVertex(v, vertex);
    }
  }
}

// ---- spacing ----------------------------------------------------------------------

const engine::TypeInfo& MiniTextEffectSpacing::StaticType() {
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<MiniTextEffectSpacing>("Kestrin.MiniRuntime.MiniTextEffectSpacing", kSpacingFields);
  return type;
}

void MiniTextEffectSpacing::ModifyMesh(engine::VertexHelper& mesh) {
  // Tested before the text lookup, so a disabled effect or an empty mesh does not log an error.
  if (!isActiveAndEnabled() || mesh.currentVertCount() == 0) return;
  const auto* text = GetComponent<engine::Text>();
  if (!text) {
    engine::EngineLog::Error("Missing Text component");
    return;
  }
  ApplyLetterSpacing(mesh, *text, Spacing);
}

void MiniTextEffectSpacing::BindLua(engine::lua::State& lua) {
  engine::lua::Class<MiniTextEffectSpacing>(lua, "Kestrin.MiniRuntime.MiniTextEffectSpacing")
      .Base<engine::Behaviour>()
      .Fields(kSpacingFields);
}

// ---- outline ----------------------------------------------------------------------

const engine::TypeInfo& MiniTextEffectOutline::StaticType() {
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<MiniTextEffectOutline>("Kestrin.MiniRuntime.MiniTextEffectOutline", kOutlineFields);
  return type;
}

// The order matters: the canvas is stored before its channels are enabled, and the material exists
// before its parameters are set. The closing SetVerticesDirty asks for a new fill, since one made
// before `outlined_` was set went through without the grown glyphs.
void MiniTextEffectOutline::Start() {
  engine::Graphic* g = graphic();
  canvas_ = g ? g->canvas() : nullptr;
  CreateOutlineMaterial();
  if (outlined_ && g && g->material) {
    EnableUVShaderChannels();
    ApplyOutlineParams();
    g->SetVerticesDirty();
  }
}

void MiniTextEffectOutline::OnDestroy() {
  if (!outlined_) return;
  // The material belongs to this component and goes with it, so the graphic must stop using it
  // first. Without an outline the graphic's material was not replaced and is left as it is.
  if (engine::Graphic* g = graphic()) g->material = nullptr;
}

void MiniTextEffectOutline::CreateOutlineMaterial() {
  engine::Graphic* g = graphic();
  if (!g) return;
  if (!engine::Shader::Exists(ShaderName)) {
    engine::EngineLog::Error(std::string("Shader not found: ") + ShaderName);
    return;
  }
  // Ownership stays in `material_`; the graphic is handed a plain pointer to it. `outlined_` is
  // set last, and ModifyMesh and OnDestroy take it as the sign that this replacement happened.
  material_ = std::make_unique<engine::Material>(ShaderName, ShaderName);
  g->material = material_.get();
  g->SetMaterialDirty();
  outlined_ = true;
}

void MiniTextEffectOutline::EnableUVShaderChannels() {
  engine::Canvas* canvas = canvas_.Get();
  if (!canvas) return;
  // Added to the channels already on, so those other graphics on the canvas use stay enabled. The
  // glyph rectangles written to uv1 and uv2 travel in these two.
  canvas->additionalShaderChannels |= engine::Canvas::kChannelTexCoord1 | engine::Canvas::kChannelTexCoord2;
}

void MiniTextEffectOutline::ApplyOutlineParams() {
  engine::Graphic* g = graphic();
  engine::Material* m = g ? g->material.Get() : nullptr;
  if (!m) return;
  m->SetColor("_OutlineColor", OutlineColor);
  m->SetFloat("_OutlineWidth", static_cast<float>(OutlineWidth));
}

void MiniTextEffectOutline::ModifyMeshText(engine::VertexHelper& mesh) {
  if (!isActiveAndEnabled() || mesh.currentVertCount() == 0) return;
  if (const auto* text = GetComponent<engine::Text>()) ApplyLetterSpacing(mesh, *text, Spacing);
}

void MiniTextEffectOutline::ModifyMesh(engine::VertexHelper& mesh) {
  if (!isActiveAndEnabled() || mesh.currentVertCount() == 0) return;
  // Spacing has to come first: it writes back to four-vertex quads, while the steps below refill
  // the mesh from a triangle list.
  ModifyMeshText(mesh);
  if (!outlined_) return;
  // Shared by every outline: one rebuild runs at a time, on the main thread.
  static std::vector<engine::UIVertex> stream;
  mesh.GetUIVertexStream(stream);
  ExpandGlyphQuads(stream);
  // The stream already holds all the triangles; without the clear the ungrown glyphs would remain
  // beside the grown ones.
  mesh.Clear();
  mesh.AddUIVertexTriangleStream(stream);
}

// Works on one triangle at a time. Half of an upright rectangle spans the same bounding box as the
// whole, so both triangles of a glyph find the same centre and the same texture rectangle, and
// their shared corners move alike and stay joined.
void MiniTextEffectOutline::ExpandGlyphQuads(std::vector<engine::UIVertex>& stream) const {
  const float w = static_cast<float>(OutlineWidth);
  // One or two entries left over after the last full triangle are not touched.
  for (size_t i = 0; i + 3 <= stream.size(); i += 3) {
    engine::UIVertex* t[3] = {&stream[i], &stream[i + 1], &stream[i + 2]};
    float minX = t[0]->position.x, maxX = minX, minY = t[0]->position.y, maxY = minY;
    engine::Vec2 uvMin = XY(t[0]->uv0), uvMax = uvMin;
    for (const engine::UIVertex* v : t) {
      minX = std::min(minX, v->position.x), maxX = std::max(maxX, v->position.x);
      minY = std::min(minY, v->position.y), maxY = std::max(maxY, v->position.y);
      uvMin = {std::min(uvMin.x, v->uv0.x), std::min(uvMin.y, v->uv0.y)};
      uvMax = {std::max(uvMax.x, v->uv0.x), std::max(uvMax.y, v->uv0.y)};
    }
    const engine::Vec2 center{(minX + maxX) / 2, (minY + maxY) / 2};
    const engine::Vec2 p1 = XY(t[0]->position), p2 = XY(t[1]->position), p3 = XY(t[2]->position);
    const engine::Vec2 uv1 = XY(t[0]->uv0), uv2 = XY(t[1]->uv0), uv3 = XY(t[2]->uv0);
    engine::Vec2 triX, triY, uvX, uvY;
    // The edges meeting at the middle vertex are the glyph's two sides; the more horizontal one
    // becomes the X axis. For p2 - p1 = (10, 0) and p3 - p2 = (0, -20) the horizontal parts are 1
    // and 0, so the first edge is X and the second Y.
    if (std::fabs(Normalised(Minus(p2, p1)).x) > std::fabs(Normalised(Minus(p3, p2)).x)) {
      triX = Minus(p2, p1), triY = Minus(p3, p2), uvX = Minus(uv2, uv1), uvY = Minus(uv3, uv2);
    } else {
      triX = Minus(p3, p2), triY = Minus(p2, p1), uvX = Minus(uv3, uv2), uvY = Minus(uv2, uv1);
    }
    // A glyph edge of no length has no texture-per-unit to extend by: that axis keeps its UV.
    const float lengthX = Length(triX), lengthY = Length(triY);
    // An edge may run left or down, and the sign turns its texture step back to the outward
    // direction. With width 2, a Y edge of (0, -20) and a texture change of (0, -0.1), a top
    // vertex gets -0.1 / 20 * 2 * -1 = +0.01.
    const float sx = triX.x > 0 ? 1.f : -1.f, sy = triY.y > 0 ? 1.f : -1.f;
    for (engine::UIVertex* v : t) {
      // Corners move away from the centre. The centre and edges were measured before this loop, so
      // moving one vertex does not disturb the next.
      const float dx = v->position.x > center.x ? w : -w;
      const float dy = v->position.y > center.y ? w : -w;
      v->position.x += dx;
      v->position.y += dy;
      if (lengthX > 0) {
        // Both texture coordinates change for one position axis, because a glyph may lie rotated
        // in the atlas and its horizontal side then runs along the texture's y.
        v->uv0.x += uvX.x / lengthX * dx * sx;
        v->uv0.y += uvX.y / lengthX * dx * sx;
      }
      if (lengthY > 0) {
        v->uv0.x += uvY.x / lengthY * dy * sy;
        v->uv0.y += uvY.y / lengthY * dy * sy;
      }
      // This is the rectangle from before uv0 was extended, so it still marks where the glyph
      // itself ends.
      v->uv1 = {uvMin.x, uvMin.y, 0, 0};
      v->uv2 = {uvMax.x, uvMax.y, 0, 0};
    }
  }
}

void MiniTextEffectOutline::BindLua(engine::lua::State& lua) {
  engine::lua::Class<MiniTextEffectOutline>(lua, "Kestrin.MiniRuntime.MiniTextEffectOutline")
      .Base<engine::Behaviour>()
      .Fields(kOutlineFields);
}

// ---- curve ------------------------------------------------------------------------

const engine::TypeInfo& MiniTextEffectCurve::StaticType() {
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<MiniTextEffectCurve>("Kestrin.MiniRuntime.MiniTextEffectCurve", kCurveFields);
  return type;
}

// Turns each quad as a rigid piece about its own centre and then moves that centre onto the arc,
// so characters are not sheared. A radius of 0 would divide by zero below, and fewer than four
// vertices make no quad.
void MiniTextEffectCurve::ModifyMesh(engine::VertexHelper& mesh) {
  if (!isActiveAndEnabled() || radius == 0 || mesh.currentVertCount() < 4) return;
  constexpr float kHalfPi = 1.5707964f, kPi = 3.1415927f;
  const float r = static_cast<float>(radius);
  for (int k = 0; k < mesh.currentVertCount() / 4; ++k) {
    // Vertices 0 and 2 are opposite corners, so their midpoint is the quad's centre.
    const engine::Vec3 a = mesh.PopulateUIVertex(4 * k).position, b = mesh.PopulateUIVertex(4 * k + 2).position;
    const engine::Vec3 c{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
    // At radius 100, spaceCoff 1 and a centre at x = 50, the angle is 1.5708 - 0.5 = 1.0708 and
    // the turn -0.5 radians, clockwise. The centre lands at x = 47.9 and drops by 100 - 87.8 =
    // 12.2. A negative radius bends the ends upward instead.
    const float angle = kHalfPi - spaceCoff * c.x / r;
    const float turn = (angle * 180 / kPi - 90) * kPi / 180;
    const float cosTurn = std::cos(turn), sinTurn = std::sin(turn);
    const engine::Vec3 place{r * std::cos(angle), r * std::sin(angle), 0};
    for (int i = 4 * k; i < 4 * k + 4; ++i) {
      engine::UIVertex v = mesh.PopulateUIVertex(i);
      const engine::Vec3 q{v.position.x - c.x, v.position.y - c.y, v.position.z - c.z};
      const float y = q.x * sinTurn + q.y * cosTurn + place.y;
      // Subtracting `r` puts the top of the circle back at height 0, and adding `c.y` restores the
      // quad's own height, so separate lines stay apart.
      v.position = {q.x * cosTurn - q.y * sinTurn + place.x, c.y + (y - r), q.z + place.z};
      mesh.SetUIVertex(v, i);
    }
  }
}

void MiniTextEffectCurve::BindLua(engine::lua::State& lua) {
  engine::lua::Class<MiniTextEffectCurve>(lua, "Kestrin.MiniRuntime.MiniTextEffectCurve")
      .Base<engine::Behaviour>()
      .Fields(kCurveFields);
}

// ---- gradient ---------------------------------------------------------------------

const engine::TypeInfo& MiniTextEffectGradient::StaticType() {
  using G = MiniTextEffectGradient;
  static const engine::TypeInfo type = engine::TypeInfo::Make<G>(
      "Kestrin.MiniRuntime.MiniTextEffectGradient",
      [](engine::TypeBuilder<G>& t) { t.Field("topColor", &G::topColor).Field("bottomColor", &G::bottomColor); });
  return type;
}

// Takes two passes: the first finds the height range, the second colours by it. The range covers
// the whole mesh, so several lines share one gradient. The vertex colour the text had, alpha
// included, is replaced.
void MiniTextEffectGradient::ModifyMesh(engine::VertexHelper& mesh) {
  if (!isActiveAndEnabled() || mesh.currentVertCount() == 0) return;
  float top = mesh.PopulateUIVertex(0).position.y, bottom = top;
  for (int i = 1; i < mesh.currentVertCount(); ++i) {
    const float y = mesh.PopulateUIVertex(i).position.y;
    // Both limits start from the same vertex, so a height above the top cannot also be below the
    // bottom and one test per vertex is enough.
    if (y > top)
      top = y;
    else if (y < bottom)
      bottom = y;
  }
  const float height = top - bottom;
  for (int i = 0; i < mesh.currentVertCount(); ++i) {
    engine::UIVertex v = mesh.PopulateUIVertex(i);
    // For a bottom of -10, a top of 30 and a vertex at 0, t is 10 / 40 = 0.25; with the default
    // colours each of r, g and b becomes 63.
    const float t = height > 0 ? std::clamp((v.position.y - bottom) / height, 0.f, 1.f) : 0.f;
    v.color = {LerpChannel(bottomColor.r, topColor.r, t), LerpChannel(bottomColor.g, topColor.g, t),
               LerpChannel(bottomColor.b, topColor.b, t), LerpChannel(bottomColor.a, topColor.a, t)};
    mesh.SetUIVertex(v, i);
  }
}

void MiniTextEffectGradient::BindLua(engine::lua::State& lua) {
  engine::lua::Class<MiniTextEffectGradient>(lua, "Kestrin.MiniRuntime.MiniTextEffectGradient")
      .Base<engine::Behaviour>();
}

}  // namespace kestrin::mini
