#pragma once
// The records of sound: group configurations set in the boot scene, and play requests.

#include <cstdint>
#include <string>

#include "engine/assets/bundle_assets.h"
#include "engine/core/type_builder.h"
#include "engine/lua/value.h"

namespace kestrin::runtime {

// Which stored mute setting applies to a group.
enum class SoundType { Music = 1, Sound = 2 };

struct SoundGroupConfig {
  std::string groupName;
  SoundType type = static_cast<SoundType>(0);
  bool mute = false;
  float volume = 1;
  int sourceCount = 0;

  static void DescribeRecord(auto& fields) {
    fields.Field("groupName", &SoundGroupConfig::groupName)
        .Field("type", &SoundGroupConfig::type)
        .Field("mute", &SoundGroupConfig::mute)
        .Field("volume", &SoundGroupConfig::volume)
        .Field("sourceCount", &SoundGroupConfig::sourceCount);
  }
};

struct SoundData {
  int64_t soundSid = 0;
  std::string name;
  std::string abPath;
  std::string assetName;
  std::string groupName;
  // 0 or less never replaces a playing sound.
  int priority = 0;
  bool loop = false;
  float volume = 0;
  // Milliseconds between two plays of the same name; 0 or less: none.
  int interval = 0;
  // Set only while the request is being played.
  engine::Ref<engine::AudioClip> clip;

  // Reads "Name", "ABPath", "AssetName", "GroupName", "Priority", "Loop", "Volume" and
  // "Interval"; a missing key gives the type's default.
  void Init(const engine::lua::Table& table);
  void Clear() { clip = nullptr; }
};

}  // namespace kestrin::runtime
