/*
 * Checks the camera's conversions, the visibility of renderers, particle playback and the sorting
 * layer names. The fixture sets up one camera, and sprites whose probes write each change of
 * visibility to a shared journal. Visibility is settled when a frame is drawn, so most checks
 * change the scene, step a frame and then read the flag or the journal.
 */
#include "engine/render/render_components.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "tests/support/engine_fixture.h"

namespace kestrin::engine {
namespace {

// Writes the visibility notifications of its object.
class VisibilityProbe final : public Behaviour {
  KESTRIN_OBJECT(VisibilityProbe, Behaviour)
 public:
  // Shared: the engine outlives the fixture's members, and its shut-down hides everything.
  std::shared_ptr<std::vector<std::string>> journal;

 protected:
  void OnBecameVisible() override { journal->push_back(gameObject()->name() + " visible"); }
  void OnBecameInvisible() override { journal->push_back(gameObject()->name() + " invisible"); }
};

const TypeInfo& VisibilityProbe::StaticType() {
  static const TypeInfo type = TypeInfo::Make<VisibilityProbe>("Tests.VisibilityProbe");
  return type;
}

class RenderTest : public testing::EngineTest {
 protected:
  RenderTest() {
    // The 2:1 shape is what the expected numbers of the conversions and the view rectangle rest
    // on.
    engine().application().SetScreenSize(1000, 500);
    GameObject* object = world().CreateObject("Camera");
    object->transform()->SetPosition({0, 0, -10});
    camera = object->AddComponent<Camera>();
  }
  SpriteRenderer* Sprite(const char* name, Vec3 at) {
    GameObject* object = world().CreateObject(name);
    object->transform()->SetPosition(at);
    object->AddComponent<VisibilityProbe>()->journal = journalShared;
    return object->AddComponent<SpriteRenderer>();
  }
  Camera* camera = nullptr;
  std::shared_ptr<std::vector<std::string>> journalShared = std::make_shared<std::vector<std::string>>();
  // Must stay below journalShared: members are initialised in the order of declaration, and this
  // reference binds to what that pointer holds.
  std::vector<std::string>& journal = *journalShared;
};

TEST_F(RenderTest, CameraConvertsBetweenScreenAndWorld) {
  // Size 5 on a 2:1 screen sees x in [-10, 10] and y in [-5, 5].
  Vec3 world = camera->ScreenToWorldPoint({750, 500, 10});
  // 750 of 1000 pixels is three quarters of the 20 units seen, so -10 + 15 = 5. The depth of 10 is
  // counted from the camera at z = -10, which gives z = 0.
  EXPECT_FLOAT_EQ(world.x, 5);
  EXPECT_FLOAT_EQ(world.y, 5);
  EXPECT_FLOAT_EQ(world.z, 0);
  Vec3 screen = camera->WorldToScreenPoint({5, 5, 0});
  EXPECT_FLOAT_EQ(screen.x, 750);
  EXPECT_FLOAT_EQ(screen.y, 500);
  EXPECT_FLOAT_EQ(screen.z, 10);
  EXPECT_EQ(camera->ViewRect(), (Rect{-10, -5, 20, 10}));
}

TEST_F(RenderTest, RenderersTurnVisibleWhenFirstDrawnInViewAndTellTheirObject) {
  SpriteRenderer* inside = Sprite("inside", {0, 0, 0});
  Sprite("outside", {30, 0, 0});
  EXPECT_FALSE(inside->isVisible());
  Frame();
  EXPECT_TRUE(inside->isVisible());
  EXPECT_EQ(journal, (std::vector<std::string>{"inside visible"}));

  journal.clear();
  // The view now spans x from 20 to 40, so it loses the sprite at 0 and gains the one at 30.
  camera->transform()->SetPosition({30, 0, -10});
  Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"inside invisible", "outside visible"}));
}

TEST_F(RenderTest, CullingMaskAndDisabledCamerasHideRenderers) {
  SpriteRenderer* sprite = Sprite("sprite", {0, 0, 0});
  sprite->gameObject()->SetLayer(8);
  // Layer 8 is bit 1 << 8 = 256; clearing that bit leaves this sprite out of the camera's view,
  // while -1 below has every bit set.
  camera->cullingMask = ~256;
  Frame();
  EXPECT_FALSE(sprite->isVisible());
  camera->cullingMask = -1;
  Frame();
  EXPECT_TRUE(sprite->isVisible());
  camera->SetEnabled(false);
  Frame();
  EXPECT_FALSE(sprite->isVisible());
}

TEST_F(RenderTest, VisibleRendererDisabledOrDestroyedBecomesInvisibleFirst) {
  SpriteRenderer* a = Sprite("a", {0, 0, 0});
  SpriteRenderer* b = Sprite("b", {1, 0, 0});
  Frame();
  journal.clear();
  a->SetEnabled(false);
  // No frame lies between: disabling a visible renderer notifies its object at once.
  EXPECT_EQ(journal, (std::vector<std::string>{"a invisible"}));
  world().Destroy(b);
  Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"a invisible", "b invisible"}));
}

TEST_F(RenderTest, ParticleSystemResumesAfterPauseAndRestartsAfterStop) {
  auto* particles = world().CreateObject("Particles")->AddComponent<ParticleSystem>();
  EXPECT_TRUE(particles->isPlaying);
  engine().Step(1);
  particles->Pause();
  engine().Step(1);
  EXPECT_TRUE(particles->isPaused());
  particles->Play();
  engine().Step(0.5);
  // 1 + 0.5 seconds: the second stepped while paused is not counted.
  EXPECT_FLOAT_EQ(particles->time(), 1.5f);
  particles->Stop();
  EXPECT_TRUE(particles->isStopped());
  particles->Play();
  EXPECT_FLOAT_EQ(particles->time(), 0);
}

TEST(SortingLayerTest, NamesMapToIdsAndUnknownNamesToDefault) {
  int id = SortingLayer::Define("Tests.Front");
  // 0 belongs to the default layer, which is also the answer for unknown names, so a defined layer
  // needs a positive id.
  EXPECT_GT(id, 0);
  EXPECT_EQ(SortingLayer::Define("Tests.Front"), id);
  EXPECT_EQ(SortingLayer::NameToID("Tests.Front"), id);
  EXPECT_EQ(SortingLayer::IDToName(id), "Tests.Front");
  EXPECT_EQ(SortingLayer::NameToID("no such layer"), 0);
  EXPECT_EQ(SortingLayer::IDToName(0), "Default");
}

}  // namespace
}  // namespace kestrin::engine
