/*
 * Plays one audio source per agent helper and ramps its volume with a per-frame routine. Play,
 * Stop, Pause and Resume first cancel a running fade, then act on the source and may start a new
 * fade, so a helper runs at most one at a time. The routine reads its goal from a field on each
 * frame, which lets a volume change redirect a fade-in midway. Awake supplies the source; until
 * then these calls leave only flags behind.
 */
#include "mini_runtime/media/sound/mini_sound_helpers.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/lua/lua.h"
#include "engine/lua/math_stack.h"

namespace kestrin::mini {

const engine::TypeInfo& MiniSoundGroupHelper::StaticType() {
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<MiniSoundGroupHelper>("Kestrin.MiniRuntime.MiniSoundGroupHelper");
  return type;
}

const engine::TypeInfo& MiniSoundAgentHelper::StaticType() {
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<MiniSoundAgentHelper>("Kestrin.MiniRuntime.MiniSoundAgentHelper");
  return type;
}

void MiniSoundAgentHelper::Awake() {
  m_CachedTransform = gameObject()->transform();
  engine::AudioSource* source = gameObject()->GetComponent<engine::AudioSource>();
  if (!source) source = gameObject()->AddComponent<engine::AudioSource>();
  source->playOnAwake = false;
  source->rolloffMode = engine::AudioRolloffMode::Custom;
  m_AudioSource = source;
}

float MiniSoundAgentHelper::Length() const {
  const engine::AudioClip* clip = m_AudioSource ? m_AudioSource->clip.Get() : nullptr;
  return clip ? clip->length() : 0;
}

engine::AudioMixerGroup* MiniSoundAgentHelper::AudioMixerGroup() const {
  return m_AudioSource ? m_AudioSource->outputAudioMixerGroup.Get() : nullptr;
}

void MiniSoundAgentHelper::SetAudioMixerGroup(engine::AudioMixerGroup* group) {
  if (m_AudioSource) m_AudioSource->outputAudioMixerGroup = group;
}

// The paused flag is tested first because it is set as soon as a pause begins: a change during the
// fade to the pause goes to the stored volume, and the source still sinks to 0.
void MiniSoundAgentHelper::SetIntendedVolume(float volume) {
  if (paused_)
    m_PausedVolume = volume;
  else if (fadingIn_)
    fadeTarget_ = volume;
  else if (m_AudioSource)
    m_AudioSource->SetVolume(volume);
}

void MiniSoundAgentHelper::EndFade() {
  if (fade_.IsValid()) StopRoutine(fade_);
  fade_ = {};
  fadingIn_ = false;
}

// Goal and flag are set before the routine starts, since it reads the goal and clears the flag
// itself.
void MiniSoundAgentHelper::StartFade(float target, float duration, After after) {
  fadeTarget_ = target;
  fadingIn_ = after == After::Nothing;
  fade_ = StartRoutine(FadeToVolume(duration, after));
}

// Moves linearly from the starting volume to the goal. From 0 to 0.8 over 2 s, 0.5 s gives 0.8 ×
// 0.25 = 0.2; if the goal then becomes 0.4, 1 s gives 0.4 × 0.5 = 0.2. A duration of 0 skips the
// loop, so it is never a divisor.
engine::Routine MiniSoundAgentHelper::FadeToVolume(float duration, After after) {
  float elapsed = 0;
  float start = m_AudioSource ? m_AudioSource->volume : 0;
  while (elapsed < duration) {
    elapsed += engine::Engine::Current().time().deltaTime();
    if (m_AudioSource) m_AudioSource->SetVolume(start + (fadeTarget_ - start) * std::min(1.0f, elapsed / duration));
    co_await engine::EndOfFrame();
  }
  fadingIn_ = false;
  if (!m_AudioSource) co_return;
  m_AudioSource->SetVolume(fadeTarget_);
  if (after == After::Stop) m_AudioSource->Stop();
  if (after == After::Pause) m_AudioSource->Pause();
}

void MiniSoundAgentHelper::Play(float fadeInSeconds) {
  EndFade();
  paused_ = false;
  if (!m_AudioSource) return;
  m_AudioSource->Play();
  if (fadeInSeconds > 0) {
    // The source's own volume is the goal, so it is read before the source is silenced; the
    // routine then takes 0 as its start.
    float volume = m_AudioSource->volume;
    m_AudioSource->SetVolume(0);
    StartFade(volume, fadeInSeconds, After::Nothing);
  }
}

void MiniSoundAgentHelper::Stop(float fadeOutSeconds) {
  EndFade();
  paused_ = false;
  if (!m_AudioSource) return;
  if (fadeOutSeconds > 0 && gameObject()->activeInHierarchy())
    StartFade(0, fadeOutSeconds, After::Stop);
  else
    m_AudioSource->Stop();
}

void MiniSoundAgentHelper::Pause(float fadeOutSeconds) {
  EndFade();
  if (!m_AudioSource) return;
  // Pausing again midway through a fade from 0.8, say at 0.3, keeps 0.8 for Resume.
  if (!paused_) m_PausedVolume = m_AudioSource->volume;
  paused_ = true;
  if (fadeOutSeconds > 0 && gameObject()->activeInHierarchy())
    StartFade(0, fadeOutSeconds, After::Pause);
  else
    m_AudioSource->Pause();
}

void MiniSoundAgentHelper::Resume(float fadeInSeconds) {
  EndFade();
  paused_ = false;
  if (!m_AudioSource) return;
  m_AudioSource->UnPause();
  if (fadeInSeconds > 0)
    StartFade(m_PausedVolume, fadeInSeconds, After::Nothing);
  else
    m_AudioSource->SetVolume(m_PausedVolume);
}

void MiniSoundAgentHelper::Reset() {
  // Comes first so that a pending fade-out cannot stop or pause the next sound.
  EndFade();
  paused_ = false;
  if (m_CachedTransform) m_CachedTransform->SetLocalPosition({});
  if (m_AudioSource) {
    m_AudioSource->Stop();
    m_AudioSource->clip = nullptr;
  }
  m_PausedVolume = 0;
}

void MiniSoundAgentHelper::SetWorldPosition(engine::Vec3 worldPosition) {
  if (m_CachedTransform) m_CachedTransform->SetPosition(worldPosition);
}

void MiniSoundAgentHelper::BindLua(engine::lua::State& lua) {
  using H = MiniSoundAgentHelper;
  using G = MiniSoundGroupHelper;
  engine::lua::Class<G>(lua, "Kestrin.MiniRuntime.MiniSoundGroupHelper")
      .Base<engine::Behaviour>()
      .Property("AudioMixerGroup", &G::AudioMixerGroup, &G::SetAudioMixerGroup);
  engine::lua::Class<H>(lua, "Kestrin.MiniRuntime.MiniSoundAgentHelper")
      .Base<engine::Behaviour>()
      .Property("AudioMixerGroup", &H::AudioMixerGroup, &H::SetAudioMixerGroup)
      .Property("IsPlaying", &H::IsPlaying)
      .Property("Length", &H::Length)
      .Method("SetWorldPosition", &H::SetWorldPosition)
      .Params({"worldPosition"});
}

}  // namespace kestrin::mini
