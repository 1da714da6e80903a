#pragma once
// A Bezier curve through two to four scene nodes: cubic with four, quadratic with three.
// Its guide lines are an editor drawing; headless, nothing is drawn.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/lua/fwd.h"

namespace kestrin::mini {

class MiniBezierCurve : public engine::Behaviour {
  KESTRIN_OBJECT(MiniBezierCurve, engine::Behaviour)

 public:
  // Cubic for four points, quadratic for three, else the zero vector (also for two).
  engine::Vec3 formula(float t) const;
  // Through points 0 and 1, 0 to 2, 0 to 3; a missing point counts as the origin.
  engine::Vec3 lineBezier(float t) const;
  engine::Vec3 quardaticBezier(float t) const;
  engine::Vec3 cubicBezier(float t) const;

  // Serialised.
  std::vector<engine::Ref<engine::Transform>> points;
  int accuracy = 20;

  static void BindLua(engine::lua::State& lua);

 private:
  engine::Vec3 Point(size_t index) const;
};

}  // namespace kestrin::mini
