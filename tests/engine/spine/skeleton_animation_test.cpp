/*
 * Checks how skeleton tracks and the animator advance through time and which events they raise on
 * the way. The fixture's skeleton has two animations, and its Event and Complete signals write to
 * one journal, so their relative order is checked too. Time is passed either directly through
 * Advance or by stepping the engine, which moves enabled skeletons only.
 */
#include "engine/spine/skeleton_animation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "tests/support/engine_fixture.h"

namespace kestrin::engine {
namespace {

class SkeletonTest : public testing::EngineTest {
 protected:
  SkeletonTest() {
    object = world().CreateObject("Hero");
    skeleton = object->AddComponent<SkeletonAnimation>();
    // "idle" lasts 1 second with a "step" event at its middle; "jump" lasts 0.4 seconds and has no
    // events.
    skeleton->animations = {{"idle", 1, {{"step", 0.5f}}}, {"jump", 0.4f, {}}};
    skeleton->Event.Connect([this](const TrackEntry& entry, const SpineEventKey& key) {
      journal.push_back(entry.animationName + " " + key.name);
    });
    skeleton->Complete.Connect([this](const TrackEntry& entry) { journal.push_back(entry.animationName + " done"); });
  }
  GameObject* object = nullptr;
  SkeletonAnimation* skeleton = nullptr;
  std::vector<std::string> journal;
};

TEST_F(SkeletonTest, StartingAnimationIsOnTrackZeroWhenAwake) {
  GameObject* other = world().CreateObject("Other");
  // Kept inactive while its fields are filled in, so that the starting animation is already named
  // when activation wakes the component.
  other->SetActive(false);
  auto* starting = other->AddComponent<SkeletonAnimation>();
  starting->animations = skeleton->animations;
  starting->animationName = "idle";
  starting->loop = true;
  other->SetActive(true);
  TrackEntry* entry = starting->GetCurrent(0);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->animationName, "idle");
  EXPECT_FLOAT_EQ(entry->animationDuration, 1);
  EXPECT_TRUE(entry->loop);
  // An unknown name returns null and leaves the track's current entry in place.
  EXPECT_EQ(starting->SetAnimation(0, "missing", false), nullptr);
  EXPECT_EQ(starting->GetCurrent(0)->animationName, "idle");
}

TEST_F(SkeletonTest, AdvanceRaisesEventsAndCompletionsLoopByLoop) {
  skeleton->SetAnimation(0, "idle", true);
  // 2.2 seconds pass the step at 0.5 and 1.5 and the loop's end at 1 and 2; the next step, at 2.5,
  // is not reached.
  skeleton->Advance(2.2f);
  EXPECT_EQ(journal, (std::vector<std::string>{"idle step", "idle done", "idle step", "idle done"}));
  journal.clear();
  skeleton->SetAnimation(0, "jump", false);
  // Without looping, the end is reported once, however far the time runs past it.
  skeleton->Advance(5);
  EXPECT_EQ(journal, (std::vector<std::string>{"jump done"}));
  // Two calls of Advance give two builds: the several loops within the first one do not add any.
  EXPECT_EQ(skeleton->meshBuilds(), 2);
}

TEST_F(SkeletonTest, OnlyAnEnabledSkeletonAdvancesWithTheFrame) {
  skeleton->SetAnimation(0, "idle", true);
  engine().Step(0.25);
  EXPECT_FLOAT_EQ(skeleton->GetCurrent(0)->trackTime, 0.25f);
  skeleton->SetEnabled(false);
  engine().Step(0.25);
  EXPECT_FLOAT_EQ(skeleton->GetCurrent(0)->trackTime, 0.25f);
  skeleton->ClearTrack(0);
  EXPECT_EQ(skeleton->GetCurrent(0), nullptr);
}

// Takes the animator's events.
class EventProbe final : public Behaviour, public AnimationEventReceiver {
  KESTRIN_OBJECT(EventProbe, Behaviour)
 public:
  std::vector<std::string> received;
  void ReceiveAnimationEvent(const AnimationEvent& event) override {
    received.push_back(event.functionName + " " + event.stringParameter);
  }
};

const TypeInfo& EventProbe::StaticType() {
  static const TypeInfo type = TypeInfo::Make<EventProbe>("Tests.EventProbe");
  return type;
}

TEST_F(SkeletonTest, AnimatorDeliversClipEventsToTheReceiversOfItsObject) {
  auto* animator = object->AddComponent<Animator>();
  auto* probe = object->AddComponent<EventProbe>();
  animator->clips = {{"wave", 1, true, {{0.25f, "OnAnimEvent", "wave_hand"}}}};
  animator->Play("wave");
  // The clip loops every second, so 1.5 seconds pass its event at 0.25 and again at 1.25.
  animator->Advance(1.5f);
  EXPECT_EQ(probe->received, (std::vector<std::string>{"OnAnimEvent wave_hand", "OnAnimEvent wave_hand"}));
  animator->Play("", 0);
  EXPECT_FLOAT_EQ(animator->stateTime(), 0);
  EXPECT_EQ(animator->currentState(), "wave");
}

}  // namespace
}  // namespace kestrin::engine
