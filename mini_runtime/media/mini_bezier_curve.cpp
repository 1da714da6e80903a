/*
 * Turns a list of scene nodes into points on a Bezier curve and binds the component to Lua. Each
 * evaluation reads the live node positions through Point and leaves the arithmetic to the shared
 * bezier functions, so nothing is cached between calls.
 */
#include "mini_runtime/media/mini_bezier_curve.h"

#include "engine/core/type_builder.h"
#include "engine/lua/lua.h"
#include "runtime/presentation/media/bezier_lua.h"
#include "runtime/presentation/media/bezier_math.h"

namespace kestrin::mini {

namespace bezier = runtime::bezier;

const engine::TypeInfo& MiniBezierCurve::StaticType() {
  using B = MiniBezierCurve;
  static const engine::TypeInfo type = engine::TypeInfo::Make<B>(
      "Kestrin.MiniRuntime.MiniBezierCurve",
      [](engine::TypeBuilder<B>& t) { t.Field("points", &B::points).Field("accuracy", &B::accuracy); });
  return type;
}

// Falls back to the origin for an index past the end or an empty reference, so the fixed-degree
// evaluations accept a list of any length.
engine::Vec3 MiniBezierCurve::Point(size_t index) const {
  return index < points.size() && points[index] ? points[index]->position() : engine::Vec3{};
}

engine::Vec3 MiniBezierCurve::formula(float t) const {
  if (points.size() != 3 && points.size() != 4) return {};
  // With three points, Point(3) yields the origin as filler; the span stops at p[2], so the filler
  // never bends the curve.
  const engine::Vec3 p[4] = {Point(0), Point(1), Point(2), Point(3)};
  return bezier::Formula(std::span<const engine::Vec3>(p, points.size()), t);
}

engine::Vec3 MiniBezierCurve::lineBezier(float t) const { return bezier::Line(Point(0), Point(1), t); }

engine::Vec3 MiniBezierCurve::quardaticBezier(float t) const {
  return bezier::Quadratic(Point(0), Point(1), Point(2), t);
}

engine::Vec3 MiniBezierCurve::cubicBezier(float t) const {
  return bezier::Cubic(Point(0), Point(1), Point(2), Point(3), t);
}

void MiniBezierCurve::BindLua(engine::lua::State& lua) {
  using B = MiniBezierCurve;
  engine::lua::Class<B> luaClass(lua, "Kestrin.MiniRuntime.MiniBezierCurve");
  luaClass.Base<engine::Behaviour>().Field("accuracy", &B::accuracy);
  runtime::BindBezierEvaluations(luaClass);
}

}  // namespace kestrin::mini
