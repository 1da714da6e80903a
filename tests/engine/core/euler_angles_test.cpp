// Rotations back to their Euler angles.
#include <gtest/gtest.h>

#include "engine/core/math.h"

namespace kestrin::engine {
namespace {

TEST(EulerAnglesTest, EulerAnglesUndoEuler) {
  const Vec3 cases[] = {{0, 0, 0}, {0, 0, 350}, {30, 0, 0}, {0, 200, 0}, {10, 20, 30}, {300, 45, 120}, {89.9f, 10, 0}};
  for (Vec3 degrees : cases) {
    Quat q = Quat::Euler(degrees);
    Vec3 back = q.EulerAngles();
    Quat again = Quat::Euler(back);
    // The same rotation (q and -q are one rotation).
    float dot = q.x * again.x + q.y * again.y + q.z * again.z + q.w * again.w;
    EXPECT_NEAR(std::fabs(dot), 1, 1e-4) << degrees.x << " " << degrees.y << " " << degrees.z;
    EXPECT_GE(back.x, 0);
    EXPECT_LT(back.z, 360);
  }
  EXPECT_NEAR(Quat::Euler({0, 0, 350}).EulerAngles().z, 350, 1e-3);
}

}  // namespace
}  // namespace kestrin::engine
