// Pausing, resuming and seeking an audio source.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "tests/support/engine_fixture.h"

namespace kestrin::engine {
namespace {

class AudioSourcePauseTest : public testing::EngineTest {};

TEST_F(AudioSourcePauseTest, APauseHoldsThePositionAndResumeGoesOnFromIt) {
  AudioClip clip("tone", 1, 1000, 3000);  // 3 s
  auto* source = world().CreateObject("Source")->AddComponent<AudioSource>();
  source->clip = &clip;
  source->Play();
  engine().Step(1);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(source->isPaused());
  engine().Step(5);
  EXPECT_FLOAT_EQ(source->time(), 1);
  source->SetTime(0.5f);
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  engine().Step(2);
  EXPECT_FLOAT_EQ(source->time(), 2.5f);
  engine().Step(1);
  EXPECT_FALSE(source->isPlaying());
  source->UnPause();  // not paused: nothing
  EXPECT_FALSE(source->isPlaying());
}

}  // namespace
}  // namespace kestrin::engine
