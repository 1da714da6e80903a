/*
 * Drives tweens through whole engine frames and checks the values they write, the callbacks they
 * run and how many stay registered. A tween only registers itself when it is made; its setter
 * first runs in the tween phase of a later Step, so the tests set up first, then call Run, then
 * compare. Expected values come from elapsed time divided by length, so the step sizes in a test
 * add up to the position it checks. Kills, destroyed targets, sequences and tweens made inside
 * callbacks are the cases where that simple path is broken off or nested.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_shortcuts.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widgets.h"
#include "tests/support/engine_fixture.h"

namespace kestrin::engine {
namespace {

class TweenTest : public testing::EngineTest {
 protected:
  TweenRunner& tweens() { return engine().tweens(); }
  // Steps frames of `seconds` each.
  void Run(double seconds, int frames = 1) {
    // Time is cut into separate engine frames, so Run(0.25, 3) makes three tween passes, not one
    // of 0.75.
    for (int i = 0; i < frames; ++i) engine().Step(seconds);
  }
};

TEST_F(TweenTest, FloatRunsLinearlyAndCompletesOnce) {
  float value = -1;
  int completed = 0;
  TweenFloat(tweens(), 0, 10, 1, [&](float v) { value = v; }).OnComplete([&] { ++completed; });
  EXPECT_EQ(value, -1);  // nothing moves before the tween phase runs
  Run(0.25);
  EXPECT_FLOAT_EQ(value, 2.5f);
  // 0.25 and three more steps of 0.25 make exactly 1, and reaching the length counts as completion
  // without any overshoot.
  Run(0.25, 3);
  EXPECT_FLOAT_EQ(value, 10);
  EXPECT_EQ(completed, 1);
  Run(0.25);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(tweens().Count(), 0u);
}

TEST_F(TweenTest, EasesShapeTheProgress) {
  EXPECT_FLOAT_EQ(Evaluate(Ease::Linear, 0.5f), 0.5f);
  // OutSine is sin(t * pi / 2), which gives sin(pi / 4) = 0.7071 half way.
  EXPECT_NEAR(Evaluate(Ease::OutSine, 0.5f), 0.7071f, 1e-4);
  EXPECT_FLOAT_EQ(Evaluate(Ease::OutSine, 1), 1);
  // Progress past the end is held at 1; the bare sine would have come back down to 0 at t = 2.
  EXPECT_FLOAT_EQ(Evaluate(Ease::OutSine, 2), 1);
}

TEST_F(TweenTest, YoyoLoopsGoBackAndForth) {
  float value = 0;
  TweenFloat(tweens(), 0, 1, 1, [&](float v) { value = v; }).SetLoops(3, LoopType::Yoyo);
  Run(0.5);
  EXPECT_FLOAT_EQ(value, 0.5f);
  Run(0.75);  // 1.25: a quarter back
  EXPECT_FLOAT_EQ(value, 0.75f);
  Run(1.0);  // 2.25: forward again
  EXPECT_FLOAT_EQ(value, 0.25f);
  // The time is now far past the third loop. An odd number of yoyo loops ends on a forward run, so
  // the last value is 1 and not the start.
  Run(5);
  EXPECT_FLOAT_EQ(value, 1);
  EXPECT_EQ(tweens().Count(), 0u);
}

TEST_F(TweenTest, EndlessRestartLoopsNeverComplete) {
  float value = 0;
  bool completed = false;
  TweenFloat(tweens(), 0, 1, 1, [&](float v) { value = v; }).SetLoops(-1).OnComplete([&] { completed = true; });
  // Nine steps of 0.5 make 4.5 loops: four whole ones and half of the fifth, hence 0.5 with the
  // tween still counted.
  Run(0.5, 9);
  EXPECT_FLOAT_EQ(value, 0.5f);
  EXPECT_FALSE(completed);
  EXPECT_EQ(tweens().Count(), 1u);
}

TEST_F(TweenTest, UnscaledTweensIgnoreTheTimeScale) {
  float scaled = 0, unscaled = 0;
  TweenFloat(tweens(), 0, 1, 1, [&](float v) { scaled = v; });
  TweenFloat(tweens(), 0, 1, 1, [&](float v) { unscaled = v; }).SetUpdate(true);
  // With a time scale of 0 the scaled tween gets no time from the step, while SetUpdate(true) lets
  // the other one use the real 0.5.
  engine().time().SetTimeScale(0);
  Run(0.5);
  EXPECT_FLOAT_EQ(scaled, 0);
  EXPECT_FLOAT_EQ(unscaled, 0.5f);
}

TEST_F(TweenTest, IdsOfTextAndNumberAreKilledAndFoundApart) {
  float a = 0, b = 0;
  TweenFloat(tweens(), 0, 1, 1, [&](float v) { a = v; }).SetId("fade");
  TweenFloat(tweens(), 0, 1, 1, [&](float v) { b = v; }).SetId(7);
  EXPECT_TRUE(tweens().IsTweening("fade"));
  // The number 7 and the text "7" are different ids, so a tween under one is not found under the
  // other.
  EXPECT_FALSE(tweens().IsTweening("7"));
  EXPECT_TRUE(tweens().IsTweening(7));
  // A kill without completion leaves the value where it is; this tween never ran, so a stays 0.
  EXPECT_EQ(tweens().Kill("fade"), 1);
  EXPECT_FALSE(tweens().IsTweening("fade"));
  Run(0.5);
  EXPECT_FLOAT_EQ(a, 0);
  EXPECT_FLOAT_EQ(b, 0.5f);
  // Killing with completion jumps to the end and runs the callback.
  bool completed = false;
  TweenFloat(tweens(), 0, 1, 1, [&](float v) { b = v; }).SetId(7).OnComplete([&] { completed = true; });
  // Two tweens now share id 7: the earlier one, half way along, and the one just made. Both are
  // finished by this call, with no frame in between.
  EXPECT_EQ(tweens().Kill(7, true), 2);
  EXPECT_FLOAT_EQ(b, 1);
  EXPECT_TRUE(completed);
}

TEST_F(TweenTest, DestroyedTargetDropsTheTweenWithoutCompletion) {
  engine().application().tweens().safeMode = true;
  GameObject* object = world().CreateObject("Panel");
  auto* group = object->AddComponent<CanvasGroup>();
  bool completed = false;
  TweenFade(tweens(), *group, 0, 1).OnComplete([&] { completed = true; });
  Run(0.5);
  EXPECT_FLOAT_EQ(group->alpha, 0.5f);
  world().Destroy(object);
  // Destruction is deferred, so the tween can still find its target in this frame. Only the second
  // one meets a target that is gone, and then the tween must be dropped without its callback or a
  // logged error.
  Run(0.1);  // the object goes at the end of this frame
  Run(0.1);
  EXPECT_EQ(tweens().Count(), 0u);
  EXPECT_FALSE(completed);
  EXPECT_TRUE(log().Texts(LogChannel::Error).empty());
}

TEST_F(TweenTest, ShortcutsReadTheirStartWhenTheyFirstRun) {
  GameObject* object = world().CreateObject("Widget");
  auto* image = object->AddComponent<Image>();
  auto* slider = object->AddComponent<Slider>();
  image->color = {1, 1, 1, 1};
  // None of these shortcuts is given a start value. The slider shows when it is read: 0.5 to 1
  // gives 0.75 half way.
  TweenColor(tweens(), *image, {0, 0, 0, 0}, 1);
  TweenValue(tweens(), *slider, 1, 1);
  slider->value = 0.5f;  // changed after the tween was made, before it runs
  TweenLocalMove(tweens(), *object->transform(), {10, 0, 0}, 1);
  // The target -360 names the same orientation as 0, so FastBeyond360 has to keep the full turn;
  // otherwise nothing would move.
  TweenLocalRotate(tweens(), *object->transform(), {0, 0, -360}, 8, RotateMode::FastBeyond360).SetLoops(-1);
  Run(0.5);
  EXPECT_FLOAT_EQ(image->color.r, 0.5f);
  EXPECT_FLOAT_EQ(image->color.a, 0.5f);
  EXPECT_FLOAT_EQ(slider->value, 0.75f);
  EXPECT_FLOAT_EQ(object->transform()->localPosition().x, 5);
  // -22.5 degrees about z after 0.5 of 8 seconds
  Vec3 right = object->transform()->localRotation().Rotate({1, 0, 0});
  // The rotated x axis has y = sin(-22.5 degrees) = -0.38268.
  EXPECT_NEAR(right.y, -0.38268f, 1e-4);
}

TEST_F(TweenTest, SequenceAppendsInsertsWaitsAndCalls) {
  GameObject* object = world().CreateObject("Toast");
  auto* text = object->AddComponent<Text>();
  text->color = {1, 1, 1, 0};
  std::vector<std::string> events;
  Sequence& sequence = tweens().NewSequence();
  // The timeline is: fade in from 0 to 0.5, the move beside it because it is inserted at 0, a wait
  // until 1.5, the callback there, and the fade out from 1.5 to 2. The insert therefore adds
  // nothing to the duration.
  sequence.Append(TweenFade(tweens(), *text, 1, 0.5f))
      .Insert(0, TweenLocalMoveY(tweens(), *object->transform(), 10, 0.5f))
      .AppendInterval(1)
      .AppendCallback([&] { events.push_back("callback"); })
      .Append(TweenFade(tweens(), *text, 0, 0.5f));
  sequence.OnComplete([&] { events.push_back("complete"); });
  EXPECT_FLOAT_EQ(sequence.duration(), 2);
  EXPECT_EQ(tweens().Count(), 1u);  // the members belong to the sequence
  Run(0.25);
  EXPECT_FLOAT_EQ(text->color.a, 0.5f);
  EXPECT_FLOAT_EQ(object->transform()->localPosition().y, 5);
  Run(1.25);  // 1.5: the callback ran, the fade out starts from 1
  EXPECT_EQ(events, std::vector<std::string>{"callback"});
  EXPECT_FLOAT_EQ(text->color.a, 1);
  Run(0.25);
  EXPECT_FLOAT_EQ(text->color.a, 0.5f);
  // This brings the time to 2.25, past the end at 2, so the completion runs after the last fade
  // has written 0.
  Run(0.5);
  EXPECT_FLOAT_EQ(text->color.a, 0);
  EXPECT_EQ(events, (std::vector<std::string>{"callback", "complete"}));
}

TEST_F(TweenTest, TweenMadeByACallbackStartsInTheNextPass) {
  float value = 0;
  // The outer tween needs 0.1 of the 0.5 step. The 0.4 left over is not handed to the new tween,
  // which stands at 0 after this frame and at 0.5 after the next.
  TweenFloat(tweens(), 0, 1, 0.1f, [](float) {}).OnComplete([&] {
    TweenFloat(tweens(), 0, 1, 1, [&](float v) { value = v; });
  });
  Run(0.5);
  EXPECT_FLOAT_EQ(value, 0);
  Run(0.5);
  EXPECT_FLOAT_EQ(value, 0.5f);
}

}  // namespace
}  // namespace kestrin::engine
