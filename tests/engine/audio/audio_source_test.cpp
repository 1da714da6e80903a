#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/engine_fixture.h"

namespace kestrin::engine {
namespace {

class AudioSourceTest : public testing::EngineTest {
 protected:
  AudioSourceTest() : clip(std::make_unique<AudioClip>("click", 1, 1000, 1500)) {
    source = world().CreateObject("Source")->AddComponent<AudioSource>();
    source->clip = clip.get();
  }
  std::unique_ptr<AudioClip> clip;  // 1.5 s
  AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlaysForTheClipLengthOnTheUnscaledClock) {
  engine().time().SetTimeScale(0);
  source->Play();
  engine().Step(1);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), 1);
  engine().Step(0.5);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, LoopPlaysUntilStoppedAndDisablingStops) {
  source->loop = true;
  source->Play();
  engine().Step(2);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), 0.5f);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  source->SetEnabled(false);
  source->SetEnabled(true);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, NothingPlaysWithoutAClip) {
  source->clip = nullptr;
  source->Play();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, VolumeTweenRunsFromTheCurrentVolumeAndStaysInRange) {
  source->volume = 0.8f;
  bool done = false;
  TweenVolume(engine().tweens(), *source, 0, 1).OnComplete([&] { done = true; });
  engine().Step(0.5);
  engine().Step(0.25);
  EXPECT_NEAR(source->volume, 0.2f, 1e-5);
  engine().Step(0.5);
  EXPECT_FLOAT_EQ(source->volume, 0);
  EXPECT_TRUE(done);
  source->SetVolume(3);
  EXPECT_FLOAT_EQ(source->volume, 1);
}

}  // namespace
}  // namespace kestrin::engine
