/*
 * Computes points on Bezier curves by repeated linear interpolation, plus the sample counts and
 * parameters for drawing them as polylines.
 */
#include "runtime/presentation/media/bezier_math.h"

#include <limits>

namespace kestrin::runtime::bezier {

using engine::Vec3;

Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

Vec3 Line(Vec3 p0, Vec3 p1, float t) { return Lerp(p0, p1, t); }

Vec3 Quadratic(Vec3 p0, Vec3 p1, Vec3 p2, float t) { return Lerp(Lerp(p0, p1, t), Lerp(p1, p2, t), t); }

// For x coordinates 0, 0, 1, 1 and t = 0.5, the first level is 0, 0.5, 1, the second 0.25, 0.75,
// and the result 0.5.
Vec3 Cubic(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
  Vec3 q0 = Lerp(p0, p1, t), q1 = Lerp(p1, p2, t), q2 = Lerp(p2, p3, t);
  return Lerp(Lerp(q0, q1, t), Lerp(q1, q2, t), t);
}

Vec3 Formula(std::span<const Vec3> points, float t) {
  if (points.size() == 4) return Cubic(points[0], points[1], points[2], points[3], t);
  if (points.size() == 3) return Quadratic(points[0], points[1], points[2], t);
  return {};
}

int SampleCount(int nodeCount) {
  if (nodeCount < 0) return 0;
  // Adding 1 to the largest int would overflow, so that value is returned unchanged.
  return nodeCount == std::numeric_limits<int>::max() ? nodeCount : nodeCount + 1;
}

float SampleParameter(int index, int nodeCount) {
  return nodeCount > 0 ? static_cast<float>(index) / static_cast<float>(nodeCount) : 0.0f;
}

}  // namespace kestrin::runtime::bezier
