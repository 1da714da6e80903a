#pragma once
// A grid layout on a UI object: the cell size and spacing its children are placed by.
// Headless, nothing is drawn; the cell size is what layouts and lists read.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/lua/fwd.h"

namespace kestrin::engine {

class GridLayoutGroup final : public Behaviour {
  KESTRIN_OBJECT(GridLayoutGroup, Behaviour)

 public:
  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
};

void BindGridLayoutGroup(lua::State& lua);

}  // namespace kestrin::engine
