#pragma once
// The mini game's sound facade (MiniRoot.Sound). When it starts it makes the groups of its
// settings, each an object "SoundGroup - <name>" under its own object with one object
// "SoundAgent - <name> - <index>" per agent under that; then it plays, stops, pauses and
// resumes sounds by serial id for the scripts.
//
// With a mixer, a group plays through the mixer's first group found for "Master/<name>",
// else through its first "Master" group; an agent through the first one found for
// "Master/<name>/<index>", else through its group's.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/core/math.h"
#include "engine/core/type_builder.h"
#include "engine/lua/fwd.h"
#include "engine/lua/value.h"
#include "mini_runtime/core/mini_kestrin_component.h"
#include "mini_runtime/media/sound/mini_sound_manager.h"

namespace kestrin::mini {

// One group's settings, given in the scene.
struct MiniSoundGroupShell {
  std::string m_Name;
  bool m_AvoidBeingReplacedBySamePriority = false;
  bool m_Mute = false;
  float m_Volume = 1;
  int32_t m_AgentCount = 5;
  static void DescribeRecord(engine::MemberList<MiniSoundGroupShell>& list);
};

class MiniSoundComponent : public MiniKestrinComponent {
  KESTRIN_OBJECT(MiniSoundComponent, MiniKestrinComponent)

 public:
  // The scripts' play: a table of "ABPath", "AssetName", "GroupName", and the values
  // "Priority", "Loop", "Volume", "SpatialBlend", "MaxDistance", "WorldPosition", each of
  // which must be there (else an argument error and nothing requested). 0 for no table.
  int32_t PlaySound(const engine::lua::Table& luaTable);
  int32_t PlaySound(const std::string& abPath, const std::string& assetName, const std::string& soundGroupName,
                    std::shared_ptr<MiniPlaySoundParams> playSoundParams, engine::Vec3 worldPosition);
  // The group's objects and agents; false when the name is taken (an empty one raises
  // "Sound group name 无效。"), before the component started, or for a count below 0.
  bool AddSoundGroup(const std::string& soundGroupName, bool soundGroupAvoidBeingReplacedBySamePriority,
                     bool soundGroupMute, float soundGroupVolume, int soundAgentCount);

  // Null before the component started.
  MiniSoundManager* SoundManager() const { return manager_.get(); }
  // The mixer the groups are routed through; null: none.
  engine::AudioMixer* AudioMixer() const { return m_AudioMixer.Get(); }

  static void BindLua(engine::lua::State& lua);

  // Serialised.
  std::vector<MiniSoundGroupShell> m_SoundGroupShells;
  engine::Ref<engine::AudioMixer> m_AudioMixer;

 protected:
  void Start() override;

 private:
  std::shared_ptr<MiniSoundManager> manager_;
};

}  // namespace kestrin::mini
