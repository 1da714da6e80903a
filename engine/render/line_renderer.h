#pragma once
// A line drawn through a list of points; headless, the points are kept for scripts.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/lua/fwd.h"

namespace kestrin::engine {

class LineRenderer final : public Component {
  KESTRIN_OBJECT(LineRenderer, Component)

 public:
  int positionCount() const { return static_cast<int>(positions_.size()); }
  // Grows with points at the origin or cuts from the end; a negative count gives none.
  void SetPositionCount(int count) { positions_.resize(count > 0 ? static_cast<size_t>(count) : 0); }
  // Ignored outside 0 .. positionCount() - 1.
  void SetPosition(int index, Vec3 position) {
    if (index >= 0 && index < positionCount()) positions_[static_cast<size_t>(index)] = position;
  }
  Vec3 GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions_[static_cast<size_t>(index)] : Vec3{};
  }
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  bool useWorldSpace = true;

 private:
  std::vector<Vec3> positions_;
};

}  // namespace kestrin::engine
