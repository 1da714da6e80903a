// Mini sound groups: choosing agents by priority and age, pauses and fades on game time.
#include "mini_runtime/media/sound/mini_sound_group.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/assets/bundle_assets.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "mini_runtime/core/mini_kestrin_exception.h"
#include "mini_runtime/media/sound/mini_sound_manager.h"
#include "tests/support/engine_fixture.h"

namespace kestrin::mini {
namespace {

using ::testing::ElementsAre;

// Counts what the pool hands back.
class CountingSoundManager : public MiniSoundManager {
 public:
  // Only records the pointer and does not call the base class, since the clips belong to the
  // fixture. The vector keeps the order of the releases, so tests can check which asset came back
  // and when.
  void ReleaseSoundAsset(engine::Object* asset) override { released.push_back(asset); }
  std::vector<engine::Object*> released;
};

// Works on a group directly, with clips made in memory and no loading. Time moves only as far as a
// test asks: Later() shifts the wall clock and Step() runs the engine.
class MiniSoundGroupTest : public testing::EngineTest {
 protected:
  std::unique_ptr<MiniSoundGroup> MakeGroup(int agents) {
    engine::GameObject* object = world().CreateObject("Group");
    auto group = std::make_unique<MiniSoundGroup>("Music", object->AddComponent<MiniSoundGroupHelper>());
    for (int i = 0; i < agents; ++i) {
      engine::GameObject* agent = world().CreateObject("Agent" + std::to_string(i), object);
      group->AddSoundAgent(&manager, agent->AddComponent<MiniSoundAgentHelper>());
    }
    return group;
  }
  // Makes a new clip per call, so a test can tell by pointer which one was released. The fixture
  // owns the clips, and the raw pointers stay valid when the vector grows because it holds
  // unique_ptrs.
  engine::AudioClip* Clip() {
    clips.push_back(std::make_unique<engine::AudioClip>("clip", 1, 1000, 100'000));  // 100 s
    return clips.back().get();
  }
  // Plays a new clip at `priority` with the id; the agent index or -1, and the error.
  int Play(MiniSoundGroup& group, int id, int priority, std::optional<MiniPlaySoundErrorCode>* error = nullptr,
           engine::Object* asset = nullptr) {
    MiniPlaySoundParams params;
    params.Priority = priority;
    std::optional<MiniPlaySoundErrorCode> code;
    MiniSoundAgent* agent = group.PlaySound(id, asset ? asset : Clip(), params, code);
    if (error) *error = code;
    // Turns the agent pointer into its index; the null of a refused play matches no agent and
    // falls through to -1.
    for (int i = 0; i < group.SoundAgentCount(); ++i)
      if (&group.Agent(i) == agent) return i;
    return -1;
  }
  // Moves the wall clock on by 10 ms so that consecutive plays differ in age. Without it "the
  // oldest" could be a tie.
  void Later() { clock().SetWallClockMs(clock().WallClockMs() + 10); }

  CountingSoundManager manager;
  std::vector<std::unique_ptr<engine::AudioClip>> clips;
};

TEST_F(MiniSoundGroupTest, TheChoiceFollowsPriorityAgeAndTheSamePriorityFlag) {
  struct Case {
    const char* name;
    std::vector<int> playing;  // priorities, played in this order
    bool avoidSame;
    int request;
    int chosen;  // -1: SoundGroupHasNotEnoughAgent
  };
  // A lower priority beats age: with 2 and 1 playing and a request at 2, agent 1 is replaced
  // although agent 0 is older and would qualify as an equal. With 3 and 1 against 1, agent 1 is
  // the equal one, so the flag decides between replacing it and refusing.
  const Case cases[] = {
      {"equal, oldest replaced", {0, 0}, false, 0, 0},
      {"equal, flag set", {0, 0}, true, 0, -1},
      {"3 and 1 vs 2", {3, 1}, false, 2, 1},
      {"3 and 1 vs 1, flag set", {3, 1}, true, 1, -1},
      {"3 and 1 vs 1", {3, 1}, false, 1, 1},
      {"lower after equal", {2, 1}, false, 2, 1},
      {"no agents", {}, false, 5, -1},
  };
  for (const Case& c : cases) {
    // There are exactly as many agents as sounds played first, so the request finds no free agent
    // and has to replace one or fail.
    auto group = MakeGroup(static_cast<int>(c.playing.size()));
    group->AvoidBeingReplacedBySamePriority = c.avoidSame;
    for (size_t i = 0; i < c.playing.size(); ++i) {
      EXPECT_EQ(Play(*group, static_cast<int>(i) + 1, c.playing[i]), static_cast<int>(i)) << c.name;
      Later();
    }
    std::optional<MiniPlaySoundErrorCode> error;
    EXPECT_EQ(Play(*group, 99, c.request, &error), c.chosen) << c.name;
    if (c.chosen < 0) {
      EXPECT_EQ(error, MiniPlaySoundErrorCode::SoundGroupHasNotEnoughAgent) << c.name;
      // A refused request must leave the running sounds alone.
      for (int i = 0; i < group->SoundAgentCount(); ++i) EXPECT_TRUE(group->Agent(i).IsPlaying()) << c.name;
    } else {
      EXPECT_FALSE(error.has_value()) << c.name;
      EXPECT_EQ(group->Agent(c.chosen).SerialID, 99) << c.name;
    }
  }
}

TEST_F(MiniSoundGroupTest, PausedAgentsAreFreeAndNonClipAssetsResetTheChosenAgent) {
  auto group = MakeGroup(2);
  Play(*group, 1, 5);
  Play(*group, 2, 5);
  engine::Object* firstClip = clips[0].get();
  group->PauseSound(2, 0);
  // The request has priority 0 against two sounds at 5, so it would be refused if the paused agent
  // counted as busy.
  EXPECT_EQ(Play(*group, 3, 0), 1);  // the paused one, before any replacement
  EXPECT_EQ(group->Agent(1).SerialID, 3);
  // Taking over an agent releases the clip it held before.
  EXPECT_THAT(manager.released, ElementsAre(clips[1].get()));

  engine::TextAsset text("not a sound", "x");
  std::optional<MiniPlaySoundErrorCode> error;
  // Stopping frees the agent but does not release its clip; that happens when the agent is next
  // used.
  group->StopSound(1, 0);
  EXPECT_EQ(Play(*group, 4, 0, &error, &text), -1);
  EXPECT_EQ(error, MiniPlaySoundErrorCode::SetSoundAssetFailure);
  EXPECT_THAT(manager.released, ElementsAre(clips[1].get(), firstClip));  // the old one, not the text
  // The agent was emptied before the new asset was rejected, so it now holds no clip.
  EXPECT_EQ(group->Agent(0).Length(), 0);

  // Ended and idle agents still answer to their ids.
  EXPECT_TRUE(group->StopSound(1, 0));
  // The failed play of id 4 did not rename agent 0, which is why id 1 was still found above. An id
  // that no agent carries gives false.
  EXPECT_FALSE(group->StopSound(42, 0));
  auto fresh = MakeGroup(1);
  // An agent that has never played carries id 0.
  EXPECT_TRUE(fresh->StopSound(0, 0));
}

TEST_F(MiniSoundGroupTest, GroupVolumeAndMuteReachEveryAgent) {
  auto group = MakeGroup(2);
  MiniPlaySoundParams params;
  params.VolumeInSoundGroup = 0.8f;
  params.MuteInSoundGroup = true;
  std::optional<MiniPlaySoundErrorCode> error;
  group->PlaySound(1, Clip(), params, error);
  // The same params object is changed and reused; agent 0 keeps the mute it was started with, as
  // the checks below show.
  params.MuteInSoundGroup = false;
  group->PlaySound(2, Clip(), params, error);
  group->SetVolume(0.5f);
  // The sound's own volume times the group's: 0.8 * 0.5 = 0.4.
  EXPECT_FLOAT_EQ(group->Agent(0).Volume(), 0.4f);
  group->SetMute(true);
  EXPECT_TRUE(group->Agent(0).Mute());
  EXPECT_TRUE(group->Agent(1).Mute());
  // An agent is silent if either its own mute or the group's is set, so lifting the group's mute
  // brings back agent 1 only.
  group->SetMute(false);
  EXPECT_TRUE(group->Agent(0).Mute());
  EXPECT_FALSE(group->Agent(1).Mute());

  group->Agent(0).SetPriority(500);  // clamped when stored
  EXPECT_EQ(group->Agent(0).Priority(), 128);
}

TEST_F(MiniSoundGroupTest, PauseAndResumeFadeOnGameTimeAndKeepTheFirstVolume) {
  auto group = MakeGroup(1);
  MiniPlaySoundParams params;
  params.VolumeInSoundGroup = 0.8f;
  std::optional<MiniPlaySoundErrorCode> error;
  group->PlaySound(1, Clip(), params, error);
  MiniSoundAgent& agent = group->Agent(0);

  engine().time().SetTimeScale(0.5f);  // game time runs at half speed
  group->PauseSound(1, 0.5f);
  engine().Step(0.5);  // 0.25 s of game time
  // Half of the 0.5 s fade has passed, so the volume is half of 0.8.
  EXPECT_NEAR(agent.Volume(), 0.4f, 1e-4);
  EXPECT_TRUE(agent.IsPlaying());
  engine().Step(0.5);
  // Steps a little past the end, so rounding in the summed times cannot leave the fade unfinished.
  engine().Step(0.1);
  EXPECT_FLOAT_EQ(agent.Volume(), 0);
  EXPECT_FALSE(agent.IsPlaying());

  // The volume is 0 by now; if this pause stored it again, the resume would have nothing to rise
  // to.
  group->PauseSound(1, 0);  // a second pause keeps the first volume
  group->SetVolume(0.5f);   // while paused: what the resume brings back
  engine().time().SetTimeScale(1);
  group->ResumeSound(1, 0.5f);
  EXPECT_TRUE(agent.IsPlaying());
  engine().Step(0.25);
  EXPECT_GT(agent.Volume(), 0);  // rising from where the pause left it
  EXPECT_LT(agent.Volume(), 0.4f);
  engine().Step(0.3);
  // 0.55 s have passed since the resume, more than the fade needs, and the goal is 0.8 * 0.5 =
  // 0.4.
  EXPECT_FLOAT_EQ(agent.Volume(), 0.4f);
}

TEST_F(MiniSoundGroupTest, FadesEndAtOnceOnInactiveObjectsAndFollowVolumeChanges) {
  auto group = MakeGroup(1);
  MiniPlaySoundParams params;
  params.FadeInSeconds = 1;
  std::optional<MiniPlaySoundErrorCode> error;
  group->PlaySound(1, Clip(), params, error);
  MiniSoundAgent& agent = group->Agent(0);
  engine().Step(0.5);
  EXPECT_NEAR(agent.Volume(), 0.5f, 1e-4);
  group->SetVolume(0.6f);  // during the fade-in: its new goal
  // Takes the fade to 1.1 s, past its 1 s length, so it rests on the goal set half way through.
  engine().Step(0.6);
  EXPECT_FLOAT_EQ(agent.Volume(), 0.6f);

  // The fade cannot run on an inactive object, so the stop has to take effect within the call.
  agent.Helper()->gameObject()->SetActive(false);
  group->StopSound(1, 1.0f);
  agent.Helper()->gameObject()->SetActive(true);
  EXPECT_FALSE(agent.IsPlaying());
  EXPECT_FLOAT_EQ(agent.Volume(), 0.6f);  // stopped at once, no fade
}

TEST_F(MiniSoundGroupTest, ConstructorsNameWhatIsMissing) {
  engine::GameObject* object = world().CreateObject("G");
  auto* helper = object->AddComponent<MiniSoundGroupHelper>();
  // Gives the exception text, or an empty string when nothing was thrown.
  auto message = [](const std::function<void()>& make) {
    try {
      make();
    } catch (const MiniKestrinException& e) {
      return std::string(e.what());
    }
    return std::string();
  };
  EXPECT_EQ(message([&] { MiniSoundGroup("", helper); }), "Sound group name 无效。");
  EXPECT_EQ(message([&] { MiniSoundGroup("x", nullptr); }), "Sound group helper 无效。");
  MiniSoundGroup group("x", helper);
  // Both arguments are null, so this also fixes the order of the checks: manager first, then
  // helper.
  EXPECT_EQ(message([&] { group.AddSoundAgent(nullptr, nullptr); }), "Sound manager 无效。");
  EXPECT_EQ(message([&] { group.AddSoundAgent(&manager, nullptr); }), "Sound agent helper 无效。");
}

}  // namespace
}  // namespace kestrin::mini
