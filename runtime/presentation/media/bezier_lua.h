#pragma once
// The evaluations a curve class gives scripts, bound alike for the host's curve and the
// mini game's: formula, lineBezier, quardaticBezier and cubicBezier, each of t.

#include "engine/lua/binding.h"
#include "engine/lua/math_stack.h"

namespace kestrin::runtime {

template <class Curve>
void BindBezierEvaluations(engine::lua::Class<Curve>& luaClass) {
  luaClass.Method("formula", &Curve::formula)
      .Params({"t"})
      .Method("lineBezier", &Curve::lineBezier)
      .Params({"t"})
      .Method("quardaticBezier", &Curve::quardaticBezier)
      .Params({"t"})
      .Method("cubicBezier", &Curve::cubicBezier)
      .Params({"t"});
}

}  // namespace kestrin::runtime
