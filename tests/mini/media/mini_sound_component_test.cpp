// The mini sound facade: serial ids, loading requests, releases, groups made at start.
#include "mini_runtime/media/sound/mini_sound_component.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/scene_file.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/lua/lua.h"
#include "mini_runtime/core/mini_kestrin_exception.h"
#include "mini_runtime/media/sound/mini_sound_group.h"
#include "mini_runtime/media/sound/mini_sound_helpers.h"
#include "runtime/root/runtime_registry.h"
#include "tests/support/mini_fixture.h"

namespace kestrin::mini {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Drives the mini sound manager and the sound component with real bundles, scene files, Lua states
// and mixers, and checks what arrives on the agents. The fixture writes its bundles, boots the
// mini runtime and loads the manifest before a test body starts. Tests then either build a manager
// through Manager() or set up a component on a game object and let a frame start it. PlaySound
// returns an id at once while the clip loads in the background, so a test inspects the loading
// state first, calls FinishLoads(), and then looks at agents and release counts.
constexpr const char* kSounds = "Assets/GameGroups/Puzzle/Sounds";
constexpr const char* kBroken = "Assets/GameGroups/Puzzle/Broken";

// Counts releases and still forwards them to the base class, so a test can read the count without
// switching the normal release off.
class CountingSoundManager : public MiniSoundManager {
 public:
  using MiniSoundManager::MiniSoundManager;
  void ReleaseSoundAsset(engine::Object* asset) override {
    ++released;
    MiniSoundManager::ReleaseSoundAsset(asset);
  }
  int released = 0;
};

class MiniSoundTest : public testing::MiniTest {
 protected:
  // The order matters: bundles, manifest and game list are written before BootMini() and
  // LoadManifest(), which need them in place.
  MiniSoundTest() {
    engine::AssetKind audio = engine::AssetKind::Audio;
    bundles.Add(kSounds, {{"click", audio, "", 1, 1000, 100'000}, {"boom", audio, "", 1, 1000, 100'000}});
    bundles.ListOnly(kBroken);  // listed and present, but not a bundle: its loads fail
    bundles.WriteRaw(kBroken, "not a bundle");
    bundles.WriteManifest();
    WriteMiniGames({{"Puzzle", kSounds}});
    BootMini();
    asset->LoadManifest();
  }

