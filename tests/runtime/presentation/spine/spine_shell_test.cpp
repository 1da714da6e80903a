/*
 * Plays named animations on spine shells and checks their state, their callbacks and their place
 * in the group component. Callbacks of one-shots hang on timers, so time has to advance in the
 * engine first and in the timer after it. Whether a shell is in the camera's view is worked out
 * during a step: it decides if the skeleton runs and if the shell is listed in its group. Tests
 * therefore step once after making or moving a shell before they rely on either.
 */
#include "runtime/presentation/spine/spine_shell.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "runtime/core/time/timer.h"
#include "runtime/presentation/spine/runtime_spine_group_component.h"
#include "tests/support/runtime_fixture.h"

namespace kestrin::runtime {
namespace {

using engine::GameObject;

// The shells' group component and a camera that sees x in [-10, 10]; shells made at x 50
// start off screen. Timers tick after every step, as the Lua component's update does.
class SpineShellTest : public testing::RuntimeTest {
 protected:
  SpineShellTest() {
    // Timers are static and would carry over from an earlier test; the fixed seed makes the random
    // picks repeatable.
    Timer::ResetStatics();
    RuntimeSpineGroupComponent::Seed(7);
    engine().application().SetScreenSize(1000, 500);
    GameObject* camera = world().CreateObject("Camera");
    camera->transform()->SetPosition({0, 0, -10});
    camera->AddComponent<engine::Camera>();
    groups = world().CreateObject("Kestrin")->AddComponent<RuntimeSpineGroupComponent>();
  }
  // Runs before the base fixture is torn down, so no timer is left holding a callback into this
  // test.
  ~SpineShellTest() override { Timer::ResetStatics(); }

  SpineShell* Shell(float x, int groupId = 0, const std::string& starting = "", bool loop = false) {
    GameObject* object = world().CreateObject("Shell" + std::to_string(++made), parentObject);
    object->SetActive(false);
    object->transform()->SetPosition({x, 0, 0});
    object->AddComponent<engine::MeshRenderer>();
    auto* skeleton = object->AddComponent<engine::SkeletonAnimation>();
    // "idle" lasts 1 s and "once" 1.5 s; "a", "b" and "c" have no length, for the group test.
    skeleton->animations = {{"idle", 1, {}}, {"once", 1.5f, {}}, {"a", 0, {}}, {"b", 0, {}}, {"c", 0, {}}};
    skeleton->animationName = starting;
    skeleton->loop = loop;
    auto* shell = object->AddComponent<SpineShell>();
    shell->groupId = groupId;
    object->SetActive(true);
    return shell;
  }
  void Step(double seconds) {
    engine().Step(seconds);
    Timer::Tick(0);
  }
  // Gives an empty string when track 0 has no entry.
  std::string Current(SpineShell* shell) {
    engine::TrackEntry* entry = shell->Skeleton()->GetCurrent(0);
    return entry ? entry->animationName : "";
  }

