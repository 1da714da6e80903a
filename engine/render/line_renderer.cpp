/*
 * Keeps the line's points in a vector whose length is the position count, and exposes them to
 * scripts. The count has to be set before points can be written, because writing never grows the
 * list.
 */
#include "engine/render/line_renderer.h"

#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/lua/binding.h"
#include "engine/lua/math_stack.h"

namespace kestrin::engine {

const TypeInfo& LineRenderer::StaticType() {
  static const TypeInfo type = TypeInfo::Make<LineRenderer>("Engine.LineRenderer", [](TypeBuilder<LineRenderer>& t) {
    t.Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace);
  });
  return type;
}

// Shrinking drops the points past the new end; growing keeps the existing ones.
void LineRenderer::SetPositionCount(int count) { positions_.resize(count < 0 ? 0 : static_cast<size_t>(count)); }

void LineRenderer::SetPosition(int index, Vec3 position) {
  if (index < 0 || index >= positionCount()) {
    EngineLog::Error("LineRenderer.SetPosition: index " + std::to_string(index) + " is outside the points");
    return;
  }
  positions_[static_cast<size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
  // Silent, unlike SetPosition: a bad read writes no error line.
  if (index < 0 || index >= positionCount()) return {};
  return positions_[static_cast<size_t>(index)];
}

// Scripts assign positionCount like a plain value; the lambda turns that write into a resize.
void BindLineRenderer(lua::State& lua) {
  lua::Class<LineRenderer>(lua, "Engine.LineRenderer")
      .Base<Behaviour>()
      .Property("positionCount", &LineRenderer::positionCount,
                [](LineRenderer& self, int count) { self.SetPositionCount(count); })
      .Method("SetPosition", &LineRenderer::SetPosition)
      .Params({"index", "position"})
      .Method("GetPosition", &LineRenderer::GetPosition)
      .Params({"index"});
}

}  // namespace kestrin::engine
