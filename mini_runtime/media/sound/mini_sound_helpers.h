#pragma once
// The engine components of the mini sound pool: the group's (its mixer routing) and the
// agent's, which owns an audio source and runs its volume fades on game time.
//
// A pause keeps the volume the sound had when it was first paused: a second pause, or a
// volume change while paused or fading to the pause, changes what Resume brings back
// rather than the silent source; a volume change during a fade-in becomes the fade's goal.

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/lua/fwd.h"

namespace kestrin::mini {

class MiniSoundGroupHelper : public engine::Behaviour {
  KESTRIN_OBJECT(MiniSoundGroupHelper, engine::Behaviour)

 public:
  // The mixer group the group's agents play through unless they have one of their own;
  // null: none.
  engine::AudioMixerGroup* AudioMixerGroup() const { return m_AudioMixerGroup.Get(); }
  void SetAudioMixerGroup(engine::AudioMixerGroup* group) { m_AudioMixerGroup = group; }

 private:
  engine::Ref<engine::AudioMixerGroup> m_AudioMixerGroup;
};

class MiniSoundAgentHelper : public engine::Behaviour {
  KESTRIN_OBJECT(MiniSoundAgentHelper, engine::Behaviour)

 public:
  engine::AudioSource* Source() const { return m_AudioSource.Get(); }
  bool IsPlaying() const { return m_AudioSource && m_AudioSource->isPlaying(); }
  float Length() const;
  // The volume the sound is meant to have: the source's, or what a pause or a fade-in
  // will bring it to (see above).
  void SetIntendedVolume(float volume);
  float PausedVolume() const { return m_PausedVolume; }
  // The source's output mixer group; null without a source or a group.
  engine::AudioMixerGroup* AudioMixerGroup() const;
  void SetAudioMixerGroup(engine::AudioMixerGroup* group);

  // Each first ends a running fade. A fade-in starts from 0 (Play) or from where the
  // volume stands (Resume); a fade-out needs the object active, else it acts at once.
  void Play(float fadeInSeconds);
  void Stop(float fadeOutSeconds);
  void Pause(float fadeOutSeconds);
  void Resume(float fadeInSeconds);
  // Back to the origin, no clip (which stops it), no paused volume.
  void Reset();
  void SetWorldPosition(engine::Vec3 worldPosition);

  static void BindLua(engine::lua::State& lua);

 protected:
  void Awake() override;

 private:
  enum class After { Nothing, Stop, Pause };
  void EndFade();
  void StartFade(float target, float duration, After after);
  engine::Routine FadeToVolume(float duration, After after);

  engine::Ref<engine::Transform> m_CachedTransform;
  engine::Ref<engine::AudioSource> m_AudioSource;
  float m_PausedVolume = 0;
  bool paused_ = false;  // paused, or fading to the pause
  bool fadingIn_ = false;
  float fadeTarget_ = 0;
  engine::RoutineHandle fade_;
};

}  // namespace kestrin::mini