  // A manager over the mini asset facade with a group of `agents` agents.
  std::shared_ptr<CountingSoundManager> Manager(const std::string& group, int agents) {
    auto manager = std::make_shared<CountingSoundManager>(asset);
    engine::GameObject* object = world().CreateObject(group);
    manager->AddSoundGroup(group, false, false, 1, object->AddComponent<MiniSoundGroupHelper>());
    // Agents are added in index order, so Agent(0) is the first one made here. With 0 agents the
    // group exists but no play on it can succeed.
    for (int i = 0; i < agents; ++i)
      manager->AddSoundAgent(group, world().CreateObject("agent", object)->AddComponent<MiniSoundAgentHelper>());
    return manager;
  }
  // WaitIdle() lets the worker threads finish and Frame() lets the main loop take over their
  // results. Several rounds leave room for work that a frame queues in its turn.
  void FinishLoads() {
    for (int i = 0; i < 5; ++i) {
      engine().threadPool().WaitIdle();
      Frame();
    }
  }
  // Returns the exception text, or "(none)" when nothing was thrown, so a comparison with the
  // expected message fails readably. Other exception types pass through and fail the test.
  std::string MiniErrorOf(const std::function<void()>& call) {
    try {
      call();
    } catch (const MiniKestrinException& e) {
      return e.what();
    }
    return "(none)";
  }
};

TEST_F(MiniSoundTest, RequestsTakeSuccessiveIdsAndStopsWhileLoadingReleaseUnplayed) {
  auto manager = Manager("SFX", 2);
  MiniSoundGroup& group = *manager->GetSoundGroup("SFX");
  int32_t first = manager->PlaySound(kSounds, "click", "SFX", nullptr, {5, 0, 2});
  int32_t second = manager->PlaySound(kSounds, "boom", "SFX", nullptr, {});
  EXPECT_EQ(second, first + 1);
  // No frame has run since the two calls, so both are still loading; the list keeps the order of
  // the requests.
  EXPECT_THAT(manager->GetAllLoadingSoundSerialIDs(), ElementsAre(first, second));
  // A stop during the load succeeds and takes the id off the list at once, though the clip itself
  // still arrives later and has to be given back.
  EXPECT_TRUE(manager->StopSound(second, 0));
  EXPECT_FALSE(manager->IsLoadingSound(second));
  // A loading request can be stopped but not paused: no agent holds the id yet, so the call throws
  // and names the id.
  EXPECT_EQ(MiniErrorOf([&] { manager->PauseSound(first, 0); }), "无法找到 Sound '" + std::to_string(first) + "'。");

  FinishLoads();
  EXPECT_TRUE(group.Agent(0).IsPlaying());
  EXPECT_EQ(group.Agent(0).SerialID, first);
  // The world position given with the request ends up on the transform of the agent's own game
  // object.
  EXPECT_EQ(group.Agent(0).Helper()->gameObject()->transform()->position(), (engine::Vec3{5, 0, 2}));
  EXPECT_FALSE(group.Agent(1).IsPlaying());
  EXPECT_EQ(manager->released, 1);  // the stopped request's clip

  // An empty group name still uses up an id.
  EXPECT_EQ(MiniErrorOf([&] { manager->PlaySound(kSounds, "click", "", nullptr, {}); }), "Sound group name 无效。");
  // If first is 1 and second is 2, the call that threw took 3 and this one gets 4.
  EXPECT_EQ(manager->PlaySound(kSounds, "click", "SFX", nullptr, {}), second + 2);
}

// Requests refused up front still return a positive id, so a caller learns of the refusal from
// IsLoadingSound(), not from the return value.
TEST_F(MiniSoundTest, RequestsThatCouldNeverCompleteAreNotLoading) {
  auto manager = Manager("SFX", 1);
  // In order: no path, no asset name, a path that lacks the folders of the real bundle, and a full
  // path where no bundle was written.
  for (auto [abPath, name] : {std::pair{"", "click"}, std::pair{kSounds, ""}, std::pair{"Sounds", "click"},
                              std::pair{"Assets/GameGroups/Puzzle/Nowhere", "click"}}) {
    int32_t id = manager->PlaySound(abPath, name, "SFX", nullptr, {});
    EXPECT_GT(id, 0);
    EXPECT_FALSE(manager->IsLoadingSound(id)) << abPath << " " << name;
    // Neither the loading list nor an agent knows the id. That it is above 0 matters here, since
    // an agent that has not played yet answers to id 0.
    EXPECT_FALSE(manager->StopSound(id, 0));
  }
  // An asset missing from an existing bundle: the load fails and so ends the request.
  int32_t missing = manager->PlaySound(kSounds, "missing", "SFX", nullptr, {});
  FinishLoads();
  EXPECT_FALSE(manager->IsLoadingSound(missing));
  // No clip ever arrived, so there is nothing to give back.
  EXPECT_EQ(manager->released, 0);
}

TEST_F(MiniSoundTest, FailedPlaysAndFailedLoadsReleaseOnceAndCutNothing) {
  auto none = Manager("Empty", 0);
  // The clip loads, the group has no agent to take it, and the manager must release it itself.
  none->PlaySound(kSounds, "click", "Empty", nullptr, {});
  auto unknown = Manager("SFX", 1);
  int32_t playing = unknown->PlaySound(kSounds, "click", "SFX", nullptr, {});
  int32_t lost = unknown->PlaySound(kSounds, "boom", "Elsewhere", nullptr, {});  // no such group
  FinishLoads();
  EXPECT_EQ(none->released, 1);
  // Only the clip for "Elsewhere" comes back; the one that plays stays with its agent. The release
  // also shows that an unknown group does not stop the load from running.
  EXPECT_EQ(unknown->released, 1);
  EXPECT_FALSE(unknown->IsLoadingSound(lost));
  MiniSoundAgent& agent = unknown->GetSoundGroup("SFX")->Agent(0);
  ASSERT_TRUE(agent.IsPlaying());

  // A load that fails never reaches the group: the replaceable sound plays on.
  MiniPlaySoundParams params;
  params.Priority = 10;
  // Held by a shared pointer, so the parameters can outlive this call while the load is running.
  auto louder = std::make_shared<MiniPlaySoundParams>(params);
  int32_t failing = unknown->PlaySound(kBroken, "hiss", "SFX", louder, {});
  // Unlike an unknown path, kBroken is listed and present, so the request gets past the early
  // checks and fails only in the load itself.
  ASSERT_TRUE(unknown->IsLoadingSound(failing));
  FinishLoads();
  EXPECT_FALSE(unknown->IsLoadingSound(failing));
  EXPECT_TRUE(agent.IsPlaying());
  EXPECT_EQ(agent.SerialID, playing);

  // Three requests for two clips, so "click" is being loaded twice when everything is stopped.
  unknown->PlaySound(kSounds, "click", "SFX", nullptr, {});
  unknown->PlaySound(kSounds, "boom", "SFX", nullptr, {});
  unknown->PlaySound(kSounds, "click", "SFX", nullptr, {});
  unknown->StopAllLoadingSounds();
  EXPECT_THAT(unknown->GetAllLoadingSoundSerialIDs(), IsEmpty());
  FinishLoads();
  // Both group flags are false, so a new sound of equal priority could replace the playing one.
  // The unchanged id shows that no stopped request got as far as the group.
  EXPECT_EQ(agent.SerialID, playing);
}

TEST_F(MiniSoundTest, TheComponentMakesItsGroupsAndTakesScriptTables) {
  engine::GameObject* object = world().CreateObject("Sound");
  // The object stays inactive until the shells are set, because the component makes its groups
  // from them when it starts.
  object->SetActive(false);
  auto* sound = object->AddComponent<MiniSoundComponent>();
  sound->m_SoundGroupShells = {{"Music", false, false, 0.5f, 3}};
  object->SetActive(true);
  Frame();
  engine::GameObject* group = object->FindChild("SoundGroup - Music");
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->childCount(), 3u);
  EXPECT_EQ(group->GetChild(2)->name(), "SoundAgent - Music - 2");
  // A second group of the same name is refused with false, and no extra child object is left
  // behind.
  EXPECT_FALSE(sound->AddSoundGroup("Music", false, false, 1, 2));
  EXPECT_EQ(object->childCount(), 1u);
  EXPECT_FLOAT_EQ(sound->SoundManager()->GetSoundGroup("Music")->Volume(), 0.5f);

