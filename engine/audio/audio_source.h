#pragma once
// Sound output: the listener, sources that play a clip, and a volume tween. No device is
// needed: a source "plays" against the engine's unscaled clock, for the clip's length (or
// for ever when looping); a device, when one is present, is asked for nothing.

#include "engine/assets/bundle_assets.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/component.h"
#include "engine/lua/fwd.h"
#include "engine/tween/tween_runner.h"

namespace kestrin::engine {

// What hears the sources; one per scene is expected.
class AudioListener final : public Behaviour {
  KESTRIN_OBJECT(AudioListener, Behaviour)
};

enum class AudioRolloffMode { Logarithmic = 0, Linear = 1, Custom = 2 };

class AudioSource final : public Behaviour {
  KESTRIN_OBJECT(AudioSource, Behaviour)

 public:
  Ref<AudioClip> clip;
  bool mute = false;
  bool loop = false;
  bool playOnAwake = true;
  // 0 (most important) to 256.
  int priority = 128;
  // 0..1; values outside are clamped when set through SetVolume.
  float volume = 1;
  AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
  float pitch = 1;
  // -1 (left) to 1 (right).
  float panStereo = 0;
  // 0 flat, 1 fully positional.
  float spatialBlend = 0;
  float maxDistance = 500;
  float dopplerLevel = 1;
  // The mixer group the source plays through; null: straight to the listener.
  Ref<AudioMixerGroup> outputAudioMixerGroup;

  void SetVolume(float value) { volume = value < 0 ? 0 : value > 1 ? 1 : value; }
  // Starts the clip from its beginning; without a clip nothing plays.
  void Play();
  void Stop() {
    playing_ = false;
    paused_ = false;
  }
  // Holds the play position; UnPause goes on from it. A source that is not playing
  // ignores both.
  void Pause();
  void UnPause();
  bool isPaused() const { return paused_; }
  // True from Play until the clip's length has passed (a looping clip until Stop), while
  // the source is enabled on an active object.
  bool isPlaying() const;
  // Seconds into the clip (held while paused).
  float time() const;
  // Moves the play position of a playing or paused source; ignored otherwise.
  void SetTime(float seconds);

 protected:
  void Awake() override {
    if (playOnAwake) Play();
  }
  void OnDisable() override { Stop(); }

 private:
  double startedAt_ = 0;
  bool playing_ = false;
  bool paused_ = false;
  double pausedAt_ = 0;  // seconds into the clip when paused
};

// The source's volume from its value when the tween starts to `to`.
Tween& TweenVolume(TweenRunner& runner, AudioSource& source, float to, float duration);

void BindAudio(lua::State& lua);

}  // namespace kestrin::engine
