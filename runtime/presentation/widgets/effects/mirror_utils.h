#pragma once
// Triangle-list helpers of the mirror effect: mirrored copies of a mesh about its
// rectangle's centre lines, and the removal of triangles that cover no area.

#include <vector>

#include "engine/core/math.h"
#include "engine/ui/vertex_helper.h"

namespace kestrin::runtime {

enum class MirrorType { Horizontal = 0, Vertical = 1, All = 2 };

class MirrorUtils {
 public:
  // Appends a copy of every vertex reflected about `rect`'s vertical centre line
  // (Horizontal), its horizontal one (Vertical), or both (All: the horizontal copies of
  // the n vertices, then the vertical copies of those 2n, giving 4n). A copy keeps every
  // attribute but x or y. Any other type changes nothing. Capacity is raised once first.
  static void MirrorVertex(engine::Rect rect, std::vector<engine::UIVertex>& vertices, MirrorType type);
  // Drops every triangle with two positions closer than 1e-5 by moving the last triangle
  // into its place: triangle order is not kept. A trailing part triangle is cut.
  static void RemoveInvalidVertex(std::vector<engine::UIVertex>& vertices);
  // The vertex reflected about the vertical line x = `centerX` (ReflectX) or the
  // horizontal line y = `centerY` (ReflectY).
  static engine::UIVertex ReflectX(engine::UIVertex vertex, float centerX);
  static engine::UIVertex ReflectY(engine::UIVertex vertex, float centerY);
};

}  // namespace kestrin::runtime
