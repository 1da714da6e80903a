#pragma once
// Draws a Bezier curve with a line renderer every frame: nodeCount + 1 points at
// t = i / nodeCount along the curve, flattened onto z = 0.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/lua/fwd.h"
#include "engine/render/line_renderer.h"
#include "runtime/presentation/media/bezier_curve.h"

namespace kestrin::runtime {

class LineRendererCtrler final : public engine::Behaviour {
  KESTRIN_OBJECT(LineRendererCtrler, engine::Behaviour)

 public:
  // Serialised. A missing line renderer or curve skips the step with an engine error line.
  int nodeCount = 20;
  engine::Ref<engine::LineRenderer> lineRenderer;
  engine::Ref<BezierCurve> bezier;

  static void BindLua(engine::lua::State& lua);

 protected:
  // Gives the line renderer its nodeCount + 1 positions (none for a negative count).
  void Awake() override;
  void Update() override;
};

}  // namespace kestrin::runtime
