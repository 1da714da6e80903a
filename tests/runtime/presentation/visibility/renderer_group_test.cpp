/*
 * Checks how a renderer group sums up the visibility of the renderers below a parent, and how
 * particles react to leaving the screen. Tests create children first, let a frame settle what is
 * visible, then add the group and move objects between x 0 and x 50. A frame must pass after a
 * move before the change is seen. The listener writes reported changes to a shared vector, so the
 * tests compare the sequence of events and not just the final state.
 */
#include "runtime/presentation/visibility/renderer_group.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/transform.h"
#include "runtime/presentation/visibility/particle_visible_controller.h"
#include "runtime/presentation/visibility/visible_trigger.h"
#include "tests/support/runtime_fixture.h"

namespace kestrin::runtime {
namespace {

using engine::GameObject;
using engine::Vec3;

// A camera of size 5 on a 1000x500 screen sees x in [-10, 10]; x 50 is off screen.
class RendererGroupTest : public testing::RuntimeTest {
 protected:
  // The width of 1000 over the height of 500 gives an aspect of 2, which doubles the half height
  // of 5 to a half width of 10. The screen size must stay in step with the x values used by the
  // tests.
  RendererGroupTest() {
    engine().application().SetScreenSize(1000, 500);
    GameObject* camera = world().CreateObject("Camera");
    camera->transform()->SetPosition({0, 0, -10});
    camera->AddComponent<engine::Camera>();
    parent = world().CreateObject("Parent");
  }
  // The child is placed under the parent, where the group looks for renderers, so children are
  // made before Group() is called.
  template <class R = engine::SpriteRenderer>
  GameObject* Child(const char* name, float x) {
    GameObject* child = world().CreateObject(name, parent);
    child->transform()->SetPosition({x, 0, 0});
    child->AddComponent<R>();
    return child;
  }
  void Move(GameObject* object, float x) { object->transform()->SetPosition({x, 0, 0}); }
  RendererGroup* Group() {
    RendererGroup* group = RendererGroup::AddRenderGroup(parent, true);
    // The listener joins after the first gathering. A group that is visible from the start
    // therefore leaves the list empty. The lambda copies the shared pointer and does not refer to
    // the fixture.
    group->AddOnVisibleChange([seen = seen_](RendererGroup*, bool visible) { seen->push_back(visible); });
    return group;
  }

