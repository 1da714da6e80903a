// Kills of one owner's tweens and the y-scale shortcut.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/tween/tween_runner.h"
#include "engine/tween/tween_shortcuts.h"
#include "tests/support/engine_fixture.h"

namespace kestrin::engine {
namespace {

class TweenOwnerTest : public testing::EngineTest {};

TEST_F(TweenOwnerTest, AnOwnersKillLeavesOtherOwnersTweensOfTheSameId) {
  GameObject* a = world().CreateObject("A");
  GameObject* b = world().CreateObject("B");
  TweenRunner& runner = engine().tweens();
  int completed = 0;
  // Both tweens carry the text id "shared", but each belongs to the transform it scales, so the
  // owner is what tells them apart.
  TweenScaleY(runner, *a->transform(), 2, 1).SetId("shared").OnComplete([&] { ++completed; });
  TweenScaleY(runner, *b->transform(), 3, 1).SetId("shared").OnComplete([&] { ++completed; });
  EXPECT_EQ(runner.Kill(TweenId("shared"), a->transform()), 1);
  // B's tween is still alive under this id, yet a null owner matches nothing and the count is 0.
  EXPECT_EQ(runner.Kill(TweenId("shared"), nullptr), 0);
  // The step of 1.5 passes the length of 1, so B's tween ends at 3 and completes; A was killed
  // before its first step and keeps 1.
  engine().Step(1.5);
  EXPECT_EQ(completed, 1);
  EXPECT_FLOAT_EQ(a->transform()->localScale().y, 1);
  EXPECT_FLOAT_EQ(b->transform()->localScale().y, 3);
  EXPECT_FLOAT_EQ(b->transform()->localScale().x, 1);
}

}  // namespace
}  // namespace kestrin::engine
