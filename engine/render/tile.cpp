/*
 * Builds the tile's type record once, on first call, listing no fields.
 */
#include "engine/core/type_builder.h"
#include "engine/render/tile.h"

namespace kestrin::engine {

const TypeInfo& Tile::StaticType() {
  static const TypeInfo type = TypeInfo::Make<Tile>("Engine.Tilemaps.Tile");
  return type;
}

}  // namespace kestrin::engine
