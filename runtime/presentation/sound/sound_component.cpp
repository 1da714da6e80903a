/*
 * Turns a play request into a sound on a free or replaceable source of a named group. Start builds
 * the groups; after that a request passes the group, interval and source checks, gets an id and
 * waits in the pending set while its clip loads. The load callback plays the clip only if the id
 * is still pending, so stopping a sound and destroying the component both cancel a load by
 * removing its id. When no source takes the loaded clip, it goes back to the asset component.
 * Request records are recycled through a small pool.
 */
#include "runtime/presentation/sound/sound_component.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/lua/lua.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/persist/persist_component.h"
#include "runtime/core/time/id_generater.h"
#include "runtime/presentation/extensions/kestrin_engine_extensions.h"
#include "runtime/resources/assets/asset_component.h"

namespace kestrin::runtime {

namespace {
constexpr auto kSoundFields = [](auto& fields) {
  fields.Field("soundGroupConfigs", &SoundComponent::soundGroupConfigs);
};

double Now() { return engine::Engine::Current().time().unscaledTime(); }

// Tries the conversion that fits V and gives the fallback when it yields nothing. The bool branch
// must precede the integral one, because bool is itself an integral type and would otherwise be
// read as an integer.
template <class V>
V Read(const engine::lua::Table& table, const char* key, V fallback) {
  engine::lua::Value value = table.Get<engine::lua::Value>(std::string(key));
  if constexpr (std::is_same_v<V, std::string>) {
    return value.AsString().value_or(fallback);
  } else if constexpr (std::is_same_v<V, bool>) {
    return value.AsBool().value_or(fallback);
  } else if constexpr (std::is_integral_v<V>) {
    return value.AsInteger() ? static_cast<V>(*value.AsInteger()) : fallback;
  } else {
    return value.AsNumber() ? static_cast<V>(*value.AsNumber()) : fallback;
  }
}
}  // namespace

void SoundData::Init(const engine::lua::Table& table) {
  name = Read<std::string>(table, "Name", "");
  abPath = Read<std::string>(table, "ABPath", "");
  assetName = Read<std::string>(table, "AssetName", "");
  groupName = Read<std::string>(table, "GroupName", "");
  priority = Read<int>(table, "Priority", 0);
  loop = Read<bool>(table, "Loop", false);
  volume = Read<float>(table, "Volume", 0.f);
  interval = Read<int>(table, "Interval", 0);
}

const engine::TypeInfo& SoundComponent::StaticType() {
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<SoundComponent>("Kestrin.Runtime.SoundComponent", kSoundFields);
  return type;
}

void SoundComponent::OnCreate() {
  audioListener_ = KestrinEngineExtensions::GetOrAddComponent<engine::AudioListener>(gameObject());
}

// Groups come first because the refresh reaches only groups already in the map. It replaces the
// mute value taken from each configuration; a group whose type is neither Music nor Sound is
// touched by neither call.
void SoundComponent::Start() {
  for (const SoundGroupConfig& config : soundGroupConfigs) AddSoundGroup(config);
  RefreshMuteState(SoundType::Music);
  RefreshMuteState(SoundType::Sound);
}

void SoundComponent::OnDestroy() {
  for (auto& [name, group] : groups_)
    if (group) group->StopAll();
  groups_.clear();
  pendingSids_.clear();
}

// The checks run before the object is created, so a rejected configuration leaves nothing behind.
// For a repeated name the first group stays.
void SoundComponent::AddSoundGroup(const SoundGroupConfig& config) {
  if (config.groupName.empty()) {
    engine::EngineLog::Error("groupName参数为空!");
    return;
  }
  if (config.sourceCount <= 0) {
    engine::EngineLog::Error("sourceCount值必须>0!");
    return;
  }
  if (groups_.contains(config.groupName)) {
    engine::EngineLog::Error("声音组" + config.groupName + "已存在, 重复添加!");
    return;
  }
  engine::GameObject* object = gameObject()->world().CreateObject("Master-" + config.groupName, gameObject());
  auto* group = object->AddComponent<SoundGroup>();
  group->InitByConfig(config);
  groups_[config.groupName] = group;
}

SoundGroup* SoundComponent::FindGroup(const std::string& name) const {
  auto it = groups_.find(name);
  return it == groups_.end() ? nullptr : it->second.Get();
}

bool SoundComponent::GetMuteSetting(SoundType type) const {
  auto* persist = KestrinComponentsGroup::Find<PersistComponent>();
  if (!persist) return false;
  return persist->GetBool(PersistWayType::PlayerPrefs, "CommonInfos",
                          type == SoundType::Sound ? "IsSoundOff" : "IsMusicOff");
}

void SoundComponent::RefreshMuteState(SoundType type) {
  bool mute = GetMuteSetting(type);
  for (auto& [name, group] : groups_)
    if (group && group->GroupType() == type) group->SetMute(mute);
}

// Elapsed time is compared in seconds: with an interval of 200 and a last play at 10.0, a request
// at 10.1 is refused and one at 10.2 passes. A name with no remembered time passes too, as does a
// request without a name.
bool SoundComponent::IntervalElapsed(const SoundData& data) const {
  if (data.interval <= 0 || data.name.empty()) return true;
  auto it = lastPlayTimes_.find(data.name);
  // The clock is a sum of frame deltas: a nanosecond of slack keeps an exact interval from
  // failing on rounding.
  return it == lastPlayTimes_.end() || Now() - it->second >= data.interval / 1000.0 - 1e-9;
}

void SoundComponent::RememberPlayTime(const SoundData& data) {
  if (!data.name.empty()) lastPlayTimes_[data.name] = Now();
}

// The pooled record serves only this call. The other overload copies the request for the load, so
// the record can go back at once.
int64_t SoundComponent::PlaySound(const engine::lua::Table& luaTable, bool fadeIn) {
  std::unique_ptr<SoundData> data = TakeSoundData();
  data->Init(luaTable);
  int64_t id = PlaySound(*data, fadeIn);
  ReturnSoundData(std::move(data));
  return id;
}

int64_t SoundComponent::PlaySound(const SoundData& request, bool fadeIn) {
  SoundGroup* group = FindGroup(request.groupName);
  if (!group) {
    engine::EngineLog::Error("SoundGroup '" + request.groupName + "' is not exist!");
    return -1;
  }
  if (request.interval > 0) {
    if (!IntervalElapsed(request)) {
      engine::EngineLog::Warning("播放音效过于频繁, 设置的间隔时间未到!");
      return -1;
    }
    // Only a request that passed the interval check moves the time, so refused ones don't extend
    // the wait.
    RememberPlayTime(request);
  }
  // This only asks whether a source could be had now and reserves nothing; the group chooses again
  // once the clip is there.
  if (!group->GetEnabledSource(request)) {
    engine::EngineLog::Warning("没有空闲音频源! " + request.groupName);
    return -1;
  }
  int64_t id = IdGenerater::GenerateId();
  std::unique_ptr<SoundData> data = TakeSoundData();
  *data = request;
  LoadClipAndPlay(id, *group, std::move(data), fadeIn);
  return id;
}

void SoundComponent::LoadClipAndPlay(int64_t id, SoundGroup& group, std::unique_ptr<SoundData> data, bool fadeIn) {
  auto* asset = KestrinComponentsGroup::Find<AssetComponent>();
  if (!asset) {
    ReturnSoundData(std::move(data));
    return;
  }
  // The id must be pending before the load starts, or a callback that runs during the call would
  // take the sound for cancelled.
  pendingSids_.insert(id);
  std::string abPath = data->abPath, assetName = data->assetName;
  // The request rides in the callback; a shared holder since callbacks are copyable.
  auto holder = std::make_shared<std::unique_ptr<SoundData>>(std::move(data));
  engine::Ref<SoundGroup> groupRef(&group);
  engine::Ref<SoundComponent> self(this);
  asset->LoadAssetAsync(
      "Sound", abPath, assetName,
      [self, id, groupRef, holder, fadeIn](const std::string&, const std::string&, engine::Object* loaded) {
        if (SoundComponent* sound = self.Get())
          sound->OnClipLoaded(id, groupRef, std::move(*holder), fadeIn, loaded);
        else if (auto* assets = KestrinComponentsGroup::Find<AssetComponent>(); assets && loaded)
          assets->UnloadAsset(loaded);
      });
}

void SoundComponent::OnClipLoaded(int64_t id, const engine::Ref<SoundGroup>& group, std::unique_ptr<SoundData> data,
                                  bool fadeIn, engine::Object* loaded) {
  auto* assets = KestrinComponentsGroup::Find<AssetComponent>();
  auto release = [&] {
    if (assets && loaded) assets->UnloadAsset(loaded);
  };
  if (!data) return;
  if (!pendingSids_.contains(id)) {
    release();
    ReturnSoundData(std::move(data));
    return;
  }
  pendingSids_.erase(id);
  auto* clip = dynamic_cast<engine::AudioClip*>(loaded);
  data->clip = clip;
  data->soundSid = id;
  SoundGroup* target = group.Get();
  // Once a source has taken the clip, that source unloads it. Otherwise it is released here: wrong
  // asset type, group gone, or every source busy with sounds the request may not replace.
  if (!clip || !target || !target->PlaySound(*data, fadeIn)) release();
  ReturnSoundData(std::move(data));
}

// While a clip loads, no source carries the id yet, so erasing it is the whole cancellation; the
// load itself goes on, and OnClipLoaded drops the clip when it arrives.
void SoundComponent::StopSound(int64_t soundSid, bool fadeOut) {
  pendingSids_.erase(soundSid);
  for (auto& [name, group] : groups_)
    if (group && group->StopSound(soundSid, fadeOut)) return;
}

std::unique_ptr<SoundData> SoundComponent::TakeSoundData() {
  if (dataPool_.empty()) return std::make_unique<SoundData>();
  std::unique_ptr<SoundData> data = std::move(dataPool_.back());
  dataPool_.pop_back();
  return data;
}

// Records beyond kDataPoolLimit are simply freed. Clearing drops the clip reference, while the
// other fields keep their old values for the next user to overwrite.
void SoundComponent::ReturnSoundData(std::unique_ptr<SoundData> data) {
  if (!data || dataPool_.size() >= kDataPoolLimit) return;
  data->Clear();
  dataPool_.push_back(std::move(data));
}

void SoundComponent::BindLua(engine::lua::State& lua) {
  SoundSource::BindLua(lua);
  SoundGroup::BindLua(lua);
  engine::lua::Class<SoundComponent>(lua, "Kestrin.Runtime.SoundComponent")
      .Base<KestrinComponent>()
      .Method("PlaySound",
              [](SoundComponent& self, engine::lua::Table table, bool fadeIn) { return self.PlaySound(table, fadeIn); })
      .Params({"luaTable", "fadeIn"})
      .Method("StopSound", &SoundComponent::StopSound)
      .Params({"soundSid", "fadeOut"})
      .Method("RefreshMuteState",
              [](SoundComponent& self, int type) { self.RefreshMuteState(static_cast<SoundType>(type)); })
      .Params({"soundType"})
      .Method("GetMuteSetting",
              [](SoundComponent& self, int type) { return self.GetMuteSetting(static_cast<SoundType>(type)); })
      .Params({"type"});
}

}  // namespace kestrin::runtime
