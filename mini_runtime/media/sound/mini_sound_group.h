#pragma once
// A sound group: a fixed set of agents, each an audio source on its own object. A play
// takes the first free agent (idle, ended or paused), else a playing one the new sound may
// replace: the lowest lower priority, or, unless the group avoids it, the oldest sound of
// the same priority. Sounds are found by the serial id their request was given.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/lua/fwd.h"
#include "mini_runtime/media/sound/mini_play_sound_params.h"
#include "mini_runtime/media/sound/mini_sound_helpers.h"

namespace kestrin::mini {

class MiniSoundGroup;
class MiniSoundManager;

class MiniSoundAgent {
 public:
  // A missing group, manager or helper raises MiniKestrinException ("Sound group 无效。",
  // "Sound manager 无效。", "Sound agent helper 无效。"). Starts reset, SerialID 0.
  MiniSoundAgent(MiniSoundGroup* soundGroup, MiniSoundManager* soundManager, MiniSoundAgentHelper* soundAgentHelper);

  MiniSoundGroup& SoundGroup() const { return *group_; }
  MiniSoundAgentHelper* Helper() const { return helper_.Get(); }
  int32_t SerialID = 0;
  // When the agent last took a sound (local clock, milliseconds); the smallest value after
  // a reset.
  int64_t SetSoundAssetTime() const { return setSoundAssetTime_; }

  bool IsPlaying() const;
  float Length() const;
  float Time() const;
  void SetTime(float seconds);
  bool Mute() const;
  bool MuteInSoundGroup() const { return muteInSoundGroup_; }
  void SetMuteInSoundGroup(bool value);
  bool Loop() const;
  void SetLoop(bool value);
  // Stored in the source as 128 − value, the value clamped into −128..128.
  int Priority() const;
  void SetPriority(int value);
  float Volume() const;
  float VolumeInSoundGroup() const { return volumeInSoundGroup_; }
  void SetVolumeInSoundGroup(float value);
  float Pitch() const;
  void SetPitch(float value);
  float PanStereo() const;
  void SetPanStereo(float value);
  float SpatialBlend() const;
  void SetSpatialBlend(float value);
  float MaxDistance() const;
  void SetMaxDistance(float value);
  float DopplerLevel() const;
  void SetDopplerLevel(float value);

  void RefreshMute();
  void RefreshVolume();
  void Play(float fadeInSeconds = 0);
  void Stop(float fadeOutSeconds = 0);
  void Pause(float fadeOutSeconds = 0);
  void Resume(float fadeInSeconds = 0);
  // Hands the held asset back, then every setting to its default and the helper reset.
  void Reset();
  // Reset, then the stamp; true and the clip on the source for an audio clip, false and
  // no asset for anything else (its supplier releases it).
  bool SetSoundAsset(engine::Object* soundAsset);

 private:
  engine::AudioSource* Source() const;

  MiniSoundManager* manager_;
  MiniSoundGroup* group_;
  engine::Ref<MiniSoundAgentHelper> helper_;
  engine::Ref<engine::Object> soundAsset_;
  int64_t setSoundAssetTime_ = INT64_MIN;
  bool muteInSoundGroup_ = false;
  float volumeInSoundGroup_ = 1;
};

class MiniSoundGroup {
 public:
  // An empty name raises MiniKestrinException "Sound group name 无效。", a missing helper
  // "Sound group helper 无效。".
  MiniSoundGroup(std::string name, MiniSoundGroupHelper* soundGroupHelper);

  const std::string& Name() const { return name_; }
  MiniSoundGroupHelper* SoundGroupHelper() const { return helper_.Get(); }
  int SoundAgentCount() const { return static_cast<int>(agents_.size()); }
  MiniSoundAgent& Agent(int index) const { return *agents_[static_cast<size_t>(index)]; }
  bool AvoidBeingReplacedBySamePriority = false;
  bool Mute() const { return mute_; }
  void SetMute(bool value);
  float Volume() const { return volume_; }
  void SetVolume(float value);

  void AddSoundAgent(MiniSoundManager* soundManager, MiniSoundAgentHelper* soundAgentHelper);
  // The agent now playing the asset, or null with `errorCode` SoundGroupHasNotEnoughAgent
  // (nothing may be replaced) or SetSoundAssetFailure (not an audio clip; the chosen
  // agent has been reset).
  MiniSoundAgent* PlaySound(int32_t serialID, engine::Object* soundAsset, const MiniPlaySoundParams& playSoundParams,
                            std::optional<MiniPlaySoundErrorCode>& errorCode);
  // The first agent holding the id, playing or not; false when none does.
  bool StopSound(int32_t serialID, float fadeOutSeconds);
  bool PauseSound(int32_t serialID, float fadeOutSeconds);
  bool ResumeSound(int32_t serialID, float fadeInSeconds);
  void StopAllLoadedSounds(float fadeOutSeconds = 0);

  static void BindLua(engine::lua::State& lua);

 private:
  MiniSoundAgent* Holding(int32_t serialID) const;

  std::string name_;
  engine::Ref<MiniSoundGroupHelper> helper_;
  std::vector<std::unique_ptr<MiniSoundAgent>> agents_;
  bool mute_ = false;
  float volume_ = 1;
};

}  // namespace kestrin::mini
