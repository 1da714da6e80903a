/*
 * Stores vertices and the index triples that join them, and converts between that form and a flat
 * triangle list. Quads share corners through indices; going through the flat list gives every
 * corner its own vertex.
 */
#include "engine/ui/vertex_helper.h"

#include <algorithm>
#include <cmath>

namespace kestrin::engine {

namespace {
uint8_t Channel(float v) {
  // Written as a negated test so that NaN also gives 0. In between, 0.5 becomes 127.5 and rounds
  // to 128.
  if (!(v > 0)) return 0;
  if (v >= 1) return 255;
  return static_cast<uint8_t>(std::lround(v * 255.f));
}
}  // namespace

Color32 Color32::From(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

void VertexHelper::AddVert(Vec3 position, Color32 color, Vec2 uv) {
  UIVertex v;
  v.position = position;
  v.color = color;
  v.uv0 = {uv.x, uv.y, 0, 0};
  vertices_.push_back(v);
}

void VertexHelper::AddQuad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color32 color) {
  // Taken before the vertices go in: a second quad starts at 4 and gets triangles (4, 5, 6) and
  // (6, 7, 4).
  int first = currentVertCount();
  float x0 = min.x, y0 = min.y, x1 = max.x, y1 = max.y;
  float uA = uvMin.x, vA = uvMin.y, uB = uvMax.x, vB = uvMax.y;
  AddVert({x0, y0, 0}, color, {uA, vA});
  AddVert({x0, y1, 0}, color, {uA, vB});
  AddVert({x1, y1, 0}, color, {uB, vB});
  AddVert({x1, y0, 0}, color, {uB, vA});
  AddTriangle(first, first + 1, first + 2);
  AddTriangle(first + 2, first + 3, first);
}

void VertexHelper::AddUIVertexQuad(const UIVertex (&quad)[4]) {
  int first = currentVertCount();
  for (const UIVertex& v : quad) vertices_.push_back(v);
  AddTriangle(first, first + 1, first + 2);
  AddTriangle(first + 2, first + 3, first);
}

void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& stream) const {
  stream.clear();
  stream.reserve(indices_.size());
  // Shared vertices are repeated, so a quad's 4 vertices come out as 6; indices outside the
  // vertices are skipped.
  for (int index : indices_)
    if (index >= 0 && index < currentVertCount()) stream.push_back(vertices_[static_cast<size_t>(index)]);
}

void VertexHelper::AddUIVertexTriangleStream(const std::vector<UIVertex>& stream) {
  // An incomplete last triangle is dropped: 7 vertices give 6.
  size_t whole = stream.size() - stream.size() % 3;
  for (size_t i = 0; i < whole; ++i) {
    // Pushed before the vertex, so the count is the index that vertex is about to get.
    indices_.push_back(currentVertCount());
    vertices_.push_back(stream[i]);
  }
}

}  // namespace kestrin::engine
