#pragma once
// A 4 x 4 transform matrix, row-major entries mRC (row R, column C), as the tile maps use.

#include <array>

#include "engine/core/math.h"

namespace kestrin::engine {

struct Matrix4x4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  float& at(int row, int column) { return m[static_cast<size_t>(row * 4 + column)]; }
  float at(int row, int column) const { return m[static_cast<size_t>(row * 4 + column)]; }
  friend bool operator==(const Matrix4x4&, const Matrix4x4&) = default;

  static Matrix4x4 Identity() { return {}; }
  // The rotation of a unit quaternion.
  static Matrix4x4 Rotate(Quat q);
  // Translation, rotation and scale, applied scale first.
  static Matrix4x4 TRS(Vec3 position, Quat rotation, Vec3 scale);
  Vec3 MultiplyPoint(Vec3 p) const;
};

}  // namespace kestrin::engine
