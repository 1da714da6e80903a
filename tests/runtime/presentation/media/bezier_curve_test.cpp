// Curves over control objects and the line that draws them, against exact points.

#include "runtime/presentation/media/bezier_curve.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/line_renderer.h"
#include "runtime/presentation/media/bezier_math.h"
#include "runtime/presentation/media/line_renderer_ctrler.h"
#include "tests/support/runtime_fixture.h"

namespace kestrin::runtime {
namespace {

using engine::Vec3;

// The number of points picks the curve: three give a quadratic, four a cubic, and the smaller
// counts tried here give the zero vector.
TEST(BezierMathTest, CurvesByControlPointCountGiveExactPoints) {
  struct Case {
    std::vector<Vec3> points;
    float t;
    Vec3 expected;
  };
  // The parameters are binary fractions, so results can be compared exactly. For the cubic at 0.25
  // the weights are 27/64, 27/64, 9/64 and 1/64, which gives x = (9 * 4 + 1 * 4) / 64 = 0.625 and
  // z = 8 / 64 = 0.125.
  const std::vector<Case> cases = {
      {{{0, 0, 0}, {1, 2, 0}, {2, 0, 0}}, 0.5f, {1, 1, 0}},
      {{{0, 0, 0}, {1, 2, 0}, {2, 0, 0}}, 0, {0, 0, 0}},
      {{{0, 0, 0}, {1, 2, 0}, {2, 0, 0}}, 1, {2, 0, 0}},
      {{{0, 0, 0}, {0, 4, 0}, {4, 4, 0}, {4, 0, 0}}, 0.5f, {2, 3, 0}},
      {{{0, 0, 0}, {0, 4, 0}, {4, 4, 0}, {4, 0, 8}}, 0.25f, {0.625f, 2.25f, 0.125f}},
      {{{0, 0, 0}, {2, 0, 0}}, 0.5f, {0, 0, 0}},  // two points: no curve
      {{{1, 1, 1}}, 0.5f, {0, 0, 0}},
      {{}, 0.5f, {0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(bezier::Formula(c.points, c.t), c.expected) << c.points.size() << " @ " << c.t;
  EXPECT_EQ(bezier::Line({0, 0, 0}, {4, 2, 0}, 0.25f), (Vec3{1, 0.5f, 0}));
}

// A line of n segments needs n + 1 points, and negative results are held at 0. The parameter is
// index / count, with 0 / 0 answered as 0 so that a count of zero draws the start of the curve.
TEST(BezierMathTest, SamplingCountsSegmentsAndKeepsNonPositiveCountsAtTheStart) {
  EXPECT_EQ(bezier::SampleCount(20), 21);
  EXPECT_EQ(bezier::SampleCount(0), 1);
  EXPECT_EQ(bezier::SampleCount(-1), 0);
  EXPECT_EQ(bezier::SampleCount(-5), 0);
  EXPECT_EQ(bezier::SampleParameter(5, 20), 0.25f);
  EXPECT_EQ(bezier::SampleParameter(20, 20), 1.0f);
  EXPECT_EQ(bezier::SampleParameter(0, 0), 0.0f);
}

class BezierCurveTest : public testing::RuntimeTest {
 protected:
  // A curve whose control objects sit at `positions` (world), below a moved parent.
  BezierCurve* MakeCurve(const std::vector<Vec3>& positions) {
    engine::GameObject* holder = world().CreateObject("Points");
    // The parent is moved so that local and world positions differ. A point at world (0, 0, 0) has
    // local (-10, -10, 0), and a curve that read local positions would fail the tests.
    holder->transform()->SetLocalPosition({10, 10, 0});
    auto* curve = world().CreateObject("Curve")->AddComponent<BezierCurve>();
    for (Vec3 p : positions) {
      engine::GameObject* point = world().CreateObject("P", holder);
      point->transform()->SetPosition(p);
      curve->points.emplace_back(point->transform());
    }
    return curve;
  }
};

TEST_F(BezierCurveTest, TheCurveUsesWorldPositionsAndAMissingPointAnswersZeroWithAnError) {
  BezierCurve* curve = MakeCurve({{0, 0, 0}, {1, 2, 0}, {2, 0, 0}});
  EXPECT_EQ(curve->formula(0.5f), (Vec3{1, 1, 0}));
  // lineBezier runs straight between the first two points: halfway from (0, 0, 0) to (1, 2, 0).
  // The third point plays no part.
  EXPECT_EQ(curve->lineBezier(0.5f), (Vec3{0.5f, 1, 0}));
  // Destroyed at once, so the entry in points is already dead at the next call. The curve has to
  // notice this, and reports the index counted from 0.
  world().DestroyImmediate(curve->points[1]->gameObject());
  EXPECT_EQ(curve->formula(0.5f), (Vec3{0, 0, 0}));
  EXPECT_TRUE(log().Contains(engine::LogChannel::Error, "BezierCurve: control point 1 is missing"));
  BezierCurve* two = MakeCurve({{0, 0, 0}, {2, 0, 0}});
  EXPECT_EQ(two->formula(0.5f), (Vec3{0, 0, 0}));
  EXPECT_EQ(two->cubicBezier(0.5f), (Vec3{0, 0, 0}));  // needs four
}

class LineRendererCtrlerTest : public BezierCurveTest {
 protected:
  LineRendererCtrler* MakeLine(BezierCurve* curve, int nodeCount) {
    engine::GameObject* object = world().CreateObject("Line");
    // Kept inactive until the fields are set, because the controller reads nodeCount when it is
    // activated.
    object->SetActive(false);
    line = object->AddComponent<engine::LineRenderer>();
    auto* ctrler = object->AddComponent<LineRendererCtrler>();
    ctrler->nodeCount = nodeCount;
    ctrler->lineRenderer = line;
    ctrler->bezier = curve;
    object->SetActive(true);
    return ctrler;
  }
  // Points to the renderer of the latest MakeLine call; a second call in the same test replaces
  // it.
  engine::LineRenderer* line = nullptr;
};

TEST_F(LineRendererCtrlerTest, TwentyNodesDrawTwentyOnePointsFromTheFirstControlPointToTheLastOnZZero) {
  BezierCurve* curve = MakeCurve({{0, 0, 3}, {0, 4, 3}, {4, 4, 3}, {4, 0, 3}});
  MakeLine(curve, 20);
  // The count is already right before any frame has run; the positions are filled in by the frame
  // that follows.
  ASSERT_EQ(line->positionCount(), 21);
  Frame();
  EXPECT_EQ(line->GetPosition(0), (Vec3{0, 0, 0}));
  // Node 10 of 20 is t = 0.5. The control points lie at z = 3, so the 0 here shows that the line
  // flattens the curve.
  EXPECT_EQ(line->GetPosition(10), (Vec3{2, 3, 0}));
  EXPECT_EQ(line->GetPosition(20), (Vec3{4, 0, 0}));
  curve->points[3]->SetPosition({8, 0, 0});  // redrawn every frame
  Frame();
  EXPECT_EQ(line->GetPosition(20), (Vec3{8, 0, 0}));
}

TEST_F(LineRendererCtrlerTest, NonPositiveNodeCountsDrawOnePointAtTheStartOrNone) {
  BezierCurve* curve = MakeCurve({{1, 1, 0}, {1, 2, 0}, {2, 0, 0}});
  MakeLine(curve, 0);
  Frame();
  ASSERT_EQ(line->positionCount(), 1);
  EXPECT_EQ(line->GetPosition(0), (Vec3{1, 1, 0}));
  MakeLine(curve, -4);
  Frame();
  EXPECT_EQ(line->positionCount(), 0);
}

TEST_F(LineRendererCtrlerTest, AMissingCurveSkipsTheFrameWithAnError) {
  LineRendererCtrler* ctrler = MakeLine(nullptr, 4);
  Frame();
  EXPECT_TRUE(log().Contains(engine::LogChannel::Error, "LineRendererCtrler: no Bezier curve"));
  // Four nodes make five points, so index 4 is the last one, and it still has its initial value
  // because the frame was skipped.
  EXPECT_EQ(line->GetPosition(4), (Vec3{0, 0, 0}));
  // The curve is still null as well, so the message about the renderer has to appear even when
  // both are absent.
  ctrler->lineRenderer = nullptr;
  Frame();
  EXPECT_TRUE(log().Contains(engine::LogChannel::Error, "LineRendererCtrler: no line renderer"));
}

}  // namespace
}  // namespace kestrin::runtime
