/*
 * Redraws a Bezier curve into a line renderer on each Update. Awake sizes the renderer from
 * nodeCount; Update then samples the curve's formula at evenly spaced parameters and overwrites
 * the positions.
 */
#include "runtime/presentation/media/line_renderer_ctrler.h"

#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/lua/lua.h"
#include "runtime/presentation/media/bezier_math.h"

namespace kestrin::runtime {

namespace {
constexpr auto kLineFields = [](auto& fields) {
  fields.Field("nodeCount", &LineRendererCtrler::nodeCount)
      .Field("lineRenderer", &LineRendererCtrler::lineRenderer)
      .Field("bezier", &LineRendererCtrler::bezier);
};
}  // namespace

const engine::TypeInfo& LineRendererCtrler::StaticType() {
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<LineRendererCtrler>("Kestrin.Runtime.LineRendererCtrler", kLineFields);
  return type;
}

void LineRendererCtrler::Awake() {
  engine::LineRenderer* line = lineRenderer.Get();
  if (!line) {
    engine::EngineLog::Error("LineRendererCtrler: no line renderer");
    return;
  }
  // The default nodeCount of 20 gives 21 positions. Update does not resize the line, so it relies
  // on nodeCount keeping the value it had here.
  line->SetPositionCount(bezier::SampleCount(nodeCount));
}

void LineRendererCtrler::Update() {
  engine::LineRenderer* line = lineRenderer.Get();
  const BezierCurve* curve = bezier.Get();
  if (!line || !curve) {
    // With both references missing, only the line renderer is reported. The error repeats on each
    // update while the reference is missing.
    engine::EngineLog::Error(line ? "LineRendererCtrler: no Bezier curve" : "LineRendererCtrler: no line renderer");
    return;
  }
  const int count = bezier::SampleCount(nodeCount);
  for (int i = 0; i < count; ++i) {
    // With 20 segments, i = 5 samples t = 0.25 and i = 20 samples t = 1, the curve's end.
    engine::Vec3 point = curve->formula(bezier::SampleParameter(i, nodeCount));
    point.z = 0;
    line->SetPosition(i, point);
  }
}

void LineRendererCtrler::BindLua(engine::lua::State& lua) {
  engine::lua::Class<LineRendererCtrler>(lua, "Kestrin.Runtime.LineRendererCtrler")
      .Base<engine::Behaviour>()
      .Fields(kLineFields);
}

}  // namespace kestrin::runtime
