/*
 * Holds a fixed set of sources, hands each new sound to one of them and passes volume and mute
 * changes on to all. The component creates a group and calls InitByConfig once before using it;
 * after that PlaySound picks the source through GetEnabledSource, and a sound is stopped by the id
 * its source carries.
 */
#include "runtime/presentation/sound/sound_group.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/lua/lua.h"
#include "runtime/core/log/txt.h"

namespace kestrin::runtime {

const engine::TypeInfo& SoundGroup::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<SoundGroup>("Kestrin.Runtime.SoundGroup");
  return type;
}

void SoundGroup::SetMute(bool mute) {
  groupMute_ = mute;
  for (const auto& source : sources_)
    if (source) source->SetMute(mute);
}

// Each source multiplies this with its own volume: a group at 0.5 and a sound at 0.8 play at 0.4.
void SoundGroup::SetVolume(float volume) {
  groupVolume_ = volume;
  for (const auto& source : sources_)
    if (source) source->SetVolumeInGroup(volume);
}

void SoundGroup::InitByConfig(const SoundGroupConfig& config) {
  groupName_ = config.groupName;
  groupMute_ = config.mute;
  groupVolume_ = config.volume;
  groupType_ = config.type;
  for (int i = 0; i < config.sourceCount; ++i) {
    engine::GameObject* object =
        gameObject()->world().CreateObject(Txt::FormatWith("{0}{1}", groupName_, i), gameObject());
    auto* source = object->AddComponent<SoundSource>();
    source->SetVolumeInGroup(groupVolume_);
    sources_.emplace_back(source);
  }
}

// An idle source wins whatever the priority. Otherwise a request of priority 5 facing sources at
// 3, 2 and 5 takes the one at 2; facing 5, 5 and 7 it takes the 5 that started earliest; facing
// only 7s it gets null. Equal lowest priorities go to the source that comes first in the list.
SoundSource* SoundGroup::GetEnabledSource(const SoundData& data) const {
  for (const auto& source : sources_)
    if (source && !source->IsPlaying()) return source.Get();
  if (data.priority < 1) return nullptr;
  SoundSource* lowest = nullptr;
  for (const auto& source : sources_)
    if (source && source->Priority() < data.priority && (!lowest || source->Priority() < lowest->Priority()))
      lowest = source.Get();
  if (lowest) return lowest;
  SoundSource* oldest = nullptr;
  for (const auto& source : sources_)
    if (source && source->Priority() == data.priority && (!oldest || source->PlayTime() < oldest->PlayTime()))
      oldest = source.Get();
  return oldest;
}

bool SoundGroup::PlaySound(SoundData& data, bool fadeIn) {
  SoundSource* source = GetEnabledSource(data);
  if (!source) return false;
  source->Play(data, fadeIn);
  return true;
}

// A source keeps its id after it stops, so true doesn't prove that the sound was still audible.
bool SoundGroup::StopSound(int64_t soundSid, bool fadeOut) {
  for (const auto& source : sources_) {
    if (!source || source->soundSid != soundSid) continue;
    source->Stop(fadeOut);
    return true;
  }
  return false;
}

void SoundGroup::StopAll() {
  for (const auto& source : sources_)
    if (source) source->Stop(false);
}

void SoundGroup::BindLua(engine::lua::State& lua) {
  engine::lua::Class<SoundGroup>(lua, "Kestrin.Runtime.SoundGroup")
      .Base<engine::Behaviour>()
      .Property("GroupName", [](SoundGroup& self) { return self.GroupName(); })
      .Property("Type", [](SoundGroup& self) { return static_cast<int>(self.GroupType()); })
      .Property("Mute", &SoundGroup::Mute, &SoundGroup::SetMute)
      .Property("Volume", &SoundGroup::Volume, &SoundGroup::SetVolume)
      .Method("StopSound", &SoundGroup::StopSound)
      .Params({"soundSid", "fadeOut"})
      .Method("StopAll", &SoundGroup::StopAll);
}

}  // namespace kestrin::runtime
