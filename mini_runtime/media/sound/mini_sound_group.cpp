/*
 * Plays sounds on a fixed set of agents per group, reusing a busy agent when none is free. The
 * group picks an agent by priority and age, loads the asset into it, applies the play parameters
 * and starts it; later calls find that agent by serial id. Each agent drives one audio source
 * through its helper, and combines its own mute and volume with the group's. Agents point back to
 * their group and manager, so both must outlive them. Setting a new asset first resets the agent,
 * which gives the old asset back to the manager.
 */
#include "mini_runtime/media/sound/mini_sound_group.h"

#include <algorithm>

#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/lua/lua.h"
#include "mini_runtime/core/mini_kestrin_exception.h"
#include "mini_runtime/media/sound/mini_sound_manager.h"

namespace kestrin::mini {
namespace {

// Local wall-clock time in milliseconds, used to tell which agent got its asset first. An offset
// of 28800 seconds adds 28800000 ms; the offset is widened to 64 bits before it is multiplied.
// With no engine running the result is 0, so such agents tie on age.
int64_t LocalNowMs() {
  engine::Engine* engine = engine::Engine::TryCurrent();
  if (!engine) return 0;
  const engine::Clock& clock = engine->time().clock();
  return clock.WallClockMs() + int64_t{clock.TimeZoneOffsetSeconds()} * 1000;
}

}  // namespace

// ---- agent ------------------------------------------------------------------------

MiniSoundAgent::MiniSoundAgent(MiniSoundGroup* soundGroup, MiniSoundManager* soundManager,
                               MiniSoundAgentHelper* soundAgentHelper)
    : manager_(soundManager), group_(soundGroup), helper_(soundAgentHelper) {
  // The checks come before Reset, which reaches through the group and may call the manager. A
  // throw here means that the agent is never added to its group.
  if (!soundGroup) throw MiniKestrinException("Sound group 无效。");
  if (!soundManager) throw MiniKestrinException("Sound manager 无效。");
  if (!soundAgentHelper) throw MiniKestrinException("Sound agent helper 无效。");
  Reset();
}

// The helper is a component that can be destroyed before the agent, so it is looked up on each
// use. Without a source the getters give a neutral value, such as pitch 1 or volume 0, and the
// setters leave the source alone.
engine::AudioSource* MiniSoundAgent::Source() const {
  MiniSoundAgentHelper* helper = helper_.Get();
  return helper ? helper->Source() : nullptr;
}

bool MiniSoundAgent::IsPlaying() const { return helper_ && helper_->IsPlaying(); }
float MiniSoundAgent::Length() const { return helper_ ? helper_->Length() : 0; }
float MiniSoundAgent::Time() const { return Source() ? Source()->time() : 0; }
void MiniSoundAgent::SetTime(float seconds) {
  if (engine::AudioSource* source = Source()) source->SetTime(seconds);
}
bool MiniSoundAgent::Mute() const { return Source() && Source()->mute; }
void MiniSoundAgent::SetMuteInSoundGroup(bool value) {
  // Kept in the agent as well as applied, since the source holds only the combined result and the
  // own setting could not be recovered from it.
  muteInSoundGroup_ = value;
  RefreshMute();
}
bool MiniSoundAgent::Loop() const { return Source() && Source()->loop; }
void MiniSoundAgent::SetLoop(bool value) {
  if (engine::AudioSource* source = Source()) source->loop = value;
}
// Undoes the mapping in SetPriority: here a higher number is more important, on the source a lower
// one. A priority of 10 is stored as 118 and reads back as 10.
int MiniSoundAgent::Priority() const { return Source() ? 128 - Source()->priority : 0; }
void MiniSoundAgent::SetPriority(int value) {
  // The clamp keeps the stored value between 0 and 256. A priority of 200 is limited to 128, is
  // stored as 0 and reads back as 128.
  if (engine::AudioSource* source = Source()) source->priority = 128 - std::clamp(value, -128, 128);
}
float MiniSoundAgent::Volume() const { return Source() ? Source()->volume : 0; }
void MiniSoundAgent::SetVolumeInSoundGroup(float value) {
  volumeInSoundGroup_ = value;
  RefreshVolume();
}
float MiniSoundAgent::Pitch() const { return Source() ? Source()->pitch : 1; }
void MiniSoundAgent::SetPitch(float value) {
  if (engine::AudioSource* source = Source()) source->pitch = value;
}
float MiniSoundAgent::PanStereo() const { return Source() ? Source()->panStereo : 0; }
void MiniSoundAgent::SetPanStereo(float value) {
  if (engine::AudioSource* source = Source()) source->panStereo = value;
}
float MiniSoundAgent::SpatialBlend() const { return Source() ? Source()->spatialBlend : 0; }
void MiniSoundAgent::SetSpatialBlend(float value) {
  if (engine::AudioSource* source = Source()) source->spatialBlend = value;
}
float MiniSoundAgent::MaxDistance() const { return Source() ? Source()->maxDistance : 0; }
void MiniSoundAgent::SetMaxDistance(float value) {
  if (engine::AudioSource* source = Source()) source->maxDistance = value;
}
float MiniSoundAgent::DopplerLevel() const { return Source() ? Source()->dopplerLevel : 0; }
void MiniSoundAgent::SetDopplerLevel(float value) {
  if (engine::AudioSource* source = Source()) source->dopplerLevel = value;
}

void MiniSoundAgent::RefreshMute() {
  // Either mute silences the source, so unmuting the group does not unmute an agent that was muted
  // on its own.
  if (engine::AudioSource* source = Source()) source->mute = group_->Mute() || muteInSoundGroup_;
}

void MiniSoundAgent::RefreshVolume() {
  // The two volumes multiply: group 0.5 and agent 0.8 give 0.4. The result goes to the helper, not
  // straight to the source, because the helper also carries out the fades.
  if (MiniSoundAgentHelper* helper = helper_.Get()) helper->SetIntendedVolume(group_->Volume() * volumeInSoundGroup_);
}

void MiniSoundAgent::Play(float fadeInSeconds) {
  if (helper_) helper_->Play(fadeInSeconds);
}
void MiniSoundAgent::Stop(float fadeOutSeconds) {
  if (helper_) helper_->Stop(fadeOutSeconds);
}
void MiniSoundAgent::Pause(float fadeOutSeconds) {
  if (helper_) helper_->Pause(fadeOutSeconds);
}
void MiniSoundAgent::Resume(float fadeInSeconds) {
  if (helper_) helper_->Resume(fadeInSeconds);
}

void MiniSoundAgent::Reset() {
  // The reference is cleared before the manager is called, so a call back into this agent cannot
  // release the same asset twice. An asset already destroyed reads as null and is not released.
  if (engine::Object* asset = soundAsset_.Get()) {
    soundAsset_ = nullptr;
    manager_->ReleaseSoundAsset(asset);
  }
  soundAsset_ = nullptr;
  // The lowest possible time makes an agent without an asset count as older than any other.
  setSoundAssetTime_ = INT64_MIN;
  // The helper is reset last, so the settings below are not held as a paused volume.
  if (MiniSoundAgentHelper* helper = helper_.Get()) helper->Reset();
  // From here on the values match the defaults of MiniPlaySoundParams, so nothing of the last
  // sound carries over to the next.
  SetTime(0);
  SetMuteInSoundGroup(false);
  SetLoop(false);
  SetPriority(0);
  SetVolumeInSoundGroup(1);
  SetPitch(1);
  SetPanStereo(0);
  SetSpatialBlend(0);
  SetMaxDistance(100);
  SetDopplerLevel(1);
  if (MiniSoundAgentHelper* helper = helper_.Get()) helper->Reset();
}

bool MiniSoundAgent::SetSoundAsset(engine::Object* soundAsset) {
  // This ends the agent's previous sound and releases its asset, even if the new asset is then
  // refused.
  Reset();
  setSoundAssetTime_ = LocalNowMs();
  auto* clip = dynamic_cast<engine::AudioClip*>(soundAsset);
  engine::AudioSource* source = Source();
  // A null asset, one that is not an audio clip, or a lost source all fail here. The asset is not
  // stored in that case, so this agent will not release it later.
  if (!clip || !source) return false;
  soundAsset_ = soundAsset;
  source->clip = clip;
  return true;
}

// ---- group ------------------------------------------------------------------------

MiniSoundGroup::MiniSoundGroup(std::string name, MiniSoundGroupHelper* soundGroupHelper)
    : name_(std::move(name)), helper_(soundGroupHelper) {
  // Tests the member, not the parameter, which has already been moved from.
  if (name_.empty()) throw MiniKestrinException("Sound group name 无效。");
  if (!soundGroupHelper) throw MiniKestrinException("Sound group helper 无效。");
}

void MiniSoundGroup::SetMute(bool value) {
  // Stored first, because each agent reads the group's value back while refreshing. Sounds already
  // playing change at once.
  mute_ = value;
  for (const auto& agent : agents_) agent->RefreshMute();
}

void MiniSoundGroup::SetVolume(float value) {
  volume_ = value;
  for (const auto& agent : agents_) agent->RefreshVolume();
}

void MiniSoundGroup::AddSoundAgent(MiniSoundManager* soundManager, MiniSoundAgentHelper* soundAgentHelper) {
  // Agents are held by pointer, so their addresses stay valid while the vector grows. They store
  // this group's address, so the group must stay where it is in memory.
  agents_.push_back(std::make_unique<MiniSoundAgent>(this, soundManager, soundAgentHelper));
}

MiniSoundAgent* MiniSoundGroup::PlaySound(int32_t serialID, engine::Object* soundAsset,
                                          const MiniPlaySoundParams& playSoundParams,
                                          std::optional<MiniPlaySoundErrorCode>& errorCode) {
  errorCode.reset();
  MiniSoundAgent* candidate = nullptr;
  const int wanted = playSoundParams.Priority;
  // An agent that is not playing is taken at once, whatever candidate was found before it.
  // Otherwise a less important one is sought: for a wanted priority of 5 with agents busy at 3 and
  // 1, the one at 1 is replaced.
  for (const auto& owned : agents_) {
    MiniSoundAgent* agent = owned.get();
    if (!agent->IsPlaying()) {
      candidate = agent;
      break;
    }
    int p = agent->Priority();
    if (p < wanted) {
      if (!candidate || p < candidate->Priority()) candidate = agent;
    } else if (!AvoidBeingReplacedBySamePriority && p == wanted) {
      // Among agents that all have the wanted priority the oldest is replaced: with assets set at
      // 1000, 900 and 950, the second. The comparison is strict, so on equal times the earlier
      // agent in the list stays chosen.
      if (!candidate || agent->SetSoundAssetTime() < candidate->SetSoundAssetTime()) candidate = agent;
    }
  }
  // Every agent is busy with something more important, or equally important in a group that
  // protects equals, or the group has no agents.
  if (!candidate) {
    errorCode = MiniPlaySoundErrorCode::SoundGroupHasNotEnoughAgent;
    return nullptr;
  }
  if (!candidate->SetSoundAsset(soundAsset)) {
    errorCode = MiniPlaySoundErrorCode::SetSoundAssetFailure;
    return nullptr;
  }
  // Set only once the asset is accepted. The parameters must follow SetSoundAsset, whose reset
  // would wipe them, and come before Play, so that the sound starts with its own volume and mute.
  candidate->SerialID = serialID;
  candidate->SetTime(playSoundParams.Time);
  candidate->SetMuteInSoundGroup(playSoundParams.MuteInSoundGroup);
  candidate->SetLoop(playSoundParams.Loop);
  // Later plays compare against this value when they look for an agent to replace.
  candidate->SetPriority(playSoundParams.Priority);
  candidate->SetVolumeInSoundGroup(playSoundParams.VolumeInSoundGroup);
  candidate->SetPitch(playSoundParams.Pitch);
  candidate->SetPanStereo(playSoundParams.PanStereo);
  candidate->SetSpatialBlend(playSoundParams.SpatialBlend);
  candidate->SetMaxDistance(playSoundParams.MaxDistance);
  candidate->SetDopplerLevel(playSoundParams.DopplerLevel);
  candidate->Play(playSoundParams.FadeInSeconds);
  // The start position applies to the started source.
  if (playSoundParams.Time != 0) candidate->SetTime(playSoundParams.Time);
  return candidate;
}

// Reset leaves SerialID alone, so the end of a sound does not by itself detach an agent from its
// id. The first match in list order wins.
MiniSoundAgent* MiniSoundGroup::Holding(int32_t serialID) const {
  for (const auto& agent : agents_)
    if (agent->SerialID == serialID) return agent.get();
  return nullptr;
}

bool MiniSoundGroup::StopSound(int32_t serialID, float fadeOutSeconds) {
  MiniSoundAgent* agent = Holding(serialID);
  if (agent) agent->Stop(fadeOutSeconds);
  // True says that an agent of this group holds the id, not that it was sounding. An unknown id
  // changes nothing and gives false.
  return agent != nullptr;
}

bool MiniSoundGroup::PauseSound(int32_t serialID, float fadeOutSeconds) {
  MiniSoundAgent* agent = Holding(serialID);
  if (agent) agent->Pause(fadeOutSeconds);
  return agent != nullptr;
}

bool MiniSoundGroup::ResumeSound(int32_t serialID, float fadeInSeconds) {
  MiniSoundAgent* agent = Holding(serialID);
  if (agent) agent->Resume(fadeInSeconds);
  return agent != nullptr;
}

void MiniSoundGroup::StopAllLoadedSounds(float fadeOutSeconds) {
  for (const auto& agent : agents_)
    if (agent->IsPlaying()) agent->Stop(fadeOutSeconds);
}

void MiniSoundGroup::BindLua(engine::lua::State& lua) {
  using G = MiniSoundGroup;
  using A = MiniSoundAgent;
  // Mute and Volume are read-only on an agent because they show the source's combined result;
  // scripts change the agent's own share through MuteInSoundGroup and VolumeInSoundGroup.
  engine::lua::Class<A>(lua, "Kestrin.MiniRuntime.MiniSoundAgent")
      .Field("SerialID", &A::SerialID)
      .Property("IsPlaying", &A::IsPlaying)
      .Property("Length", &A::Length)
      .Property("Time", &A::Time, &A::SetTime)
      .Property("Mute", &A::Mute)
      .Property("MuteInSoundGroup", &A::MuteInSoundGroup, &A::SetMuteInSoundGroup)
      .Property("Loop", &A::Loop, &A::SetLoop)
      .Property("Priority", &A::Priority, &A::SetPriority)
      .Property("Volume", &A::Volume)
      .Property("VolumeInSoundGroup", &A::VolumeInSoundGroup, &A::SetVolumeInSoundGroup)
      .Property("Pitch", &A::Pitch, &A::SetPitch)
      .Property("PanStereo", &A::PanStereo, &A::SetPanStereo)
      .Property("SpatialBlend", &A::SpatialBlend, &A::SetSpatialBlend)
      .Property("MaxDistance", &A::MaxDistance, &A::SetMaxDistance)
      .Property("DopplerLevel", &A::DopplerLevel, &A::SetDopplerLevel);
  // Here Mute and Volume can be written, and go through the setters so that every agent is
  // refreshed.
  engine::lua::Class<G>(lua, "Kestrin.MiniRuntime.MiniSoundGroup")
      .Property("Name", [](G& self) { return self.Name(); })
      .Property("SoundGroupHelper", &G::SoundGroupHelper)
      .Property("SoundAgentCount", &G::SoundAgentCount)
      .Field("AvoidBeingReplacedBySamePriority", &G::AvoidBeingReplacedBySamePriority)
      .Property("Mute", &G::Mute, &G::SetMute)
      .Property("Volume", &G::Volume, &G::SetVolume)
      .Method("StopSound", &G::StopSound)
      .Params({"serialID", "fadeOutSeconds:s"})
      .Method("PauseSound", &G::PauseSound)
      .Params({"serialID", "fadeOutSeconds:s"})
      .Method("ResumeSound", &G::ResumeSound)
      .Params({"serialID", "fadeInSeconds:s"})
      .Method(
          "StopAllLoadedSounds",
          [](G& self, std::optional<float> fadeOutSeconds) { self.StopAllLoadedSounds(fadeOutSeconds.value_or(0)); })
      .Params({"fadeOutSeconds:s"});
}

}  // namespace kestrin::mini
