/*
 * Builds and searches the tree of groups a mixer owns. The tree is kept twice: a serialised list
 * of path strings in creation order, and the owning list of group objects in tree order. Adding a
 * group extends both, and a reset replaces both with a lone root. Loading a data asset takes the
 * path list and replays it through those same two steps, so a loaded mixer has the same form as
 * one built by hand.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/type_builder.h"
#include "engine/lua/binding.h"

namespace kestrin::engine {

const TypeInfo& AudioMixerGroup::StaticType() {
  static const TypeInfo type = TypeInfo::Make<AudioMixerGroup>("Engine.AudioMixerGroup");
  return type;
}

const TypeInfo& AudioMixer::StaticType() {
  static const TypeInfo type = TypeInfo::Make<AudioMixer>(
      "Engine.AudioMixer", [](TypeBuilder<AudioMixer>& t) { t.Field("groups", &AudioMixer::groups); });
  return type;
}

AudioMixerGroup::AudioMixerGroup(Key, AudioMixer& mixer, std::string name, std::string path)
    : mixer_(&mixer), name_(std::move(name)), path_(std::move(path)) {}

AudioMixer::AudioMixer(std::string name, std::string rootGroupName) {
  SetName(std::move(name));
  ResetToRoot(std::move(rootGroupName));
}

void AudioMixer::ResetToRoot(std::string rootGroupName) {
  groups = {rootGroupName};
  groups_.clear();
  // The root's path equals its name, copied here because the name itself is moved away in the call
  // below.
  std::string path = rootGroupName;
  groups_.push_back(
      std::make_unique<AudioMixerGroup>(AudioMixerGroup::Key(), *this, std::move(rootGroupName), std::move(path)));
}

AudioMixerGroup& AudioMixer::AddGroup(std::string name, AudioMixerGroup& parent) {
  if (parent.audioMixer() != this) throw std::invalid_argument("the parent group belongs to another mixer");
  if (name.empty() || name.find('/') != std::string::npos)
    throw std::invalid_argument("a mixer group's name is a non-empty name without '/'");
  // After the parent's last descendant, so that the list stays in tree order.
  auto at = std::find_if(groups_.begin(), groups_.end(), [&](const auto& g) { return g.get() == &parent; });
  const std::string prefix = parent.path() + "/";
  // Descendants sit directly behind their parent, so the scan can stop at the first path without
  // the prefix. With Master, Master/A, Master/A/x, Master/B, a new y under Master/A lands before
  // Master/B, while its path goes to the end of the string list.
  ++at;
  while (at != groups_.end() && (*at)->path().starts_with(prefix)) ++at;
  std::string path = prefix + name;
  groups.push_back(path);
  auto group = std::make_unique<AudioMixerGroup>(AudioMixerGroup::Key(), *this, std::move(name), std::move(path));
  // Inserting moves only the owning pointers, so references to other groups stay valid until the
  // mixer is reset or destroyed.
  return **groups_.insert(at, std::move(group));
}

std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
  std::vector<AudioMixerGroup*> found;
  for (const auto& group : groups_) {
    std::string_view path = group->path();
    // The size test keeps the index in range. For the subPath "Master/1", the path "Master/10" has
    // '0' at index 8, not '/', and is passed over.
    bool below = path.size() > subPath.size() && path.starts_with(subPath) && path[subPath.size()] == '/';
    if (path == subPath || below) found.push_back(group.get());
  }
  return found;
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view path) const {
  for (const auto& group : groups_)
    if (group->path() == path) return group.get();
  return nullptr;
}

void AudioMixer::OnAfterRead(ReadContext& context) {
  ReadContext::Scope fields(context, "fields");
  ReadContext::Scope field(context, "groups");
  // Moved out first, since ResetToRoot and AddGroup rewrite the member while the loop runs.
  std::vector<std::string> paths = std::move(groups);
  if (paths.empty()) paths.push_back("Master");
  for (size_t i = 0; i < paths.size(); ++i) {
    ReadContext::Scope entry(context, "[" + std::to_string(i) + "]");
    const std::string& path = paths[i];
    size_t slash = path.rfind('/');
    if (i == 0) {
      if (path.empty() || slash != std::string::npos)
        context.Fail("the first entry names the root group: a non-empty name without '/'");
      ResetToRoot(path);
      continue;
    }
    if (FindGroup(path)) context.Fail("the group '" + path + "' is listed twice");
    AudioMixerGroup* parent = slash == std::string::npos ? nullptr : FindGroup(path.substr(0, slash));
    if (!parent)
      context.Fail("'" + path + "' needs its parent group listed before it, under the root '" + paths[0] + "'");
    // A path such as "Master/" finds its parent but leaves an empty name.
    if (slash + 1 == path.size()) context.Fail("'" + path + "' ends without a group name");
    AddGroup(path.substr(slash + 1), *parent);
  }
}

void AudioMixer::BindLua(lua::State& lua) {
  lua::Class<AudioMixerGroup>(lua, "Engine.AudioMixerGroup")
      .Base<Object>()
      .Property("name", &AudioMixerGroup::name)
      .Property("path", &AudioMixerGroup::path)
      .Property("audioMixer", &AudioMixerGroup::audioMixer);
  lua::Class<AudioMixer>(lua, "Engine.AudioMixer")
      .Base<DataAsset>()
      .Method("FindMatchingGroups",
              [](AudioMixer& self, std::string subPath) { return self.FindMatchingGroups(subPath); })
      .Params({"subPath"});
}

}  // namespace kestrin::engine
