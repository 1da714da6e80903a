#pragma once
// Music and sound effects (Root.Sound): named groups of sound sources built from the
// boot scene's configurations. A request gets its id at once; its clip loads through the
// asset facade and plays when it arrives, unless the id was stopped meanwhile. Groups are
// muted by the stored "IsMusicOff" and "IsSoundOff" settings.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "runtime/core/components/kestrin_component.h"
#include "runtime/presentation/sound/sound_group.h"
#include "runtime/presentation/sound/sound_types.h"

namespace kestrin::runtime {

class SoundComponent : public KestrinComponent {
  KESTRIN_OBJECT(SoundComponent, KestrinComponent)

 public:
  static constexpr size_t kDataPoolLimit = 64;

  std::vector<SoundGroupConfig> soundGroupConfigs;

  // The sound id, or -1 (unknown group, interval not elapsed, no usable source).
  int64_t PlaySound(const engine::lua::Table& luaTable, bool fadeIn);
  int64_t PlaySound(const SoundData& data, bool fadeIn);
  // Stops the sound, or cancels it while its clip loads.
  void StopSound(int64_t soundSid, bool fadeOut);
  // Every group of the type gets the stored mute setting.
  void RefreshMuteState(SoundType type);
  // The stored "CommonInfos" bool "IsSoundOff" for Sound, "IsMusicOff" otherwise.
  bool GetMuteSetting(SoundType type) const;

  SoundGroup* FindGroup(const std::string& name) const;
  size_t PendingCount() const { return pendingSids_.size(); }
  size_t PoolSize() const { return dataPool_.size(); }

  static void BindLua(engine::lua::State& lua);

 protected:
  void OnCreate() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void AddSoundGroup(const SoundGroupConfig& config);
  bool IntervalElapsed(const SoundData& data) const;
  void RememberPlayTime(const SoundData& data);
  void LoadClipAndPlay(int64_t id, SoundGroup& group, std::unique_ptr<SoundData> data, bool fadeIn);
  void OnClipLoaded(int64_t id, const engine::Ref<SoundGroup>& group, std::unique_ptr<SoundData> data, bool fadeIn,
                    engine::Object* asset);
  std::unique_ptr<SoundData> TakeSoundData();
  void ReturnSoundData(std::unique_ptr<SoundData> data);

  engine::Ref<engine::AudioListener> audioListener_;
  std::map<std::string, engine::Ref<SoundGroup>> groups_;
  std::map<std::string, double> lastPlayTimes_;
  std::set<int64_t> pendingSids_;
  std::vector<std::unique_ptr<SoundData>> dataPool_;
};

}  // namespace kestrin::runtime
