#pragma once
// What a sound is played with, and why a play failed.

#include <cstdint>
#include <memory>

#include "engine/lua/fwd.h"

namespace kestrin::mini {

enum class MiniPlaySoundErrorCode : uint8_t {
  Unknown = 0,
  SoundGroupNotExist = 1,
  SoundGroupHasNotEnoughAgent = 2,
  LoadAssetFailure = 3,
  IgnoredDueToLowPriority = 4,
  SetSoundAssetFailure = 5,
};

class MiniPlaySoundParams {
 public:
  static std::shared_ptr<MiniPlaySoundParams> Create() { return std::make_shared<MiniPlaySoundParams>(); }
  // Back to the defaults below.
  void Clear() { *this = MiniPlaySoundParams(); }

  float Time = 0;  // start position in seconds
  bool MuteInSoundGroup = false;
  bool Loop = false;
  int32_t Priority = 0;  // higher is more important
  float VolumeInSoundGroup = 1;
  float FadeInSeconds = 0;  // 0 or less: none
  float Pitch = 1;
  float PanStereo = 0;
  float SpatialBlend = 0;
  float MaxDistance = 100;
  float DopplerLevel = 1;

  // Kestrin.MiniRuntime.MiniPlaySoundParams (New, Create, Clear, the fields) and the
  // enumeration Kestrin.MiniRuntime.MiniPlaySoundErrorCode.
  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::mini
