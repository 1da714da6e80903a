#pragma once
// A named group of a fixed number of sound sources sharing a volume and a mute flag.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/lua/fwd.h"
#include "runtime/presentation/sound/sound_source.h"
#include "runtime/presentation/sound/sound_types.h"

namespace kestrin::runtime {

class SoundGroup final : public engine::Behaviour {
  KESTRIN_OBJECT(SoundGroup, engine::Behaviour)

 public:
  const std::string& GroupName() const { return groupName_; }
  // "Type" to the scripts (the name Type is the engine's run-time type).
  SoundType GroupType() const { return groupType_; }
  bool Mute() const { return groupMute_; }
  void SetMute(bool mute);
  float Volume() const { return groupVolume_; }
  void SetVolume(float volume);
  const std::vector<engine::Ref<SoundSource>>& Sources() const { return sources_; }

  // Copies the configuration and creates its sources ("<name><index>") under the group.
  // The mute value is only stored: the mute refresh that follows applies it.
  void InitByConfig(const SoundGroupConfig& config);
  // A source not playing, else one a request of this priority may replace, else null.
  SoundSource* GetEnabledSource(const SoundData& data) const;
  bool PlaySound(SoundData& data, bool fadeIn);
  bool StopSound(int64_t soundSid, bool fadeOut);
  void StopAll();

  static void BindLua(engine::lua::State& lua);

 private:
  std::string groupName_;
  SoundType groupType_ = static_cast<SoundType>(0);
  std::vector<engine::Ref<SoundSource>> sources_;
  bool groupMute_ = false;
  float groupVolume_ = 1;
};

}  // namespace kestrin::runtime
