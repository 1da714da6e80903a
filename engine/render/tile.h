#pragma once
// A tile of a tile map: the picture, tint and transform matrix it is drawn with. Tile
// assets are shared by every cell that shows them.

#include "engine/core/math.h"
#include "engine/core/matrix4x4.h"
#include "engine/core/object.h"

namespace kestrin::engine {

class Sprite;

class Tile : public Object {
  KESTRIN_OBJECT(Tile, Object)

 public:
  Tile() = default;
  Ref<Sprite> sprite;
  Color color{};
  Matrix4x4 transform;
};

}  // namespace kestrin::engine