  GameObject* parent = nullptr;
  // Shared with the listener: the group outlives this fixture's members and reports its
  // last change while the world is torn down.
  std::shared_ptr<std::vector<bool>> seen_ = std::make_shared<std::vector<bool>>();
  // Bound to the vector above, so it has to be declared after seen_; members are initialised in
  // declaration order.
  std::vector<bool>& changes = *seen_;
};

TEST_F(RendererGroupTest, FirstOnScreenRaisesTrueOnceAndTheLastOffRaisesFalse) {
  GameObject* a = Child("a", 50);
  GameObject* b = Child("b", 50);
  Frame();
  RendererGroup* group = Group();
  EXPECT_FALSE(group->Visible());
  Move(a, 0);
  Frame();
  // The second arrival raises no event, since the group is already visible.
  Move(b, 1);
  Frame();
  EXPECT_EQ(changes, std::vector<bool>{true});
  EXPECT_TRUE(log().Contains(engine::LogChannel::Plain, "visible change : True"));
  // With b still on screen the group stays visible. Only when b leaves does the second event come.
  Move(a, 50);
  Frame();
  Move(b, 50);
  Frame();
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
  EXPECT_FALSE(group->Visible());
}

TEST_F(RendererGroupTest, RendererWithItsOwnTriggerIsCountedButNotFollowed) {
  GameObject* shell = Child("shell", 0);
  shell->AddComponent<VisibleTrigger>();
  Frame();
  // The shell's own trigger already reports it on screen, so the group starts out visible.
  RendererGroup* group = Group();
  EXPECT_TRUE(group->Visible());
  Move(shell, 50);
  Frame();
  EXPECT_TRUE(changes.empty());
  // The group does not listen to a trigger it found in place. The shell's departure leaves its
  // count unchanged, while the trigger itself has turned false.
  EXPECT_TRUE(group->Visible());
  EXPECT_FALSE(shell->GetComponent<VisibleTrigger>()->Visible());
}

TEST_F(RendererGroupTest, NarrowerGatheringIgnoresTheRenderersItLeftOut) {
  GameObject* sprite = Child("sprite", 50);
  GameObject* mesh = Child<engine::MeshRenderer>("mesh", 50);
  Frame();
  RendererGroup* group = Group();
  // Gathering again by type replaces the set, so from here on the sprite must not affect the
  // count.
  group->CollectByType(engine::MeshRenderer::StaticType());
  ASSERT_EQ(group->renderers.size(), 1u);
  Move(sprite, 0);
  Frame();
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(group->VisibleCount(), 0);
  Move(mesh, 0);
  Frame();
  EXPECT_EQ(changes, std::vector<bool>{true});
  // The sprite keeps a single trigger after being left out of the new set; regathering did not add
  // a second.
  EXPECT_EQ(sprite->GetComponents<VisibleTrigger>().size(), 1u);
}

TEST_F(RendererGroupTest, NonRendererTypesAndUnknownNamesKeepTheSet) {
  Child("sprite", 0);
  Frame();
  RendererGroup* group = Group();
  // A camera type is known but is not a renderer, so it is refused like an unknown name, and the
  // earlier set stays in use.
  group->CollectByType(engine::Camera::StaticType());
  EXPECT_TRUE(log().Contains(engine::LogChannel::Error, "[RendererGroup] Type Error! Engine.Camera"));
  group->CollectByTypeName("No.Such.Type");
  EXPECT_TRUE(log().Contains(engine::LogChannel::Error, "[RendererGroup] Type Error! No.Such.Type"));
  EXPECT_EQ(group->renderers.size(), 1u);
  EXPECT_TRUE(group->Visible());
}

TEST_F(RendererGroupTest, FilterGathersWhatItAcceptsAndNoFilterNothing) {
  Child("a", 0);
  GameObject* inactive = Child("b", 50);
  // Inactive children are gathered too, which is why the count below is 2.
  inactive->SetActive(false);
  Frame();
  RendererGroup* group = Group();
  size_t all = group->renderers.size();
  EXPECT_EQ(all, 2u);
  group->CollectByFilter([](engine::Renderer*) { return true; });
  EXPECT_EQ(group->renderers.size(), all);
  // A null filter accepts nothing. The group turns invisible although child a is still on screen.
  group->CollectByFilter(nullptr);
  EXPECT_TRUE(group->renderers.empty());
  EXPECT_FALSE(group->Visible());
}

TEST_F(RendererGroupTest, SettersReachEveryLiveGatheredRenderer) {
  GameObject* a = Child("a", 0);
  GameObject* b = Child("b", 0);
  RendererGroup* group = Group();
  // The group still lists b when the setters run, so they have to skip destroyed renderers.
  world().DestroyImmediate(b);
  int front = engine::SortingLayer::Define("Tests.GroupFront");
  group->SetLayer(3);
  group->SetSortingName("Tests.GroupFront");
  group->SetSortingOrder(7);
  auto* renderer = a->GetComponent<engine::SpriteRenderer>();
  // The layer belongs to the game object, whereas the sorting values belong to the renderer.
  EXPECT_EQ(a->layer(), 3);
  EXPECT_EQ(renderer->sortingLayerID, front);
  EXPECT_EQ(renderer->sortingOrder, 7);
}

TEST_F(RendererGroupTest, ParticlesPauseOffScreenOrStopWhenAskedAndPlayBack) {
  for (bool autoStop : {false, true}) {
    SCOPED_TRACE(autoStop);
    GameObject* object = world().CreateObject("Particles");
    // The object stays inactive until autoStopOutScreen is set, so the controller wakes with the
    // right mode.
    object->SetActive(false);
    object->transform()->SetPosition({0, 0, 0});
    auto* particles = object->AddComponent<engine::ParticleSystem>();
    object->AddComponent<engine::ParticleSystemRenderer>();
    object->AddComponent<ParticleVisibleController>()->autoStopOutScreen = autoStop;
    object->SetActive(true);
    Frame();
    // One second of play puts the particle time well above the 0.5 that is tested at the end.
    engine().Step(1);
    object->transform()->SetPosition({50, 0, 0});
    Frame();
    EXPECT_FALSE(particles->isPlaying);
    EXPECT_EQ(particles->isPaused(), !autoStop);
    object->transform()->SetPosition({0, 0, 0});
    Frame();
    EXPECT_TRUE(particles->isPlaying);
    // A paused system resumes with its second of play kept. A stopped one begins again near 0 and
    // stays under 0.5.
    EXPECT_EQ(particles->time() > 0.5f, !autoStop);
    world().DestroyImmediate(object);
  }
}

}  // namespace
}  // namespace kestrin::runtime
