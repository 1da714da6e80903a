/*
 * Evaluates a Bezier curve over the current world positions of the referenced transforms. The
 * evaluators copy the positions they need through Read into a fixed array of four and hand them to
 * the functions in bezier_math. Nothing is cached, so moving a control object changes the next
 * result.
 */
#include "runtime/presentation/media/bezier_curve.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/lua/lua.h"
#include "runtime/presentation/media/bezier_lua.h"
#include "runtime/presentation/media/bezier_math.h"

namespace kestrin::runtime {

using engine::Vec3;

const engine::TypeInfo& BezierCurve::StaticType() {
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<BezierCurve>("Kestrin.Runtime.BezierCurve", [](engine::TypeBuilder<BezierCurve>& t) {
        t.Field("points", &BezierCurve::points).Field("accuracy", &BezierCurve::accuracy);
      });
  return type;
}

bool BezierCurve::Read(size_t count, Positions& out) const {
  for (size_t i = 0; i < count; ++i) {
    // Treats a list that is too short like an empty reference: with three points and a count of 4,
    // index 3 yields null and is reported as control point 3.
    const engine::Transform* point = i < points.size() ? points[i].Get() : nullptr;
    if (!point) {
      engine::EngineLog::Error("BezierCurve: control point " + std::to_string(i) + " is missing");
      return false;
    }
    out[i] = point->position();
  }
  return true;
}

Vec3 BezierCurve::formula(float t) const {
  // Must precede Read, since Positions has room for four entries only. Unsupported counts return
  // without an error line.
  if (points.size() != 3 && points.size() != 4) return {};
  Positions p;
  return Read(points.size(), p) ? bezier::Formula(std::span<const Vec3>(p.data(), points.size()), t) : Vec3{};
}

Vec3 BezierCurve::lineBezier(float t) const {
  Positions p;
  return Read(2, p) ? bezier::Line(p[0], p[1], t) : Vec3{};
}

Vec3 BezierCurve::quardaticBezier(float t) const {
  Positions p;
  return Read(3, p) ? bezier::Quadratic(p[0], p[1], p[2], t) : Vec3{};
}

Vec3 BezierCurve::cubicBezier(float t) const {
  Positions p;
  return Read(4, p) ? bezier::Cubic(p[0], p[1], p[2], p[3], t) : Vec3{};
}

void BezierCurve::BindLua(engine::lua::State& lua) {
  using B = BezierCurve;
  engine::lua::Class<B> luaClass(lua, "Kestrin.Runtime.BezierCurve");
  luaClass.Base<engine::Behaviour>().Field("accuracy", &B::accuracy);
  BindBezierEvaluations(luaClass);
}

}  // namespace kestrin::runtime
