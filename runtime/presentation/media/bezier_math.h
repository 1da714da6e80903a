#pragma once
// Bezier curve evaluation and sampling shared by every curve and line drawer of the host
// and the mini runtime, so that both draw exactly the same points.

#include <span>

#include "engine/core/math.h"

namespace kestrin::runtime::bezier {

// a + (b - a) t on each coordinate; t is not clamped.
engine::Vec3 Lerp(engine::Vec3 a, engine::Vec3 b, float t);
// The straight line from p0 to p1.
engine::Vec3 Line(engine::Vec3 p0, engine::Vec3 p1, float t);
// The quadratic curve by de Casteljau: Lerp(Lerp(p0, p1, t), Lerp(p1, p2, t), t).
engine::Vec3 Quadratic(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2, float t);
// The cubic curve by de Casteljau over the three first-level points.
engine::Vec3 Cubic(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2, engine::Vec3 p3, float t);
// The cubic curve for exactly four control points, the quadratic for exactly three, the
// zero vector for any other count (two points included: the line is asked for by name).
engine::Vec3 Formula(std::span<const engine::Vec3> points, float t);

// A polyline of `nodeCount` segments has nodeCount + 1 points; none for a negative count.
int SampleCount(int nodeCount);
// The parameter of point `index` of such a polyline: index / nodeCount, a real division;
// 0 when nodeCount is not positive (its only point sits at the curve's start).
float SampleParameter(int index, int nodeCount);

}  // namespace kestrin::runtime::bezier
