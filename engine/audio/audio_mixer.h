#pragma once
// A mixer: a tree of named groups under one root group, through which sources play. A
// group is found by its path, the names from the root down joined by "/" ("Master/Music").
// Headless, a group routes nothing; it is the record of where a source's sound would go.
//
// As a data asset its field "groups" lists the paths, the root's name first and every
// other group after its parent:
//   { "type": "Engine.AudioMixer", "fields": { "groups": ["Master", "Master/Music", "Master/Music/0"] } }

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/data_asset.h"
#include "engine/core/object.h"
#include "engine/lua/fwd.h"

namespace kestrin::engine {

class AudioMixer;

class AudioMixerGroup final : public Object {
  KESTRIN_OBJECT(AudioMixerGroup, Object)

 public:
  const std::string& name() const { return name_; }
  // The names from the root group down to this one, joined by "/".
  const std::string& path() const { return path_; }
  // The mixer that holds the group; null once the mixer is gone.
  AudioMixer* audioMixer() const { return mixer_.Get(); }

  // Only a mixer makes its groups.
  class Key {
    friend class AudioMixer;
    Key() = default;
  };
  AudioMixerGroup(Key, AudioMixer& mixer, std::string name, std::string path);

 private:
  Ref<AudioMixer> mixer_;
  std::string name_;
  std::string path_;
};

class AudioMixer final : public DataAsset {
  KESTRIN_OBJECT(AudioMixer, DataAsset)

 public:
  // A mixer with only its root group, named `rootGroupName`.
  explicit AudioMixer(std::string name = "", std::string rootGroupName = "Master");

  AudioMixerGroup& root() { return *groups_.front(); }
  // Adds the group `name` under `parent`, after its other children.
  // REQUIRES: `parent` belongs to this mixer; `name` is not empty and holds no "/".
  AudioMixerGroup& AddGroup(std::string name, AudioMixerGroup& parent);
  // The groups whose path is `subPath` or lies below it, parents before their children
  // and children in the order they were added; names match whole ("Master/1" does not
  // find "Master/10"). Empty when none matches.
  std::vector<AudioMixerGroup*> FindMatchingGroups(std::string_view subPath) const;

  // Builds the tree from "groups"; fails on an empty list entry, a root path with "/", a
  // group listed twice or one listed before its parent.
  void OnAfterRead(ReadContext& context) override;

  static void BindLua(lua::State& lua);

  // Serialised: every group's path, in the order the groups were made.
  std::vector<std::string> groups;

 private:
  AudioMixerGroup* FindGroup(std::string_view path) const;
  // Leaves only a root group of that name.
  void ResetToRoot(std::string rootGroupName);

  // In tree order: each group after its parent and the parent's earlier descendants.
  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
};

}  // namespace kestrin::engine