  RuntimeSpineGroupComponent* groups = nullptr;
  GameObject* parentObject = nullptr;
  int made = 0;
};

TEST_F(SpineShellTest, MapElementsLoopingIdleBecomesAPassiveIdle) {
  SpineShell* shell = Shell(0, 1, "idle", true);
  EXPECT_TRUE(shell->passiveIdle);
  EXPECT_EQ(shell->passiveIdleClipNameList, std::vector<std::string>{"idle"});
  EXPECT_FALSE(shell->Skeleton()->enabled());
  EXPECT_FALSE(shell->IsPlaying());
  EXPECT_FALSE(shell->Skeleton()->GetCurrent(0)->loop);
  Step(1.0 / 60);
  shell->PlayPassiveIdle();
  EXPECT_EQ(shell->PlayState(), SpinePlayState::PlayOnce);
  EXPECT_TRUE(shell->Skeleton()->enabled());
  // Longer than the 1 s of "idle", which no longer loops and so comes to its end.
  Step(1.1);
  EXPECT_FALSE(shell->IsPlaying());

  SpineShell* plain = Shell(0);
  plain->PlayPassiveIdle();
  EXPECT_TRUE(log().Contains(engine::LogChannel::Error, "该骨骼动画没有被动待机: Shell2"));
}

TEST_F(SpineShellTest, OneShotCallsBackAfterItsDurationAndANewPlayDropsTheCallback) {
  SpineShell* shell = Shell(0);
  int calls = 0;
  shell->Play("once", false, [&] { ++calls; });
  Step(1.49);
  EXPECT_EQ(calls, 0);
  // 1.49 + 0.01 reaches the 1.5 s of "once" exactly, and that is enough for the callback.
  Step(0.01);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(shell->PlayState(), SpinePlayState::Wait);

  shell->Play("once", false, [&] { ++calls; });
  shell->Play("once", false, nullptr);
  Step(2);
  EXPECT_EQ(calls, 1);
}

TEST_F(SpineShellTest, StopWithCallbackOnALoopAndAPlayFromThatCallbackSurvives) {
  SpineShell* shell = Shell(0);
  std::vector<std::string> calls;
  shell->Play("idle", true, [&] {
    calls.push_back("loop");
    shell->Stop(true);  // no callback left: no recursion
    shell->Play("once", false, [&] { calls.push_back("chained"); });
  });
  // A loop has no end, so its callback runs only through Stop(true). The callback is taken off
  // before it is called, which keeps the Stop inside it from calling it again, and the outer Stop
  // must not touch the state afterwards, or it would end the "once" just started.
  shell->Stop(true);
  EXPECT_EQ(calls, std::vector<std::string>{"loop"});
  EXPECT_EQ(shell->PlayState(), SpinePlayState::PlayOnce);
  Step(1.5);
  EXPECT_EQ(calls, (std::vector<std::string>{"loop", "chained"}));

  shell->Play("idle", true, [&] { calls.push_back("dropped"); });
  shell->Stop(false);
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(SpineShellTest, ZeroLengthGroupAnimationsAdvanceOnePerTickAndWrap) {
  SpineShell* shell = Shell(0);
  shell->SetAnimationGroup({"a", "b", "c"});
  shell->PlayGroup(false, false);
  std::vector<std::string> played{Current(shell)};
  // PlayGroup itself starts "a"; each tick then moves on by a single animation, although all have
  // zero length and could end at once. Four ticks give b, c, a, b.
  for (int i = 0; i < 4; ++i) {
    Step(0.01);
    played.push_back(Current(shell));
  }
  EXPECT_EQ(played, (std::vector<std::string>{"a", "b", "c", "a", "b"}));
  shell->PlayGroup(false, true);
  Step(0.01);
  Step(0.01);
  EXPECT_EQ(Current(shell), "a");
  EXPECT_TRUE(shell->RemoveAnimForGroup("a"));
  EXPECT_FALSE(shell->RemoveAnimForGroup("a"));
}

TEST_F(SpineShellTest, OffScreenShellFreezesAndCatchesUpByTheGameTimeAway) {
  SpineShell* shell = Shell(50);
  Step(1.0 / 60);
  // Play is accepted off screen but the skeleton stays disabled. The 5 s away are added when the
  // shell comes into view, and the track time is not wrapped to the 1 s of the loop.
  shell->Play("idle", true, nullptr);
  EXPECT_FALSE(shell->Skeleton()->enabled());
  Step(5);
  shell->transform()->SetPosition({0, 0, 0});
  Step(1.0 / 60);
  EXPECT_TRUE(shell->Visible());
  EXPECT_TRUE(shell->Skeleton()->enabled());
  EXPECT_NEAR(shell->Skeleton()->GetCurrent(0)->trackTime, 5 + 1.0 / 60, 1e-3);
}

TEST_F(SpineShellTest, VisibleShellsJoinTheirGroupAndRandomPicksAreDistinct) {
  for (int i = 0; i < 10; ++i) Shell(0, 2);
  Step(1.0 / 60);
  ASSERT_EQ(groups->GetSpinesByGroup(2).size(), 10u);
  struct Case {
    size_t shells;
    int number;
    size_t expected;
  };
  // The sizes must fall from case to case, since shells are only taken away: each one moved to x
  // 50 leaves the list in the step that follows. Asking for 3 out of 2 gives both.
  for (Case c : {Case{10, 3, 3}, Case{4, 3, 3}, Case{2, 3, 2}}) {
    SCOPED_TRACE(c.shells);
    while (groups->GetSpinesByGroup(2).size() > c.shells)
      groups->GetSpinesByGroup(2).back()->transform()->SetPosition({50, 0, 0}), Step(1.0 / 60);
    const auto* picked = groups->GetSpinesByGroup(2, c.number);
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->size(), c.expected);
    EXPECT_EQ(std::set<SpineShell*>(picked->begin(), picked->end()).size(), c.expected);
  }
  // A count of 0 or an unknown group gives null, while the call without a count gives an empty
  // list.
  EXPECT_EQ(groups->GetSpinesByGroup(2, 0), nullptr);
  EXPECT_EQ(groups->GetSpinesByGroup(9, 1), nullptr);
  EXPECT_TRUE(groups->GetSpinesByGroup(9).empty());
}

TEST_F(SpineShellTest, DestroyedShellLeavesTheCacheAndItsGroup) {
  SpineShell* shell = Shell(0, 2);
  Step(1.0 / 60);
  EXPECT_EQ(groups->CachedCount(), 1u);
  EXPECT_EQ(groups->GetSpinesByGroup(2).size(), 1u);
  int calls = 0;
  shell->Play("once", false, [&] { ++calls; });
  world().Destroy(shell->gameObject());
  // Two seconds would have ended the 1.5 s one-shot, so the count of 0 shows that its timer went
  // with the shell.
  Step(2);
  EXPECT_EQ(groups->CachedCount(), 0u);
  EXPECT_TRUE(groups->GetSpinesByGroup(2).empty());
  EXPECT_EQ(calls, 0);
}

TEST_F(SpineShellTest, DisposingEveryCachedShellDropsTimersAndCallbacks) {
  SpineShell* a = Shell(0);
  SpineShell* b = Shell(0);
  int calls = 0;
  a->Play("once", false, [&] { ++calls; });
  b->Play("once", false, [&] { ++calls; });
  // Both shells have a timer running here, so each must lose its own along with its place in the
  // cache.
  groups->DisposeAllCacheSpine();
  Step(2);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(groups->CachedCount(), 0u);
}

}  // namespace
}  // namespace kestrin::runtime
