/*
 * Plays one clip at a time on an audio player and keeps that clip until the next Play or
 * destruction unloads it. UpdateVolume sets the player to the product of the group's and the
 * sound's volume, and a fade tween moves it from there. Stop leaves the clip in place; Reset,
 * which Play runs first, ends the fade, stops the player and gives the clip back.
 */
#include "runtime/presentation/sound/sound_source.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/lua/lua.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/time/id_generater.h"
#include "runtime/presentation/extensions/kestrin_engine_extensions.h"
#include "runtime/resources/assets/asset_component.h"

namespace kestrin::runtime {

namespace {
float Now() { return static_cast<float>(engine::Engine::Current().time().unscaledTime()); }
}  // namespace

const engine::TypeInfo& SoundSource::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<SoundSource>("Kestrin.Runtime.SoundSource");
  return type;
}

void SoundSource::Awake() {
  engine::AudioSource* audio = KestrinEngineExtensions::GetOrAddComponent<engine::AudioSource>(gameObject());
  audio->playOnAwake = false;
  audio->Stop();
  audio->rolloffMode = engine::AudioRolloffMode::Custom;
  audioSource_ = audio;
}

void SoundSource::OnDestroy() {
  KillFade();
  if (engine::AudioClip* clip = clip_.Get())
    if (auto* asset = KestrinComponentsGroup::Find<AssetComponent>()) asset->UnloadAsset(clip);
  clip_ = nullptr;
}

bool SoundSource::IsPlaying() const { return audioSource_ && audioSource_->isPlaying(); }
bool SoundSource::Mute() const { return audioSource_ && audioSource_->mute; }
void SoundSource::SetMute(bool mute) {
  if (audioSource_) audioSource_->mute = mute;
}
bool SoundSource::Loop() const { return audioSource_ && audioSource_->loop; }
void SoundSource::SetLoop(bool loop) {
  if (audioSource_) audioSource_->loop = loop;
}

void SoundSource::SetPriority(int priority) {
  priority_ = priority;
  if (audioSource_) audioSource_->priority = 128 - priority;
}

void SoundSource::UpdateVolume() {
  if (audioSource_) audioSource_->SetVolume(volumeInGroup_ * volume_);
}

void SoundSource::Play(SoundData& data, bool fadeIn) {
  // Reset comes first because it unloads the clip still held in clip_, which the next line
  // overwrites.
  Reset();
  clip_ = data.clip;
  soundSid = data.soundSid;
  SetLoop(data.loop);
  SetPriority(data.priority);
  volume_ = data.volume;
  UpdateVolume();
  playTime_ = Now();
  engine::AudioSource* audio = audioSource_.Get();
  if (!audio) return;
  audio->clip = clip_;
  audio->Play();
  // The volume is read before FadeVolume sets it to 0, so the fade ends at the product
  // UpdateVolume set, for example 0.5 * 0.8 = 0.4.
  if (fadeIn) FadeVolume(0, audio->volume, FadeInTime, nullptr);
}

void SoundSource::Reset() {
  // An unfinished fade out must end first, or its completion would stop the player after the new
  // sound has started.
  KillFade();
  engine::AudioSource* audio = audioSource_.Get();
  if (audio && audio->isPlaying()) audio->Stop();
  if (engine::AudioClip* clip = clip_.Get()) {
    if (audio) audio->clip = nullptr;
    if (auto* asset = KestrinComponentsGroup::Find<AssetComponent>()) asset->UnloadAsset(clip);
  }
  clip_ = nullptr;
}

// The player keeps running during the fade, so IsPlaying stays true and the group doesn't count
// the source as idle until the tween completes.
void SoundSource::Stop(bool fadeOut) {
  engine::AudioSource* audio = audioSource_.Get();
  if (!audio) return;
  if (!fadeOut || !gameObject()->activeInHierarchy()) {
    audio->Stop();
    return;
  }
  // The callback holds a reference, not the raw pointer, and tests it in case the player is gone
  // when the fade ends.
  engine::Ref<engine::AudioSource> ref(audio);
  FadeVolume(audio->volume, 0, FadeOutTime, [ref] {
    if (ref) ref->Stop();
  });
}

void SoundSource::FadeVolume(float from, float to, float duration, std::function<void()> complete) {
  engine::AudioSource* audio = audioSource_.Get();
  if (!audio) return;
  audio->SetVolume(from);
  // Two tweens must not drive the same volume, so the earlier one is killed and the new one gets
  // its own id.
  KillFade();
  fadeTweenId_ = IdGenerater::GenerateId();
  engine::Tween& tween = engine::TweenVolume(engine::Engine::Current().tweens(), *audio, to, duration);
  tween.SetId(fadeTweenId_);
  if (complete) tween.OnComplete(std::move(complete));
}

// An id below 1 means that no fade is recorded. The engine may be absent when this runs from
// OnDestroy, hence TryCurrent and the test.
void SoundSource::KillFade() {
  if (fadeTweenId_ < 1) return;
  if (engine::Engine* engine = engine::Engine::TryCurrent()) engine->tweens().Kill(fadeTweenId_);
  fadeTweenId_ = 0;
}

void SoundSource::BindLua(engine::lua::State& lua) {
  engine::lua::Class<SoundSource>(lua, "Kestrin.Runtime.SoundSource")
      .Base<engine::Behaviour>()
      .Property("soundSid", [](SoundSource& self) { return self.soundSid; })
      .Property("PlayTime", &SoundSource::PlayTime)
      .Property("IsPlaying", &SoundSource::IsPlaying)
      .Property("AudioSource", &SoundSource::AudioSource)
      .Property("Mute", &SoundSource::Mute, &SoundSource::SetMute)
      .Property("Loop", &SoundSource::Loop, &SoundSource::SetLoop)
      .Property("Priority", &SoundSource::Priority, &SoundSource::SetPriority)
      .Property("Volume", &SoundSource::Volume, &SoundSource::SetVolume)
      .Property("VolumeInGroup", &SoundSource::VolumeInGroup, &SoundSource::SetVolumeInGroup)
      .Method("Stop", &SoundSource::Stop)
      .Params({"fadeOut"});
}

}  // namespace kestrin::runtime
