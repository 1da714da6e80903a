// Pipe drawing: head angles, control layout, the join and rebound animations.
#include "mini_runtime/media/mini_line_renderer_ctrler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/line_renderer.h"
#include "engine/tween/tween_runner.h"
#include "engine/tween/tween_shortcuts.h"
#include "mini_runtime/media/mini_bezier_curve.h"
#include "tests/support/engine_fixture.h"

namespace kestrin::mini {
namespace {

using engine::Vec3;
using ::testing::ElementsAre;

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class PipeTest : public testing::EngineTest {
 protected:
  // A pipe from (0, 0) with its head resting at (4, 0) and the follow node at (4, 0).
  MiniLineRendererCtrler* MakePipe(const std::string& name = "Pipe") {
    engine::GameObject* object = world().CreateObject(name);
    object->SetActive(false);
    object->AddComponent<engine::LineRenderer>();
    auto* pipe = object->AddComponent<MiniLineRendererCtrler>();
    auto node = [&](const char* id, Vec3 at) {
      engine::GameObject* n = world().CreateObject(name + id);
      n->transform()->SetPosition(at);
      return engine::Ref<engine::Transform>(n->transform());
    };
    pipe->PipeNote1 = node("1", {0, 0, 0});
    pipe->PipeNote2 = node("2", {2, 0, 0});
    pipe->PipeNote3 = node("3", {4, 0, 0});
    pipe->PipeNote4 = node("4", {4, 0, 0});
    pipe->PipeNote5 = node("5", {3, 0, 0});
    pipe->FollowNote = node("F", {4, 0, 0});
    pipe->ToJoinRect = node("R", {9, 9, 0});
    object->SetActive(true);
    return pipe;
  }
  engine::LineRenderer* Line(MiniLineRendererCtrler* pipe) {
    return pipe->gameObject()->GetComponent<engine::LineRenderer>();
  }

  // Frames until `done`, at most `limit`.
  void FramesUntil(const std::function<bool()>& done, int limit = 200) {
    for (int i = 0; i < limit && !done(); ++i) Frame();
  }
};

TEST_F(PipeTest, HeadAnglesFollowTheSegmentAndTheConnectorType) {
  MiniLineRendererCtrler* pipe = MakePipe();
  struct Case {
    const char* type;
    Vec3 from, to;
    bool anticlockwise;
    double degrees;
  };
  const Vec3 at300{0.5f, -0.8660254f, 0};
  const Case cases[] = {
      {"ConnectorDown", {1, 1, 0}, {1, 5, 0}, true, 0},  // shared x: 0 whatever the type
      {"ConnectorUp", {1, 1, 0}, {7, 1, 0}, true, 0},    // shared y
      {"ConnectorRight", {0, 0, 0}, {10, 0.0001f, 0}, true, 8.1096},
      {"ConnectorRight", {0, 0.0001f, 0}, {10, 0, 0}, true, 351.8904},
      {"ConnectorLeft", {0, 0, 0}, at300, true, 300},
      {"ConnectorUp", {0, 0, 0}, at300, true, 30},
      {"ConnectorDown", {0, 0, 0}, {10, 0.0001f, 0}, true, -81.8904},
      {"ConnectorRight", {0, 0, 0}, {10, 0.0001f, 0}, false, 8.1096 - 360},
  };
  for (const Case& c : cases) {
    pipe->PipeType = c.type;
    EXPECT_NEAR(pipe->CalculateEulerAngles2D(c.from, c.to, c.anticlockwise), c.degrees, 1e-3) << c.type;
  }
}

TEST_F(PipeTest, ControlLayoutPlacesTheInnerPointsAndRebuildsTheJoinCurve) {
  MiniLineRendererCtrler* pipe = MakePipe();
  struct Case {
    const char* type;
    const char* dir;
    Vec3 target;
    Vec3 note2, note5;
  };
  const Case cases[] = {
      {"ConnectorLeft", "Up", {5, 3, 0}, {5, 0, 0}, {5, 0, 0}},
      {"ConnectorLeft", "Right", {5, 3, 0}, {-1.5f, 0, 0}, {6.5f, 3, 0}},
      {"ConnectorRight", "Up", {5, 3, 0}, {2.5f, 3, 0}, {5, 5, 0}},
      {"ConnectorRight", "Up", {5, -3, 0}, {5, 0, 0}, {5, 0, 0}},
      {"ConnectorRight", "Down", {5, -3, 0}, {2.5f, -3, 0}, {5, -5, 0}},
      {"ConnectorUp", "Right", {5, 3, 0}, {0, 3.5f, 0}, {7, 0, 0}},
      {"ConnectorUp", "Right", {-5, 3, 0}, {0, 3, 0}, {0, 3, 0}},
      {"ConnectorUp", "Down", {5, 3, 0}, {0, 1.5f, 0}, {5, 1.5f, 0}},
      {"ConnectorDown", "Up", {5, 3, 0}, {0, -1.5f, 0}, {5, 4.5f, 0}},
      {"ConnectorDown", "Down", {5, 3, 0}, {0, 1.5f, 0}, {5, 4.5f, 0}},  // as Up to Up
  };
  for (const Case& c : cases) {
    pipe->SetControlPos(c.type, c.dir, c.target);
    ExpectNear(pipe->PipeNote2->position(), c.note2);
    ExpectNear(pipe->PipeNote5->position(), c.note5);
    ASSERT_EQ(pipe->TargetBeziers.size(), 21u);
    ExpectNear(pipe->TargetBeziers.back(), c.target);
    ExpectNear(pipe->TargetBeziers[10],
               MiniLineRendererCtrler::cubicBezierByParam({0, 0, 0}, c.note2, c.note5, c.target, 0.5f));
  }
  // Unknown type or direction: the points stay, the curve is still rebuilt.
  pipe->SetControlPos("ConnectorRight", "Sideways", {8, 8, 0});
  ExpectNear(pipe->PipeNote2->position(), {0, 1.5f, 0});
  ExpectNear(pipe->TargetBeziers.back(), {8, 8, 0});
  pipe->SetControlPos("connectorright", "Up", {1, 1, 0});
  ExpectNear(pipe->PipeNote5->position(), {5, 4.5f, 0});
}

TEST_F(PipeTest, CurvesAndTheRestingLineHaveExactPoints) {
  MiniLineRendererCtrler* pipe = MakePipe();
  ASSERT_EQ(pipe->InitPoints.size(), 21u);
  EXPECT_EQ(pipe->InitPoints[5], (Vec3{1, 0, 0}));
  EXPECT_EQ(pipe->InitPoints[20], (Vec3{4, 0, 0}));
  EXPECT_EQ(MiniLineRendererCtrler::quardaticBezierByParam({0, 0, 0}, {2, 4, 0}, {4, 0, 0}, 0.5f), (Vec3{2, 2, 0}));
  EXPECT_EQ(MiniLineRendererCtrler::cubicBezierByParam({0, 0, 0}, {0, 4, 0}, {4, 4, 0}, {4, 0, 0}, 0.5f),
            (Vec3{2, 3, 0}));
  EXPECT_EQ(MiniLineRendererCtrler::GetInterValPoint({0, 0, 0}, {10, 0, 0}, 1.7f), (Vec3{10, 0, 0}));

  pipe->PipeNote2->SetPosition({2, 4, 0});
  pipe->GetDragBezier();
  ASSERT_EQ(Line(pipe)->positionCount(), 21);
  EXPECT_EQ(Line(pipe)->GetPosition(10), (Vec3{2, 2, 0}));
  EXPECT_EQ(pipe->CurBeziers[10], (Vec3{2, 2, 0}));

  engine::GameObject* curveObject = world().CreateObject("Curve");
  auto* curve = curveObject->AddComponent<MiniBezierCurve>();
  curve->points = {pipe->PipeNote1, pipe->PipeNote3};
  EXPECT_EQ(curve->formula(0.5f), (Vec3{}));  // two points: no curve
  EXPECT_EQ(curve->lineBezier(0.5f), (Vec3{2, 0, 0}));
  curve->points = {pipe->PipeNote1, pipe->PipeNote2, pipe->PipeNote3};
  EXPECT_EQ(curve->formula(0.5f), (Vec3{2, 2, 0}));
}

TEST_F(PipeTest, StepsQuantiseTheirTweenValues) {
  MiniLineRendererCtrler* pipe = MakePipe();
  pipe->CurBeziers.assign(21, Vec3{0, 0, 0});
  pipe->TargetBeziers.assign(21, Vec3{10, 0, 0});
  pipe->MoveStep(0.5004f);
  EXPECT_FLOAT_EQ(pipe->CurBeziers[3].x, 5.0f);
  ExpectNear(pipe->PipeNote3->position(), {5, 0, 0});

  pipe->CurBeziers.assign(21, Vec3{0, 0, 0});
  pipe->ShowReboundEffect(nullptr);  // the resting line is the target
  pipe->TargetBeziers.assign(21, Vec3{10, 0, 0});
  pipe->OnReboundStep(0.5004);
  EXPECT_NEAR(pipe->CurBeziers[3].x, 5.004f, 1e-4);
}

TEST_F(PipeTest, AnAutoJoinRunsItsStepsAndReportsOnce) {
  MiniLineRendererCtrler* pipe = MakePipe();
  int joined = 0;
  std::vector<std::string> states;
  Vec3 headWhenSettling{};
  pipe->ShowAutoJoinPre("ConnectorRight", "Up", {6, 3, 0}, {5, 2, 0}, {6, 2.5f, 0}, [&] { ++joined; });
  FramesUntil([&] {
    if (states.empty() || states.back() != pipe->CurState()) {
      states.push_back(pipe->CurState());
      if (pipe->CurState() == "AutoSet") headWhenSettling = pipe->PipeNote3->position();
    }
    return joined > 0;
  });
  EXPECT_EQ(joined, 1);
  EXPECT_THAT(states, ElementsAre("InPreAutoSet", "AutoSetDelay", "AutoGoBack", "AutoSet"));
  ExpectNear(headWhenSettling, {6, 2.35f, 0});  // the overshoot for "Up": 0.15 below
  ExpectNear(pipe->PipeNote3->position(), {6, 2.5f, 0});
  ExpectNear(pipe->PipeNote4->position(), {6, 2.5f, 0});
  EXPECT_FALSE(pipe->ToJoinRect);
  Frame(10);
  EXPECT_EQ(joined, 1);
  EXPECT_EQ(pipe->CurState(), "AutoSet");
}

TEST_F(PipeTest, AReboundDuringTheJoinEndsItWithoutItsCallback) {
  MiniLineRendererCtrler* pipe = MakePipe();
  int joined = 0;
  std::vector<std::string> rebounds;
  pipe->ShowAutoJoinPre("ConnectorRight", "Right", {6, 3, 0}, {5, 2, 0}, {6, 2.5f, 0}, [&] { ++joined; });
  FramesUntil([&] { return engine().tweens().IsTweening("PipeLineRender_AutoJoin2"); });
  ASSERT_TRUE(engine().tweens().IsTweening("PipeLineRender_AutoJoin2"));
  pipe->ShowReboundEffect([&](std::string dir) { rebounds.push_back("first " + dir); });
  pipe->ShowReboundEffect([&](std::string dir) { rebounds.push_back("second " + dir); });  // replaces it
  FramesUntil([&] { return !rebounds.empty(); });
  Frame(30);
  EXPECT_EQ(joined, 0);
  EXPECT_THAT(rebounds, ElementsAre("second Right"));
  ExpectNear(pipe->PipeNote3->position(), {4, 0, 0});
  ExpectNear(pipe->PipeNote2->position(), {2, 0, 0});
  EXPECT_FALSE(Line(pipe)->enabled());
  EXPECT_EQ(pipe->CurState(), "InRebound");

  // Still "InRebound": a new request only stores its callback.
  pipe->ShowReboundEffect([&](std::string dir) { rebounds.push_back("third " + dir); });
  Frame(30);
  EXPECT_EQ(rebounds.size(), 1u);
}

TEST_F(PipeTest, TwoPipesAnimateApartAndDestructionEndsOnlyItsOwnTweens) {
  MiniLineRendererCtrler* first = MakePipe("A");
  MiniLineRendererCtrler* second = MakePipe("B");
  int joined = 0;
  first->ShowAutoJoinPre("ConnectorRight", "Up", {6, 3, 0}, {5, 2, 0}, {6, 2.5f, 0}, [&] { ++joined; });
  Frame(3);
  second->CurBeziers = second->InitPoints;
  second->ShowReboundEffect(nullptr);  // kills only its own tweens
  engine::TweenFloat(engine().tweens(), 0, 1, 5, [](float) {}).SetId("PipeLineRender_Shake");
  FramesUntil([&] { return joined > 0; });
  EXPECT_EQ(joined, 1);

  second->ShowAutoJoinPre("ConnectorRight", "Up", {6, 3, 0}, {5, 2, 0}, {6, 2.5f, 0}, [&] { ++joined; });
  Frame();
  world().Destroy(second->gameObject());
  Frame();
  EXPECT_FALSE(engine().tweens().IsTweening("PipeLineRender_AutoMove"));
  EXPECT_FALSE(engine().tweens().IsTweening("PipeLineRender_Shake"));  // the scripts' tween, by id
  Frame(60);
  EXPECT_EQ(joined, 1);
}

TEST_F(PipeTest, TheHeadFollowsItsNodeWhileIdleAndTheCurveWhileDragged) {
  MiniLineRendererCtrler* pipe = MakePipe();
  pipe->FollowNote->SetPosition({3, 3, 1});
  Frame();
  EXPECT_EQ(pipe->PipeNote3->position(), (Vec3{3, 3, 1}));
  pipe->SetCurState("InDrag");
  pipe->PipeNote3->SetPosition({4, 2, 0});
  Frame();
  ASSERT_EQ(pipe->CurBeziers.size(), 21u);
  ExpectNear(pipe->PipeNote4->position(), {4, 2, 0});
}

}  // namespace
}  // namespace kestrin::mini
