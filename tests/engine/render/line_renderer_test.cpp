// The line renderer's points.
#include "engine/render/line_renderer.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "tests/support/engine_fixture.h"

namespace kestrin::engine {
namespace {

class LineRendererTest : public testing::EngineTest {};

TEST_F(LineRendererTest, PointsOutsideTheCountAreIgnored) {
  auto* line = world().CreateObject("Line")->AddComponent<LineRenderer>();
  line->SetPositionCount(2);
  line->SetPosition(1, {1, 2, 3});
  // With a count of 2 the valid indices are 0 and 1; this tries the first one past the end, and
  // the next line a negative one.
  line->SetPosition(2, {9, 9, 9});
  line->SetPosition(-1, {9, 9, 9});
  EXPECT_EQ(line->GetPosition(1), (Vec3{1, 2, 3}));
  // Reading outside the count yields a zero vector, and a negative count below becomes 0.
  EXPECT_EQ(line->GetPosition(2), (Vec3{}));
  line->SetPositionCount(-4);
  EXPECT_EQ(line->positionCount(), 0);
}

}  // namespace
}  // namespace kestrin::engine
