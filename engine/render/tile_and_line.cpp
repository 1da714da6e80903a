/*
 * Builds the type records of the tile and the line renderer, each once on first call. The line
 * renderer's record lists its two widths and the world-space flag; the tile's lists no fields.
 */
#include "engine/core/type_builder.h"
#include "engine/render/line_renderer.h"
#include "engine/render/tile.h"

namespace kestrin::engine {

const TypeInfo& Tile::StaticType() {
  static const TypeInfo type = TypeInfo::Make<Tile>("Engine.Tilemaps.Tile");
  return type;
}

const TypeInfo& LineRenderer::StaticType() {
  static const TypeInfo type = TypeInfo::Make<LineRenderer>("Engine.LineRenderer", [](TypeBuilder<LineRenderer>& t) {
    t.Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace);
  });
  return type;
}

}  // namespace kestrin::engine
