// The mixer's group tree: paths, tree order, whole-name matching.
#include "engine/audio/audio_mixer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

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

}  // namespace
}  // namespace kestrin::engine
