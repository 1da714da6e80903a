/*
 * Builds the object tree and mixer routing for sound groups, and gives scripts one place to play
 * and control sounds. Start creates the manager that the other calls depend on, then adds the
 * groups set up in the scene. A play from Lua is read from a table into a parameter object and
 * passed to the manager, which returns the serial id used later to stop, pause or resume. Before
 * Start, playing and adding report failure by their return value, while the other bound methods
 * raise an exception.
 */
#include "mini_runtime/media/sound/mini_sound_component.h"

#include <stdexcept>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/lua/lua.h"
#include "engine/lua/math_stack.h"
#include "mini_runtime/core/mini_kestrin_exception.h"
#include "mini_runtime/media/sound/mini_sound_group.h"
#include "mini_runtime/media/sound/mini_sound_helpers.h"

namespace kestrin::mini {
namespace {

// A value the scripts' table must give; anything else is an argument error.
template <class T>
T Required(const engine::lua::Table& table, const char* key) {
  // The branch is picked at compile time from T. bool must be tested first, because
  // std::is_integral is true for bool as well and would send it to the integer branch.
  engine::lua::Value value = table.Get(std::string(key));
  if constexpr (std::is_same_v<T, bool>) {
    // IsBoolean is asked as well, so only a real boolean passes, whatever else AsBool may be
    // willing to convert.
    if (auto b = value.AsBool(); b && value.IsBoolean()) return *b;
  } else if constexpr (std::is_integral_v<T>) {
    if (auto i = value.AsInteger()) return static_cast<T>(*i);
  } else {
    if (auto n = value.AsNumber()) return static_cast<T>(*n);
  }
  // Reached when no branch returned. A Volume of the wrong type gives "PlaySound: 'Volume' must be
  // given as a number, not " followed by the type name of the value found.
  throw std::invalid_argument(std::string("PlaySound: '") + key + "' must be given as a " +
                              (std::is_same_v<T, bool> ? "boolean" : "number") + ", not " + value.TypeName());
}

// The mixer's first group found for `path`; null when none is.
engine::AudioMixerGroup* FirstMatchingGroup(const engine::AudioMixer& mixer, const std::string& path) {
  std::vector<engine::AudioMixerGroup*> groups = mixer.FindMatchingGroups(path);
  return groups.empty() ? nullptr : groups.front();
}

}  // namespace

void MiniSoundGroupShell::DescribeRecord(engine::MemberList<MiniSoundGroupShell>& list) {
  using S = MiniSoundGroupShell;
  // These are the fields of one element of m_SoundGroupShells, which the component registers as a
  // whole in its StaticType.
  list.Field("m_Name", &S::m_Name)
      .Field("m_AvoidBeingReplacedBySamePriority", &S::m_AvoidBeingReplacedBySamePriority)
      .Field("m_Mute", &S::m_Mute)
      .Field("m_Volume", &S::m_Volume)
      .Field("m_AgentCount", &S::m_AgentCount);
}

const engine::TypeInfo& MiniSoundComponent::StaticType() {
  using C = MiniSoundComponent;
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<C>("Kestrin.MiniRuntime.MiniSoundComponent", [](engine::TypeBuilder<C>& t) {
        t.Field("m_SoundGroupShells", &C::m_SoundGroupShells).Field("m_AudioMixer", &C::m_AudioMixer);
      });
  return type;
}

void MiniSoundComponent::Start() {
  // The manager must exist before the loop, since AddSoundGroup returns false without one. The
  // results are not looked at: of two shells with the same name the first makes the group and the
  // second is skipped.
  manager_ = std::make_shared<MiniSoundManager>();
  for (const MiniSoundGroupShell& shell : m_SoundGroupShells)
    AddSoundGroup(shell.m_Name, shell.m_AvoidBeingReplacedBySamePriority, shell.m_Mute, shell.m_Volume,
                  shell.m_AgentCount);
}

bool MiniSoundComponent::AddSoundGroup(const std::string& soundGroupName,
                                       bool soundGroupAvoidBeingReplacedBySamePriority, bool soundGroupMute,
                                       float soundGroupVolume, int soundAgentCount) {
  if (!manager_) return false;
  // Asked before any object is created, so a name already taken leaves nothing behind in the
  // scene.
  if (manager_->HasSoundGroup(soundGroupName)) return false;
  engine::World& world = gameObject()->world();
  engine::GameObject* groupObject = world.CreateObject("SoundGroup - " + soundGroupName);
  auto* groupHelper = groupObject->AddComponent<MiniSoundGroupHelper>();
  groupObject->SetParent(gameObject(), true);
  if (const engine::AudioMixer* mixer = m_AudioMixer.Get()) {
    engine::AudioMixerGroup* own = FirstMatchingGroup(*mixer, "Master/" + soundGroupName);
    // The group's own mixer group is preferred, then "Master". If the mixer has neither, null is
    // set.
    groupHelper->SetAudioMixerGroup(own ? own : FirstMatchingGroup(*mixer, "Master"));
  }
  // The manager has to know the group before the loop below, because agents are added to it by
  // group name.
  if (!manager_->AddSoundGroup(soundGroupName, soundGroupAvoidBeingReplacedBySamePriority, soundGroupMute,
                               soundGroupVolume, groupHelper))
    return false;
  for (int i = 0; i < soundAgentCount; ++i) {
    engine::GameObject* agentObject = world.CreateObject("SoundAgent - " + soundGroupName + " - " + std::to_string(i));
    auto* agentHelper = agentObject->AddComponent<MiniSoundAgentHelper>();
    agentObject->SetParent(groupObject, true);
    if (const engine::AudioMixer* mixer = m_AudioMixer.Get()) {
      // For agent 0 of a group named Music this looks up "Master/Music/0". Without a match the
      // agent takes whatever its group was given above, so the group must be routed first.
      engine::AudioMixerGroup* own = FirstMatchingGroup(*mixer, "Master/" + soundGroupName + "/" + std::to_string(i));
      agentHelper->SetAudioMixerGroup(own ? own : groupHelper->AudioMixerGroup());
    }
    manager_->AddSoundAgent(soundGroupName, agentHelper);
  }
  return true;
}

int32_t MiniSoundComponent::PlaySound(const std::string& abPath, const std::string& assetName,
                                      const std::string& soundGroupName,
                                      std::shared_ptr<MiniPlaySoundParams> playSoundParams,
                                      engine::Vec3 worldPosition) {
  if (!manager_) return 0;
  return manager_->PlaySound(abPath, assetName, soundGroupName, std::move(playSoundParams), worldPosition);
}

int32_t MiniSoundComponent::PlaySound(const engine::lua::Table& luaTable) {
  if (!luaTable.IsValid()) return 0;
  // The three names are read leniently: one that is missing or not a string becomes an empty
  // string and goes on to the manager, unlike the required values below.
  std::string abPath = luaTable.Get(std::string("ABPath")).AsString().value_or("");
  std::string assetName = luaTable.Get(std::string("AssetName")).AsString().value_or("");
  std::string groupName = luaTable.Get(std::string("GroupName")).AsString().value_or("");
  // Parameters the table does not supply keep their defaults: start time 0, no fade-in, pitch 1,
  // centre pan, Doppler level 1 and not muted.
  auto params = MiniPlaySoundParams::Create();
  params->Priority = Required<int32_t>(luaTable, "Priority");
  params->Loop = Required<bool>(luaTable, "Loop");
  params->VolumeInSoundGroup = Required<float>(luaTable, "Volume");
  params->SpatialBlend = Required<float>(luaTable, "SpatialBlend");
  params->MaxDistance = Required<float>(luaTable, "MaxDistance");
  // Nil is tested separately so that a missing position gives a message naming the key. All
  // reading is done before the play call at the end, so an error in the table means that nothing
  // was requested.
  engine::lua::Value position = luaTable.Get(std::string("WorldPosition"));
  if (position.IsNil()) throw std::invalid_argument("PlaySound: 'WorldPosition' must be given as a Vector3, not nil");
  engine::Vec3 worldPosition = luaTable.Get<engine::Vec3>(std::string("WorldPosition"));
  return PlaySound(abPath, assetName, groupName, params, worldPosition);
}

void MiniSoundComponent::BindLua(engine::lua::State& lua) {
  using C = MiniSoundComponent;
  using Params = std::shared_ptr<MiniPlaySoundParams>;
  // Shared by the bound methods that need a manager. It turns a call made before Start into an
  // exception instead of a null dereference. The bound methods capture it by value, so it outlives
  // this function.
  auto manager = [](C& self) -> MiniSoundManager& {
    if (!self.SoundManager()) throw MiniKestrinException("Sound manager 无效。");
    return *self.SoundManager();
  };
  // PlaySound and AddSoundGroup are each bound in two forms. The short AddSoundGroup fills in no
  // protection from same-priority replacement, not muted and volume 1. A fade left out by the
  // script becomes 0 seconds, and SoundGroupCount gives 0 rather than raising before Start.
  engine::lua::Class<C>(lua, "Kestrin.MiniRuntime.MiniSoundComponent")
      .Base<MiniKestrinComponent>()
      .Method("PlaySound", [](C& self, engine::lua::Table table) { return self.PlaySound(table); })
      .Params({"table"})
      .Method(
          "PlaySound",
          [](C& self, std::string abPath, std::string assetName, std::string group, Params params,
             engine::Vec3 worldPosition) { return self.PlaySound(abPath, assetName, group, params, worldPosition); })
      .Params({"abPath", "assetName", "group", "params", "worldPosition"})
      .Method("StopSound",
              [manager](C& self, int32_t id, std::optional<float> fade) {
                return manager(self).StopSound(id, fade.value_or(0));
              })
      .Params({"id", "fade:s"})
      .Method("PauseSound", [manager](C& self, int32_t id,
                                      std::optional<float> fade) { manager(self).PauseSound(id, fade.value_or(0)); })
      .Params({"id", "fade:s"})
      .Method("ResumeSound",
              [manager](C& self, int32_t id, std::optional<float> fade) {
                return manager(self).ResumeSound(id, fade.value_or(0));
              })
      .Params({"id", "fade:s"})
      .Method("StopAllLoadedSounds",
              [manager](C& self, std::optional<float> fade) { manager(self).StopAllLoadedSounds(fade.value_or(0)); })
      .Params({"fade:s"})
      .Method("StopAllLoadingSounds", [manager](C& self) { manager(self).StopAllLoadingSounds(); })
      .Method("IsLoadingSound", [manager](C& self, int32_t id) { return manager(self).IsLoadingSound(id); })
      .Params({"id"})
      .Method("GetAllLoadingSoundSerialIDs", [manager](C& self) { return manager(self).GetAllLoadingSoundSerialIDs(); })
      .Method("HasSoundGroup", [manager](C& self, std::string name) { return manager(self).HasSoundGroup(name); })
      .Params({"name"})
      .Method("GetSoundGroup", [manager](C& self, std::string name) { return manager(self).GetSoundGroup(name); })
      .Params({"name"})
      .Method("GetAllSoundGroups", [manager](C& self) { return manager(self).GetAllSoundGroups(); })
      .Method("AddSoundGroup",
              [](C& self, std::string name, int count) { return self.AddSoundGroup(name, false, false, 1, count); })
      .Params({"name", "count"})
      .Method("AddSoundGroup", [](C& self, std::string name, bool avoid, bool mute, float volume,
                                  int count) { return self.AddSoundGroup(name, avoid, mute, volume, count); })
      .Params({"name", "avoid", "mute", "volume", "count"})
      .Property("SoundGroupCount",
                [](C& self) { return self.SoundManager() ? self.SoundManager()->SoundGroupCount() : 0; })
      .Property("AudioMixer", &C::AudioMixer);
}

}  // namespace kestrin::mini
