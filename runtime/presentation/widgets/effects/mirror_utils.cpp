/*
 * Edits lists of triangles, three vertices each, for the mirror effect. RemoveInvalidVertex
 * compacts a list in place, and MirrorVertex appends reflected copies to it. Running the removal
 * first keeps collapsed triangles from being copied too.
 */
#include "runtime/presentation/widgets/effects/mirror_utils.h"

namespace kestrin::runtime {

namespace {
bool SamePosition(engine::Vec3 a, engine::Vec3 b) {
  float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  // Compares squared distances, which saves a square root: 1e-10 is 1e-5 squared.
  return dx * dx + dy * dy + dz * dz < 1e-10f;
}

bool IsDegenerate(const std::vector<engine::UIVertex>& vertices, size_t first) {
  const engine::Vec3& a = vertices[first].position;
  const engine::Vec3& b = vertices[first + 1].position;
  const engine::Vec3& c = vertices[first + 2].position;
  // Only coinciding corners count; three distinct corners on one line are kept.
  return SamePosition(a, b) || SamePosition(b, c) || SamePosition(a, c);
}

void AppendReflectedX(std::vector<engine::UIVertex>& vertices, size_t count, float centerX) {
  // The count is fixed by the caller, so the loop does not go on to read the copies it appends.
  for (size_t i = 0; i < count; ++i) vertices.push_back(MirrorUtils::ReflectX(vertices[i], centerX));
}

void AppendReflectedY(std::vector<engine::UIVertex>& vertices, size_t count, float centerY) {
  for (size_t i = 0; i < count; ++i) vertices.push_back(MirrorUtils::ReflectY(vertices[i], centerY));
}
}  // namespace

engine::UIVertex MirrorUtils::ReflectX(engine::UIVertex vertex, float centerX) {
  // With centerX 50, x = 20 becomes 80, and a vertex on the centre line stays put.
  vertex.position.x = 2 * centerX - vertex.position.x;
  return vertex;
}

engine::UIVertex MirrorUtils::ReflectY(engine::UIVertex vertex, float centerY) {
  vertex.position.y = 2 * centerY - vertex.position.y;
  return vertex;
}

void MirrorUtils::MirrorVertex(engine::Rect rect, std::vector<engine::UIVertex>& vertices, MirrorType type) {
  size_t n = vertices.size();
  float centerX = rect.x + rect.width * 0.5f, centerY = rect.y + rect.height * 0.5f;
  // Reserved first: the copies are read from the same list they are appended to.
  switch (type) {
    case MirrorType::Horizontal:
      vertices.reserve(2 * n);
      AppendReflectedX(vertices, n, centerX);
      break;
    case MirrorType::Vertical:
      vertices.reserve(2 * n);
      AppendReflectedY(vertices, n, centerY);
      break;
    case MirrorType::All:
      vertices.reserve(4 * n);
      AppendReflectedX(vertices, n, centerX);
      // Reads 2n vertices so that the x copies are reflected as well: 6 vertices become 12, then
      // 24.
      AppendReflectedY(vertices, 2 * n, centerY);
      break;
  }
}

void MirrorUtils::RemoveInvalidVertex(std::vector<engine::UIVertex>& vertices) {
  size_t end = vertices.size() - vertices.size() % 3;
  for (size_t i = 0; i < end; i += 3) {
    // Tested again after each move, since the triangle moved in may be degenerate itself. When i
    // is the last triangle it is copied onto itself, end drops to i and the break stops the loop
    // before it reads past the kept part.
    while (IsDegenerate(vertices, i)) {
      for (size_t k = 0; k < 3; ++k) vertices[i + k] = vertices[end - 3 + k];
      end -= 3;
      if (i >= end) break;
    }
  }
  vertices.resize(end);
}

}  // namespace kestrin::runtime
