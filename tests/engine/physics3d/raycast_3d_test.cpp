// The 3D ray cast against box colliders.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics3d/box_collider_3d.h"
#include "tests/support/engine_fixture.h"

namespace kestrin::engine {
namespace {

using Raycast3DTest = testing::EngineTest;

TEST_F(Raycast3DTest, TheNearestBoxOnTheMaskWithinTheDistance) {
  auto box = [&](const char* name, Vec3 at, int layer) {
    GameObject* object = world().CreateObject(name);
    object->transform()->SetPosition(at);
    object->SetLayer(layer);
    return object->AddComponent<BoxCollider3D>();
  };
  box("far", {0, 0, 9}, 0);
  box("near", {0, 0, 5}, 0);
  // Its front face at z = 1.5 lies before both other boxes, so the mask alone keeps it from being
  // the nearest hit.
  box("hidden", {0, 0, 2}, 2)->size = {4, 4, 1};
  Ray ray{{0, 0, 0}, {0, 0, 1}};
  RaycastHit3D hit = Raycast3D(world(), ray, 100, kDefaultRaycastLayers);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject()->name(), "near");
  // The centre at 5 less half the box's depth, 0.5. The cast of length 4 below therefore stops
  // short of it.
  EXPECT_FLOAT_EQ(hit.distance, 4.5f);
  EXPECT_EQ(Raycast3D(world(), ray, 100, -1).collider->gameObject()->name(), "hidden");
  EXPECT_FALSE(Raycast3D(world(), ray, 4, kDefaultRaycastLayers));
  EXPECT_FALSE(Raycast3D(world(), {{2, 0, 0}, {0, 0, 1}}, 100, kDefaultRaycastLayers));
  // The ray starts at the centre of "near", so that box counts at distance 0 instead of being
  // skipped for "far".
  EXPECT_FLOAT_EQ(Raycast3D(world(), {{0, 0, 5}, {0, 0, 1}}, 100, -1).distance, 0);  // from inside
}

}  // namespace
}  // namespace kestrin::engine
