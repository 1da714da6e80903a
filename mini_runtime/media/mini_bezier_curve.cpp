#include "mini_runtime/media/mini_bezier_curve.h"

#include "engine/core/type_builder.h"
#include "engine/lua/lua.h"
#include "engine/lua/math_stack.h"
#include "mini_runtime/media/mini_line_renderer_ctrler.h"

namespace kestrin::mini {

using Pipe = MiniLineRendererCtrler;

const engine::TypeInfo& MiniBezierCurve::StaticType() {
  using B = MiniBezierCurve;
  static const engine::TypeInfo type = engine::TypeInfo::Make<B>(
      "Kestrin.MiniRuntime.MiniBezierCurve",
      [](engine::TypeBuilder<B>& t) { t.Field("points", &B::points).Field("accuracy", &B::accuracy); });
  return type;
}

engine::Vec3 MiniBezierCurve::Point(size_t index) const {
  return index < points.size() && points[index] ? points[index]->position() : engine::Vec3{};
}

engine::Vec3 MiniBezierCurve::formula(float t) const {
  if (points.size() == 4) return cubicBezier(t);
  if (points.size() == 3) return quardaticBezier(t);
  return {};
}

engine::Vec3 MiniBezierCurve::lineBezier(float t) const { return Point(0) + (Point(1) - Point(0)) * t; }

engine::Vec3 MiniBezierCurve::quardaticBezier(float t) const {
  return Pipe::quardaticBezierByParam(Point(0), Point(1), Point(2), t);
}

engine::Vec3 MiniBezierCurve::cubicBezier(float t) const {
  return Pipe::cubicBezierByParam(Point(0), Point(1), Point(2), Point(3), t);
}

void MiniBezierCurve::BindLua(engine::lua::State& lua) {
  using B = MiniBezierCurve;
  engine::lua::Class<B>(lua, "Kestrin.MiniRuntime.MiniBezierCurve")
      .Base<engine::Behaviour>()
      .Field("accuracy", &B::accuracy)
      .Method("formula", &B::formula)
      .Params({"t"})
      .Method("lineBezier", &B::lineBezier)
      .Params({"t"})
      .Method("quardaticBezier", &B::quardaticBezier)
      .Params({"t"})
      .Method("cubicBezier", &B::cubicBezier)
      .Params({"t"});
}

}  // namespace kestrin::mini
