#pragma once
// A polyline in the scene: a number of points, a world position per point, and whether it
// is drawn. Headless, nothing is drawn.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/lua/fwd.h"

namespace kestrin::engine {

class LineRenderer final : public Behaviour {
  KESTRIN_OBJECT(LineRenderer, Behaviour)

 public:
  int positionCount() const { return static_cast<int>(positions_.size()); }
  // New points start at the origin; a count below 0 counts as 0.
  void SetPositionCount(int count);
  // An index outside 0..positionCount-1 is ignored (the engine's error line aside).
  void SetPosition(int index, Vec3 position);
  // The origin for an index outside the points.
  Vec3 GetPosition(int index) const;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  bool useWorldSpace = true;

 private:
  std::vector<Vec3> positions_;
};

void BindLineRenderer(lua::State& lua);

}  // namespace kestrin::engine
