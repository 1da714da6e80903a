#pragma once
// One audio player of a sound group: it owns the clip it plays (released when replaced
// or destroyed) and fades its volume in and out.

#include <cstdint>
#include <functional>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/lua/fwd.h"
#include "runtime/presentation/sound/sound_types.h"

namespace kestrin::runtime {

class SoundSource final : public engine::Behaviour {
  KESTRIN_OBJECT(SoundSource, engine::Behaviour)

 public:
  static constexpr float FadeInTime = 0.5f;
  static constexpr float FadeOutTime = 0.5f;

  int64_t soundSid = 0;

  float PlayTime() const { return playTime_; }
  float VolumeInGroup() const { return volumeInGroup_; }
  void SetVolumeInGroup(float value) {
    volumeInGroup_ = value;
    UpdateVolume();
  }
  engine::AudioSource* AudioSource() const { return audioSource_.Get(); }
  bool IsPlaying() const;
  bool Mute() const;
  void SetMute(bool mute);
  bool Loop() const;
  void SetLoop(bool loop);
  int Priority() const { return priority_; }
  // Also the player's priority, 128 minus the value.
  void SetPriority(int priority);
  float Volume() const { return volume_; }
  void SetVolume(float value) {
    volume_ = value;
    UpdateVolume();
  }

  // Stops what plays at once, takes the request's clip and plays it, fading in when asked.
  void Play(SoundData& data, bool fadeIn);
  // At once, or with a fade out when asked and the object is active.
  void Stop(bool fadeOut);
  // Stops at once and releases the clip.
  void Reset();
  void UpdateVolume();

  static void BindLua(engine::lua::State& lua);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void FadeVolume(float from, float to, float duration, std::function<void()> complete);
  void KillFade();

  engine::Ref<engine::AudioClip> clip_;
  float playTime_ = 0;
  float volumeInGroup_ = 1;
  engine::Ref<engine::AudioSource> audioSource_;
  int priority_ = 0;
  float volume_ = 1;
  int64_t fadeTweenId_ = 0;
};

}  // namespace kestrin::runtime
