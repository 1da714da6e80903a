// The mixer's group tree: paths, tree order, whole-name matching, and its file form.
#include "engine/audio/audio_mixer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/assets/object_tree.h"
#include "engine/core/engine_types.h"

namespace kestrin::engine {
namespace {

std::vector<std::string> Paths(const std::vector<AudioMixerGroup*>& groups) {
  std::vector<std::string> paths;
  for (const AudioMixerGroup* g : groups) paths.push_back(g->path());
  return paths;
}

TEST(AudioMixerTest, FindsAGroupAndWhatLiesBelowItInTreeOrder) {
  AudioMixer mixer("Main");
  AudioMixerGroup& music = mixer.AddGroup("Music", mixer.root());
  AudioMixerGroup& sfx = mixer.AddGroup("SFX", mixer.root());
  mixer.AddGroup("1", music);
  mixer.AddGroup("10", music);  // added after SFX, still listed with its parent
  mixer.AddGroup("0", sfx);
  struct Case {
    const char* subPath;
    std::vector<std::string> found;
  } cases[] = {
      {"Master", {"Master", "Master/Music", "Master/Music/1", "Master/Music/10", "Master/SFX", "Master/SFX/0"}},
      {"Master/Music", {"Master/Music", "Master/Music/1", "Master/Music/10"}},
      {"Master/Music/1", {"Master/Music/1"}},
      {"Master/Mu", {}},
      {"Music", {}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Paths(mixer.FindMatchingGroups(c.subPath)), c.found) << c.subPath;
  EXPECT_EQ(music.name(), "Music");
  EXPECT_EQ(music.audioMixer(), &mixer);
}

TEST(AudioMixerTest, RefusesNamesThatWouldBreakPathsAndForeignParents) {
  AudioMixer mixer("Main");
  AudioMixer other("Other", "Root");
  EXPECT_THROW(mixer.AddGroup("", mixer.root()), std::invalid_argument);
  EXPECT_THROW(mixer.AddGroup("a/b", mixer.root()), std::invalid_argument);
  EXPECT_THROW(mixer.AddGroup("x", other.root()), std::invalid_argument);
  EXPECT_EQ(Paths(other.FindMatchingGroups("Master")), std::vector<std::string>{});
  EXPECT_EQ(mixer.FindMatchingGroups("Master").size(), 1u);
}

TEST(AudioMixerTest, AGroupHandleReadsAsAbsentOnceItsMixerIsGone) {
  Ref<AudioMixerGroup> group;
  {
    AudioMixer mixer("Main");
    group = &mixer.AddGroup("Music", mixer.root());
    EXPECT_TRUE(group);
  }
  EXPECT_FALSE(group);
}

std::unique_ptr<AudioMixer> ReadMixer(const std::string& groups) {
  RegisterEngineTypes();
  ReadContext context("Mixer.asset");
  nlohmann::json document =
      ParseJson(R"({"type": "Engine.AudioMixer", "fields": {"groups": )" + groups + "}}", "Mixer.asset");
  std::unique_ptr<DataAsset> asset = ReadDataAsset(document, context);
  return std::unique_ptr<AudioMixer>(static_cast<AudioMixer*>(asset.release()));
}

TEST(AudioMixerTest, AFileBuildsTheTreeFromItsListOfPaths) {
  // Listed in making order: "Main/SFX" comes between Music and its child, yet the tree
  // keeps each group with its parent.
  std::unique_ptr<AudioMixer> mixer = ReadMixer(R"(["Main", "Main/Music", "Main/SFX", "Main/Music/0"])");
  EXPECT_EQ(mixer->root().name(), "Main");
  EXPECT_EQ(Paths(mixer->FindMatchingGroups("Main")),
            (std::vector<std::string>{"Main", "Main/Music", "Main/Music/0", "Main/SFX"}));
  EXPECT_EQ(mixer->FindMatchingGroups("Main/Music/0").front()->audioMixer(), mixer.get());
  EXPECT_EQ(mixer->groups, (std::vector<std::string>{"Main", "Main/Music", "Main/SFX", "Main/Music/0"}));

  EXPECT_EQ(Paths(ReadMixer("[]")->FindMatchingGroups("Master")), std::vector<std::string>{"Master"});
  AudioMixer made("Made");
  made.AddGroup("Music", made.root());
  EXPECT_EQ(made.groups, (std::vector<std::string>{"Master", "Master/Music"}));
  EXPECT_EQ(made.root().name(), "Master");
}

TEST(AudioMixerTest, AListThatCannotBeATreeIsADataErrorAtItsEntry) {
  struct Case {
    const char* groups;
    const char* message;
  } cases[] = {
      {R"([""])", "Mixer.asset: fields.groups[0]: the first entry names the root group"},
      {R"(["Master/Music"])", "Mixer.asset: fields.groups[0]: the first entry names the root group"},
      {R"(["Master", "Master/Music", "Master/Music"])", "fields.groups[2]: the group 'Master/Music' is listed twice"},
      {R"(["Master", "Master"])", "fields.groups[1]: the group 'Master' is listed twice"},
      {R"(["Master", "Master/Music/0"])", "fields.groups[1]: 'Master/Music/0' needs its parent group listed before it"},
      {R"(["Master", "Other/Music"])",
       "'Other/Music' needs its parent group listed before it, under the root 'Master'"},
      {R"(["Master", "Music"])", "fields.groups[1]: 'Music' needs its parent group listed before it"},
      {R"(["Master", "Master/"])", "fields.groups[1]: 'Master/' ends without a group name"},
      {R"(["Master", 3])", "fields.groups[1]: expected a string"},
  };
  for (const Case& c : cases) {
    try {
      ReadMixer(c.groups);
      ADD_FAILURE() << c.groups << " was read";
    } catch (const DataError& e) {
      EXPECT_THAT(e.what(), ::testing::HasSubstr(c.message)) << c.groups;
    }
  }
}

}  // namespace
}  // namespace kestrin::engine
