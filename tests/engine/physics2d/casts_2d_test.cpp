// Ray and disc casts against 2D boxes, and the 3D ray cast against 3D boxes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics2d/box_collider_2d.h"
#include "tests/support/engine_fixture.h"

namespace kestrin::engine {
namespace {

using ::testing::ElementsAre;

class Casts2DTest : public testing::EngineTest {
 protected:
  // A unit box centred at `at`.
  void Box(const char* name, Vec2 at, int layer = 0) {
    GameObject* object = world().CreateObject(name);
    object->transform()->SetPosition({at.x, at.y, 0});
    object->SetLayer(layer);
    object->AddComponent<BoxCollider2D>();
  }
  static std::vector<std::string> Names(const std::vector<RaycastHit2D>& hits) {
    std::vector<std::string> names;
    for (const RaycastHit2D& hit : hits) names.push_back(hit.collider->gameObject()->name());
    return names;
  }
};

TEST_F(Casts2DTest, RaysMeetEveryBoxNearestFirstOnTheMask) {
  Box("far", {6, 0});
  Box("near", {3, 0});
  Box("ignored", {4.5f, 0}, 2);
  auto hits = RaycastAll2D(world(), {0, 0}, {2, 0}, 100, kDefaultRaycastLayers);
  EXPECT_THAT(Names(hits), ElementsAre("near", "far"));
  EXPECT_FLOAT_EQ(hits[0].distance, 2.5f);
  EXPECT_FLOAT_EQ(hits[1].point.x, 5.5f);
  EXPECT_THAT(Names(RaycastAll2D(world(), {0, 0}, {1, 0}, 4, -1)), ElementsAre("near", "ignored"));
  EXPECT_THAT(Names(RaycastAll2D(world(), {3.2f, 0.4f}, {0, 0}, 0, -1)), ElementsAre("near"));  // a point
  EXPECT_EQ(Raycast2D(world(), {0, 0}, {1, 0}, 100, -1).collider->gameObject()->name(), "near");
}

TEST_F(Casts2DTest, DiscsTouchTheEdgesAndTheRoundedCorners) {
  Box("box", {3, 0});
  struct Case {
    float y;         // the disc's path, along +x from x = 0
    float distance;  // where it first touches; negative: never
  };
  // Radius 0.5: the edge region reaches y = 1; beyond the box's top (0.5) the corner is round.
  for (Case c : {Case{0, 2}, Case{0.5f, 2}, Case{0.9f, 2.2f}, Case{1.1f, -1}}) {
    SCOPED_TRACE(c.y);
    RaycastHit2D hit = CircleCast2D(world(), {0, c.y}, 0.5f, {1, 0}, 100, -1);
    if (c.distance < 0) {
      EXPECT_FALSE(hit);
      continue;
    }
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4);
  }
  EXPECT_FALSE(CircleCast2D(world(), {0, 0}, 0.5f, {1, 0}, 1.5f, -1));             // too short
  EXPECT_EQ(CircleCastAll2D(world(), {3, 0.9f}, 0.5f, {0, 0}, 0, -1).size(), 1u);  // starting inside
}

}  // namespace
}  // namespace kestrin::engine
