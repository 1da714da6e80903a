#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/type_builder.h"

namespace kestrin::engine {

const TypeInfo& AudioMixerGroup::StaticType() {
  static const TypeInfo type = TypeInfo::Make<AudioMixerGroup>("Engine.AudioMixerGroup");
  return type;
}

const TypeInfo& AudioMixer::StaticType() {
  static const TypeInfo type = TypeInfo::Make<AudioMixer>("Engine.AudioMixer");
  return type;
}

AudioMixerGroup::AudioMixerGroup(Key, AudioMixer& mixer, std::string name, std::string path)
    : mixer_(&mixer), name_(std::move(name)), path_(std::move(path)) {}

AudioMixer::AudioMixer(std::string name, std::string rootGroupName) {
  SetName(std::move(name));
  std::string path = rootGroupName;
  groups_.push_back(std::make_unique<AudioMixerGroup>(AudioMixerGroup::Key(), *this, std::move(rootGroupName), path));
}

AudioMixerGroup& AudioMixer::AddGroup(std::string name, AudioMixerGroup& parent) {
  if (parent.audioMixer() != this) throw std::invalid_argument("the parent group belongs to another mixer");
  if (name.empty() || name.find('/') != std::string::npos)
    throw std::invalid_argument("a mixer group's name is a non-empty name without '/'");
  // After the parent's last descendant, so that the list stays in tree order.
  auto at = std::find_if(groups_.begin(), groups_.end(), [&](const auto& g) { return g.get() == &parent; });
  const std::string prefix = parent.path() + "/";
  ++at;
  while (at != groups_.end() && (*at)->path().starts_with(prefix)) ++at;
  std::string path = prefix + name;
  auto group = std::make_unique<AudioMixerGroup>(AudioMixerGroup::Key(), *this, std::move(name), std::move(path));
  return **groups_.insert(at, std::move(group));
}

std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
  std::vector<AudioMixerGroup*> found;
  for (const auto& group : groups_) {
    std::string_view path = group->path();
    bool below = path.size() > subPath.size() && path.starts_with(subPath) && path[subPath.size()] == '/';
    if (path == subPath || below) found.push_back(group.get());
  }
  return found;
}

}  // namespace kestrin::engine
