/*
 * Plays the cover animation frame by frame and checks position, colours and running tweens at
 * chosen moments. The fixture sets a delay of 0.5 s and a move of 1 s, and the frame counts in the
 * tests are worked out from these at sixty frames a second. The isAnimating flag tells the tests
 * when a play has ended.
 */
#include "runtime/presentation/map/map_tile_group_cover_animation.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "tests/support/runtime_fixture.h"

namespace kestrin::runtime {
namespace {

// A cover at (1, 2, 0) with a red and a half-transparent green sprite, and a sprite on an
// inactive child that the fade leaves alone.
class CoverAnimationTest : public testing::RuntimeTest {
 protected:
  CoverAnimationTest() {
    engine::GameObject* object = world().CreateObject("cover");
    object->transform()->SetPosition({1, 2, 0});
    red = world().CreateObject("red", object)->AddComponent<engine::SpriteRenderer>();
    red->color = {1, 0, 0, 1};
    green = world().CreateObject("green", object)->AddComponent<engine::SpriteRenderer>();
    green->color = {0, 1, 0, 0.5f};
    engine::GameObject* off = world().CreateObject("off", object);
    off->SetActive(false);
    hidden = off->AddComponent<engine::SpriteRenderer>();
    cover = object->AddComponent<MapTileGroupCoverAnimtion>();
    cover->delayTime = 0.5f;
    cover->duration = 1;
    cover->endPos = {4, 2, 0};
  }
  // Frames until the move has completed, at most `limit`; how many it took.
  int FramesUntilIdle(int limit = 600) {
    // The limit keeps a move that never ends from hanging the test. A result equal to the limit
    // counts as a failure, so callers check for less than 600, far above the 90 or so frames that
    // a play of 1.5 s takes.
    int frames = 0;
    while (cover->isAnimating && frames < limit) {
      Frame();
      ++frames;
    }
    return frames;
  }

  engine::SpriteRenderer *red, *green, *hidden;
  MapTileGroupCoverAnimtion* cover;
};

TEST_F(CoverAnimationTest, WaitsThenMovesAndFadesEveryCoverRendererWithTheFirstColour) {
  EXPECT_FLOAT_EQ(cover->GetTotalTime(), 1.5f);
  cover->PlayAnimtion();
  EXPECT_TRUE(cover->isAnimating);
  // The red and green sprites are collected; the one on the inactive child is not.
  EXPECT_EQ(cover->coverRenderers.size(), 2u);
  Frame(29);  // within the delay
  EXPECT_EQ(cover->transform()->position(), (engine::Vec3{1, 2, 0}));
  EXPECT_EQ(green->color, (engine::Color{0, 1, 0, 0.5f}));
  // Taken before the second call, so an unchanged count shows that the call started no further
  // tweens.
  size_t running = engine().tweens().Count();
  cover->PlayAnimtion();  // ignored while animating
  EXPECT_EQ(engine().tweens().Count(), running);
  // 29 + 31 = 60 frames is one second: the delay plus half the move. x is then 1 + 3 * 0.5 = 2.5,
  // and the tolerance of 0.06 covers one frame's step of 0.05.
  Frame(31);  // half the move
  EXPECT_NEAR(cover->transform()->position().x, 2.5f, 0.06f);
  EXPECT_NEAR(green->color.a, 0.5f, 0.02f);
  // Green now has red's r and g, because the fade writes the first renderer's colour to all the
  // collected ones.
  EXPECT_EQ(green->color.r, 1);
  EXPECT_EQ(green->color.g, 0);
  EXPECT_LT(FramesUntilIdle(), 600);
  EXPECT_EQ(cover->transform()->position(), (engine::Vec3{4, 2, 0}));
  EXPECT_EQ(red->color, (engine::Color{1, 0, 0, 0}));
  EXPECT_EQ(green->color, (engine::Color{1, 0, 0, 0}));
  EXPECT_EQ(hidden->color, engine::Color{});

  // The renderers found by the first play are kept.
  world().CreateObject("late", cover->gameObject())->AddComponent<engine::SpriteRenderer>();
  cover->endPos = {0, 0, 0};
  cover->PlayAnimtion();
  EXPECT_EQ(cover->coverRenderers.size(), 2u);
  EXPECT_LT(FramesUntilIdle(), 600);
  EXPECT_EQ(cover->transform()->position(), (engine::Vec3{0, 0, 0}));
}

TEST_F(CoverAnimationTest, WithoutAlphaOnlyMovesAndADestroyedCoverDropsItsTweens) {
  cover->isAlpha = false;
  cover->PlayAnimtion();
  EXPECT_TRUE(cover->coverRenderers.empty());
  EXPECT_LT(FramesUntilIdle(), 600);
  EXPECT_EQ(cover->transform()->position(), (engine::Vec3{4, 2, 0}));
  EXPECT_EQ(red->color, (engine::Color{1, 0, 0, 1}));

  cover->isAlpha = true;
  cover->endPos = {0, 0, 0};
  cover->PlayAnimtion();
  // 40 frames are about 0.67 s, past the delay but well before the end, so the fade is partly
  // done.
  Frame(40);
  // This destroys the component and not its game object, so the sprites live on and can be read
  // afterwards. The next frame lets the destruction take effect before the values are recorded.
  world().Destroy(cover);
  Frame();
  engine::Color left = red->color;
  engine::Vec3 at = red->transform()->position();
  EXPECT_LT(left.a, 1);
  // About 50 frames of the play were left, so tweens that had survived would have changed the
  // colour and position within these 60.
  Frame(60);
  EXPECT_EQ(engine().tweens().Count(), 0u);
  EXPECT_EQ(red->color, left);
  EXPECT_EQ(red->transform()->position(), at);
}

}  // namespace
}  // namespace kestrin::runtime