  engine::lua::State lua;
  runtime::BindRuntime(lua);
  BindMiniRuntime(lua);
  lua.Globals().Set(std::string("sound"), sound);
  // The script plays once with a full table, once without Volume, which raises an error that pcall
  // catches, and once with Volume back. The nil call in the return list runs before the last play.
  auto results = lua.DoString(std::string(R"(
    local t = { ABPath = ")") +
                              kSounds + R"(", AssetName = "click", GroupName = "Music", Priority = 1,
                Loop = true, Volume = 1, SpatialBlend = 1, MaxDistance = 20,
                WorldPosition = { x = 1, y = 2, z = 3 } }
    local first = sound:PlaySound(t)
    t.Volume = nil
    local ok, err = pcall(sound.PlaySound, sound, t)
    t.Volume = 0.5
    return sound:PlaySound(nil), first, sound:PlaySound(t), err
  )");
  // A nil table gives 0, which is no valid id.
  EXPECT_EQ(results[0].AsInteger(), 0);
  // The failed table and the nil call came between these two plays, yet the ids are neighbours, so
  // neither of them used one up.
  EXPECT_EQ(results[2].AsInteger(), *results[1].AsInteger() + 1);
  EXPECT_THAT(results[3].AsString().value_or(""), HasSubstr("'Volume'"));
  FinishLoads();
  MiniSoundAgent& agent = sound->SoundManager()->GetSoundGroup("Music")->Agent(0);
  EXPECT_TRUE(agent.Loop());
  EXPECT_FLOAT_EQ(agent.SpatialBlend(), 1);
  EXPECT_EQ(agent.Helper()->gameObject()->transform()->position(), (engine::Vec3{1, 2, 3}));
}

TEST_F(MiniSoundTest, GroupsAndAgentsAreRoutedThroughTheMixerByPath) {
  engine::AudioMixer mixer("Mixer");
  engine::AudioMixerGroup& music = mixer.AddGroup("Music", mixer.root());
  mixer.AddGroup("1", music);
  // The root is called "Main" here, so the group's path is "Main/Music" and a search below
  // "Master" finds nothing.
  engine::AudioMixer rootless("Rootless", "Main");
  rootless.AddGroup("Music", rootless.root());
  struct Case {
    const char* what;
    engine::AudioMixer* mixer;
    const char* group;
    std::string groupPath;  // "" for no mixer group
    // Agent i gets the mixer group named i below its sound group's path if there is one, otherwise
    // the sound group's own. "Music" has a child "1" but no "0", so agent 0 stays on
    // "Master/Music" and agent 1 moves to "Master/Music/1".
    std::vector<std::string> agentPaths;
  } cases[] = {
      {"own group, one agent of its own", &mixer, "Music", "Master/Music", {"Master/Music", "Master/Music/1"}},
      {"no group of its own: Master", &mixer, "SFX", "Master", {"Master", "Master"}},
      {"no Master to fall back to", &rootless, "Music", "", {"", ""}},
      {"no mixer", nullptr, "Music", "", {"", ""}},
  };
  auto pathOf = [](const engine::AudioMixerGroup* g) { return g ? g->path() : std::string(); };
  for (const Case& c : cases) {
    engine::GameObject* object = world().CreateObject("Sound");
    object->SetActive(false);
    auto* sound = object->AddComponent<MiniSoundComponent>();
    sound->m_AudioMixer = c.mixer;
    sound->m_SoundGroupShells = {{c.group, false, false, 1, 2}};
    object->SetActive(true);
    Frame();
    EXPECT_EQ(sound->AudioMixer(), c.mixer) << c.what;
    MiniSoundGroup& group = *sound->SoundManager()->GetSoundGroup(c.group);
    EXPECT_EQ(pathOf(group.SoundGroupHelper()->AudioMixerGroup()), c.groupPath) << c.what;
    for (int i = 0; i < 2; ++i) {
      MiniSoundAgentHelper& agent = *group.Agent(i).Helper();
      EXPECT_EQ(pathOf(agent.AudioMixerGroup()), c.agentPaths[i]) << c.what << ", agent " << i;
      // The audio source has to send its output to the group the helper reports, and to none when
      // the helper has none.
      EXPECT_EQ(agent.Source()->outputAudioMixerGroup.Get(), agent.AudioMixerGroup());
    }
  }
}

