/*
 * Builds row-major affine transforms from a quaternion, position and scale, and applies them to
 * points.
 */
#include "engine/core/matrix4x4.h"

namespace kestrin::engine {

Matrix4x4 Matrix4x4::Rotate(Quat q) {
  // Doubling first gives the 2ab products: 90 degrees about z has z = w = 0.7071, so zz = wz = 1
  // and (1, 0, 0) maps to (0, 1, 0).
  float x = q.x * 2, y = q.y * 2, z = q.z * 2;
  float xx = q.x * x, yy = q.y * y, zz = q.z * z, xy = q.x * y, xz = q.x * z, yz = q.y * z;
  float wx = q.w * x, wy = q.w * y, wz = q.w * z;
  Matrix4x4 r;
  r.m = {1 - (yy + zz),
         xy - wz,
         xz + wy,
         0,  //
         xy + wz,
         1 - (xx + zz),
         yz - wx,
         0,  //
         xz - wy,
         yz + wx,
         1 - (xx + yy),
         0,  //
         0,
         0,
         0,
         1};
  return r;
}

Matrix4x4 Matrix4x4::TRS(Vec3 position, Quat rotation, Vec3 scale) {
  Matrix4x4 r = Rotate(rotation);
  // Scaling columns, not rows, makes scale act before rotation, along the object's own axes.
  for (int row = 0; row < 3; ++row) {
    r.at(row, 0) *= scale.x;
    r.at(row, 1) *= scale.y;
    r.at(row, 2) *= scale.z;
  }
  r.at(0, 3) = position.x;
  r.at(1, 3) = position.y;
  r.at(2, 3) = position.z;
  return r;
}

// Ignores the bottom row and does no perspective divide, so the matrix must be affine.
Vec3 Matrix4x4::MultiplyPoint(Vec3 p) const {
  return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
          at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
          at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

}  // namespace kestrin::engine
