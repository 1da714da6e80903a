// The intro video: the fitted film, the enter clip once, then the loop clip for good.

#include "runtime/presentation/media/video_player_behaviour.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/assets/bundle_assets.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/render/video_player.h"
#include "tests/support/runtime_fixture.h"

namespace kestrin::runtime {
namespace {

using engine::Vec2;

// Requires the fit to keep the design aspect whichever side of the background is the tighter one.
TEST(VideoFitTest, TheFilmIsTheLargestDesignAspectRectangleInsideTheBackground) {
  struct Case {
    Vec2 background;
    float designW, designH;
    std::optional<Vec2> film;
  };
  // At 1000x1000 the width binds and the height is 1000 * 1080 / 1920 = 562.5; at 2000x900 the
  // height binds and the width is 900 * 1920 / 1080 = 1600. An empty background gives an empty
  // film, but a design side of zero or less gives no value at all.
  const Case cases[] = {
      {{1000, 1000}, 1920, 1080, Vec2{1000, 562.5f}}, {{2000, 900}, 1920, 1080, Vec2{1600, 900}},
      {{1920, 1080}, 1920, 1080, Vec2{1920, 1080}},   {{0, 0}, 1920, 1080, Vec2{0, 0}},
      {{1000, 1000}, 0, 1080, std::nullopt},          {{1000, 1000}, 1920, -1, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VideoPlayerBehaviour::FitFilm(c.background, c.designW, c.designH), c.film)
        << c.background.x << "x" << c.background.y;
}

class VideoPlayerBehaviourTest : public testing::RuntimeTest {
 protected:
  // A background of `size` holding the film rectangle, and the player on a child object.
  VideoPlayerBehaviour* MakeIntro(Vec2 size, bool withPlayer = true) {
    engine::GameObject* object = world().CreateObject("Intro");
    // Kept inactive until the names and rectangles are set, so activation never sees a half-wired
    // behaviour.
    object->SetActive(false);
    auto* background = object->AddComponent<engine::RectTransform>();
    background->sizeDelta = size;
    engine::GameObject* filmObject = world().CreateObject("Film", object);
    film = filmObject->AddComponent<engine::RectTransform>();
    // Without a player the member keeps its earlier value: after a second call `film` is the new
    // rectangle while `player` is still the old one.
    if (withPlayer) player = filmObject->AddComponent<engine::VideoPlayer>();
    auto* intro = object->AddComponent<VideoPlayerBehaviour>();
    intro->enterVideoName = "enter";
    intro->loopVideoName = "loop";
    intro->bgRect = background;
    intro->filmScreenRect = film;
    object->SetActive(true);
    return intro;
  }
  engine::RectTransform* film = nullptr;
  engine::VideoPlayer* player = nullptr;
  std::unique_ptr<engine::Texture2D> texture;
};

TEST_F(VideoPlayerBehaviourTest, TheEnterClipPlaysOnceThenTheLoopClipLoops) {
  // Set before the first frame, because the jar URL of the clips is built from it at start.
  engine().application().facts().dataPath = "/data/app/demo/base.apk";
  texture = std::make_unique<engine::Texture2D>("film", 4, 4);
  VideoPlayerBehaviour* intro = MakeIntro({2000, 900});
  player->targetTexture = texture.get();
  EXPECT_FALSE(player->isPlaying());  // nothing before start
  Frame();
  const std::string root = "jar:file:///data/app/demo/base.apk!/assets/VideoClip/";
  EXPECT_EQ(intro->videoRoot(), root);
  EXPECT_EQ(film->sizeDelta, (Vec2{1600, 900}));
  EXPECT_EQ(player->targetTextureReleases(), 1);
  EXPECT_EQ(player->url, root + "enter.mp4");
  EXPECT_FALSE(player->isLooping);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(player->LocalPath(gameFolder()), gameFolder() / "VideoClip" / "enter.mp4");
  // Ending the enter clip raises the loop point, whose handler switches the url, turns looping on
  // and unsubscribes. The count of 0 is why the next end passes without another switch.
  player->ReachEnd();
  EXPECT_EQ(player->url, root + "loop.mp4");
  EXPECT_TRUE(player->isLooping);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(player->loopPointReached.Count(), 0u);
  player->ReachEnd();  // the loop goes on
  EXPECT_EQ(player->url, root + "loop.mp4");
  EXPECT_TRUE(player->isPlaying());
  // The film object is a child and goes too, so the player is gone before the texture it targets.
  world().DestroyImmediate(intro->gameObject());
}

TEST_F(VideoPlayerBehaviourTest, DestructionStopsThePlayerAndNoPlayerMeansNothingStarts) {
  VideoPlayerBehaviour* intro = MakeIntro({1000, 1000});
  Frame();
  ASSERT_TRUE(player->isPlaying());
  EXPECT_EQ(player->targetTextureReleases(), 0);  // none to release
  engine::GameObject* filmObject = player->gameObject();
  filmObject->SetParent(nullptr);  // the player outlives the intro
  world().DestroyImmediate(intro->gameObject());
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(player->loopPointReached.Count(), 0u);
  // Playing by hand to the end would switch to loop.mp4 if the destroyed intro were still
  // subscribed.
  player->Play();
  player->ReachEnd();
  EXPECT_EQ(player->url, "jar:file:///data/app/com.kestrin.game/base.apk!/assets/VideoClip/enter.mp4");

  VideoPlayerBehaviour* silent = MakeIntro({1000, 1000}, /*withPlayer=*/false);
  Frame();
  // With no player, start ends before the root is built or the film fitted; a fit would have given
  // 1000x562.5.
  EXPECT_EQ(silent->videoRoot(), "");
  EXPECT_EQ(film->sizeDelta, (Vec2{100, 100}));  // not fitted
}

}  // namespace
}  // namespace kestrin::runtime
