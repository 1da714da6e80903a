#pragma once
// The UI vertex stream a graphic builds its mesh into: vertices of position, normal,
// tangent, 8-bit colour and four UV sets, and triangles as index triples. Mesh effects
// read it back as a triangle list (three vertices per triangle), rewrite the list and
// refill the stream from it.

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/type_builder.h"

namespace kestrin::engine {

struct Color32 {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  friend bool operator==(Color32, Color32) = default;
  // Rounds each channel of a 0..1 colour to 0..255, clamping outside values.
  static Color32 From(Color c);
};

// Serialised as an array of four integers 0..255.
template <>
struct FieldCodec<Color32> {
  static std::string Name() { return "Color32"; }
  static void Read(Color32& value, const nlohmann::json& json, ReadContext& context) {
    if (!json.is_array() || json.size() != 4) context.Fail("expected an array of 4 integers");
    uint8_t* parts[4] = {&value.r, &value.g, &value.b, &value.a};
    for (size_t i = 0; i < 4; ++i) FieldCodec<uint8_t>::Read(*parts[i], json[i], context);
  }
  static void Copy(const Color32& source, Color32& copy, CloneContext&) { copy = source; }
  static nlohmann::json Write(Color32 value) { return {value.r, value.g, value.b, value.a}; }
};

struct UIVertex {
  Vec3 position;
  Vec3 normal{0, 0, -1};
  Vec4 tangent{1, 0, 0, -1};
  Color32 color;
  Vec4 uv0, uv1, uv2, uv3;
  friend bool operator==(const UIVertex&, const UIVertex&) = default;
};

class VertexHelper {
 public:
  void Clear() {
    vertices_.clear();
    indices_.clear();
  }
  int currentVertCount() const { return static_cast<int>(vertices_.size()); }
  int currentIndexCount() const { return static_cast<int>(indices_.size()); }
  void AddVert(const UIVertex& vertex) { vertices_.push_back(vertex); }
  void AddVert(Vec3 position, Color32 color, Vec2 uv);
  void AddTriangle(int a, int b, int c) { indices_.insert(indices_.end(), {a, b, c}); }
  // The quad (x0, y0)-(x1, y1) with UV (uA, vA)-(uB, vB): vertices bottom-left, top-left,
  // top-right, bottom-right and the triangles (0, 1, 2), (2, 3, 0) from its first vertex.
  void AddQuad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color32 color);
  // The four vertices `quad` and the triangles (0, 1, 2), (2, 3, 0) from the first.
  void AddUIVertexQuad(const UIVertex (&quad)[4]);
  // REQUIRES: index < currentVertCount().
  const UIVertex& PopulateUIVertex(int index) const { return vertices_[static_cast<size_t>(index)]; }
  void SetUIVertex(const UIVertex& vertex, int index) { vertices_[static_cast<size_t>(index)] = vertex; }
  // The mesh as a triangle list into `stream` (cleared first).
  void GetUIVertexStream(std::vector<UIVertex>& stream) const;
  // Replaces the mesh with the triangle list `stream` (its length a multiple of three).
  void AddUIVertexTriangleStream(const std::vector<UIVertex>& stream);

  const std::vector<UIVertex>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }

 private:
  std::vector<UIVertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace kestrin::engine
