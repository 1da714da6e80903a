#pragma once
// A Bezier curve over control objects: cubic through the world positions of four, quadratic
// through three. It has no per-frame behaviour; the line drawer and the scripts evaluate it.
// Its guide lines are an editor drawing; headless, nothing is drawn.

#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/lua/fwd.h"

namespace kestrin::runtime {

class BezierCurve final : public engine::Behaviour {
  KESTRIN_OBJECT(BezierCurve, engine::Behaviour)

 public:
  // The cubic curve for four points, the quadratic for three, else the zero vector (also
  // for two). A missing or destroyed point logs an engine error and answers the zero vector.
  engine::Vec3 formula(float t) const;
  // From point 0 to point 1.
  engine::Vec3 lineBezier(float t) const;
  // Through points 0, 1, 2.
  engine::Vec3 quardaticBezier(float t) const;
  // Through points 0 to 3.
  engine::Vec3 cubicBezier(float t) const;

  // Serialised. `accuracy` is kept for the templates; evaluation does not use it.
  std::vector<engine::Ref<engine::Transform>> points;
  int accuracy = 20;

  static void BindLua(engine::lua::State& lua);

 private:
  using Positions = std::array<engine::Vec3, 4>;
  // The world positions of the first `count` (at most four) points into `out`; false, with
  // the engine's error line, when one of them is missing.
  bool Read(size_t count, Positions& out) const;
};

}  // namespace kestrin::runtime
