/*
 * Simulates playback with time stamps. A playing source stores the clock reading at which its clip
 * stood at zero, and its position is the current reading minus that; a paused source stores the
 * position itself. Nothing is updated per frame, so the end of a clip is worked out only when
 * isPlaying or time is asked.
 */
#include "engine/audio/audio_source.h"

#include <cmath>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/type_builder.h"
#include "engine/lua/binding.h"

namespace kestrin::engine {

namespace {
// One list feeds both the type's registered fields and the Lua binding, so a field added here
// reaches both.
constexpr auto kAudioSourceFields = [](auto& fields) {
  fields.Field("clip", &AudioSource::clip)
      .Field("mute", &AudioSource::mute)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("priority", &AudioSource::priority)
      .Field("volume", &AudioSource::volume)
      .Field("rolloffMode", &AudioSource::rolloffMode)
      .Field("pitch", &AudioSource::pitch)
      .Field("panStereo", &AudioSource::panStereo)
      .Field("spatialBlend", &AudioSource::spatialBlend)
      .Field("maxDistance", &AudioSource::maxDistance)
      .Field("dopplerLevel", &AudioSource::dopplerLevel);
};

double Now() {
  Engine* engine = Engine::TryCurrent();
  return engine ? engine->time().unscaledTime() : 0;
}
}  // namespace

const TypeInfo& AudioListener::StaticType() {
  static const TypeInfo type = TypeInfo::Make<AudioListener>("Engine.AudioListener");
  return type;
}

const TypeInfo& AudioSource::StaticType() {
  static const TypeInfo type = TypeInfo::Make<AudioSource>("Engine.AudioSource", kAudioSourceFields);
  return type;
}

void AudioSource::Play() {
  playing_ = clip.Get() != nullptr;
  paused_ = false;
  startedAt_ = Now();
}

void AudioSource::Pause() {
  if (!isPlaying()) return;
  // time() must be read while the source still counts as playing; once paused_ is set it answers
  // the stored pausedAt_ instead.
  pausedAt_ = time();
  paused_ = true;
  playing_ = false;
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  playing_ = clip.Get() != nullptr;
  // Backdates the start: resumed at clock 100 from position 3, it becomes 97, so time() goes on
  // from 3.
  startedAt_ = Now() - pausedAt_;
}

void AudioSource::SetTime(float seconds) {
  if (paused_)
    pausedAt_ = seconds;
  else if (isPlaying())
    startedAt_ = Now() - seconds;
}

bool AudioSource::isPlaying() const {
  const AudioClip* playing = clip.Get();
  if (!playing_ || !playing || !isActiveAndEnabled()) return false;
  return loop || Now() - startedAt_ < playing->length();
}

float AudioSource::time() const {
  const AudioClip* playing = clip.Get();
  if (paused_) return static_cast<float>(pausedAt_);
  if (!isPlaying()) return 0;
  double at = Now() - startedAt_;
  // A looping clip of 4 seconds started at 10 is at 1 when the clock reads 19; the length test
  // keeps a zero divisor out of fmod.
  return static_cast<float>(loop && playing->length() > 0 ? std::fmod(at, playing->length()) : at);
}

Tween& TweenVolume(TweenRunner& runner, AudioSource& source, float to, float duration) {
  // Shared by both callbacks: the first stores the starting volume, the second interpolates from
  // it.
  auto from = std::make_shared<float>(0);
  Ref<AudioSource> target(&source);
  auto& tween = runner.Add(std::make_unique<Tweener>(
      duration, [target, from] { *from = target ? target->volume : 0; },
      [target, from, to](float t) {
        // The source may be gone before the tween ends, so the reference is tested on each step.
        if (target) target->SetVolume(*from + (to - *from) * t);
      }));
  tween.SetTarget(&source);
  return tween;
}

void BindAudio(lua::State& lua) {
  AudioMixer::BindLua(lua);
  lua::Class<AudioListener>(lua, "Engine.AudioListener").Base<Behaviour>();
  lua::Class<AudioSource>(lua, "Engine.AudioSource")
      .Base<Behaviour>()
      .Fields(kAudioSourceFields)
      .Property("isPlaying", &AudioSource::isPlaying)
      .Property("time", &AudioSource::time, [](AudioSource& self, float seconds) { self.SetTime(seconds); })
      .Property("isPaused", &AudioSource::isPaused)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop)
      .Method("Pause", &AudioSource::Pause)
      .Method("UnPause", &AudioSource::UnPause);
}

}  // namespace kestrin::engine