TEST_F(MiniSoundTest, ASceneFileRoutesThroughTheMixerResourceItNames) {
  testing::WriteFile(
      gameFolder() / "resources" / "Audio" / "MiniMixer.json",
      R"({"type": "Engine.AudioMixer", "fields": {"groups": ["Master", "Master/Music", "Master/Music/1"]}})");
  // The resource is named relative to the resources folder and without its extension. Shell fields
  // left out of the JSON keep their defaults.
  testing::WriteFile(gameFolder() / "sound.json", R"({"objects": [{"name": "Sound", "components": [{
    "type": "Kestrin.MiniRuntime.MiniSoundComponent", "fields": {
      "m_AudioMixer": {"resource": "Audio/MiniMixer"},
      "m_SoundGroupShells": [{"m_Name": "Music", "m_AgentCount": 2}, {"m_Name": "SFX", "m_AgentCount": 1}]}}]}]})");
  engine::Scene& scene = engine::LoadSceneFile(engine(), gameFolder() / "sound.json", "sound.json");
  // The groups exist only after the component has started, which takes a frame.
  Frame();
  auto* sound = scene.GetRootGameObjects().front()->GetComponent<MiniSoundComponent>();
  ASSERT_NE(sound->AudioMixer(), nullptr);
  EXPECT_EQ(sound->AudioMixer()->name(), "MiniMixer");
  auto agentPath = [&](const char* group, int i) {
    const engine::AudioMixerGroup* g =
        sound->SoundManager()->GetSoundGroup(group)->Agent(i).Helper()->AudioMixerGroup();
    return g ? g->path() : std::string();
  };
  EXPECT_EQ(agentPath("Music", 0), "Master/Music");
  EXPECT_EQ(agentPath("Music", 1), "Master/Music/1");
  EXPECT_EQ(agentPath("SFX", 0), "Master");

  // Scripts see the mixer and each helper's group, and may route a helper elsewhere.
  engine::lua::State lua;
  runtime::BindRuntime(lua);
  BindMiniRuntime(lua);
  lua.Globals().Set(std::string("sound"), sound);
  lua.Globals().Set(std::string("agent"), sound->SoundManager()->GetSoundGroup("SFX")->Agent(0).Helper());
  auto results = lua.DoString(R"(
    local mixer = sound.AudioMixer
    local before = agent.AudioMixerGroup.path
    agent.AudioMixerGroup = mixer:FindMatchingGroups("Master/Music/1")[1]
    return mixer.name, #mixer:FindMatchingGroups("Master/Music"), before, agent.AudioMixerGroup.path
  )");
  EXPECT_EQ(results[0].AsString(), "MiniMixer");
  // The search returns the group itself and its child "1", hence 2.
  EXPECT_EQ(results[1].AsInteger(), 2);
  // The path was read into a local before the script rerouted the helper, so it still shows the
  // old group.
  EXPECT_EQ(results[2].AsString(), "Master");
  EXPECT_EQ(results[3].AsString(), "Master/Music/1");
}

TEST_F(MiniSoundTest, AMissingOrDamagedMixerResourceFailsTheSceneFile) {
  // "Master/Music/0" is listed without its parent "Master/Music", which makes the resource
  // damaged.
  testing::WriteFile(gameFolder() / "resources" / "Audio" / "Broken.json",
                     R"({"type": "Engine.AudioMixer", "fields": {"groups": ["Master", "Master/Music/0"]}})");
  for (const char* path : {"Audio/Broken", "Audio/Missing"}) {
    testing::WriteFile(
        gameFolder() / "sound.json",
        std::string(R"({"objects": [{"name": "Sound", "components": [{"type": "Kestrin.MiniRuntime.MiniSoundComponent",
                             "fields": {"m_AudioMixer": {"resource": ")") +
            path + R"("}}}]}]})");
    // The error comes out of the load call itself, with no frame run, for a damaged resource and
    // an absent one alike.
    EXPECT_THROW(engine::LoadSceneFile(engine(), gameFolder() / "sound.json", "sound.json"), engine::DataError) << path;
  }
}

}  // namespace
}  // namespace kestrin::mini
