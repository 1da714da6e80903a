/*
 * Tracks each play request from its id to the group that plays it. A request that starts a load
 * waits in the loading list; stopping it there moves the id to a second list, since the load
 * itself runs on, and the completion then gives the asset back instead of playing it. Once loaded,
 * a sound is known only to the groups, so stop, pause and resume ask them in the order they were
 * added.
 */
#include "mini_runtime/media/sound/mini_sound_manager.h"

#include <algorithm>

#include "mini_runtime/assets/mini_asset_component.h"
#include "mini_runtime/core/mini_kestrin_components_group.h"
#include "mini_runtime/core/mini_kestrin_exception.h"
#include "mini_runtime/media/sound/mini_sound_group.h"

namespace kestrin::mini {
namespace {

void CheckName(const std::string& name) {
  if (name.empty()) throw MiniKestrinException("Sound group name 无效。");
}

// Tests and removes in one step: the result tells the caller whether the id was in the list, which
// decides the path a stop or a completion takes.
bool Erase(std::vector<int32_t>& ids, int32_t id) {
  auto it = std::find(ids.begin(), ids.end(), id);
  if (it == ids.end()) return false;
  ids.erase(it);
  return true;
}

}  // namespace

MiniSoundManager::MiniSoundManager()
    : MiniSoundManager(MiniKestrinComponentsGroup::GetComponent<MiniAssetComponent>()) {}
MiniSoundManager::MiniSoundManager(MiniAssetComponent* assetComponent) : assets_(assetComponent) {}
MiniSoundManager::~MiniSoundManager() = default;

std::shared_ptr<MiniSoundGroup> MiniSoundManager::Find(const std::string& soundGroupName) const {
  for (const auto& group : groups_)
    if (group->Name() == soundGroupName) return group;
  return nullptr;
}

bool MiniSoundManager::AddSoundGroup(const std::string& soundGroupName, bool soundGroupAvoidBeingReplacedBySamePriority,
                                     bool soundGroupMute, float soundGroupVolume,
                                     MiniSoundGroupHelper* soundGroupHelper) {
  CheckName(soundGroupName);
  if (!soundGroupHelper) throw MiniKestrinException("Sound group helper 无效。");
  if (Find(soundGroupName)) return false;
  auto group = std::make_shared<MiniSoundGroup>(soundGroupName, soundGroupHelper);
  group->AvoidBeingReplacedBySamePriority = soundGroupAvoidBeingReplacedBySamePriority;
  group->SetMute(soundGroupMute);
  group->SetVolume(soundGroupVolume);
  groups_.push_back(std::move(group));
  return true;
}

void MiniSoundManager::AddSoundAgent(const std::string& soundGroupName, MiniSoundAgentHelper* soundAgentHelper) {
  std::shared_ptr<MiniSoundGroup> group = Find(soundGroupName);
  if (!group) throw MiniKestrinException("Sound group '" + soundGroupName + "' 不存在。");
  group->AddSoundAgent(this, soundAgentHelper);
}

int32_t MiniSoundManager::PlaySound(const std::string& abPath, const std::string& assetName,
                                    const std::string& soundGroupName,
                                    std::shared_ptr<MiniPlaySoundParams> playSoundParams, engine::Vec3 worldPosition) {
  if (!playSoundParams) playSoundParams = MiniPlaySoundParams::Create();
  // Wraps as the 32-bit counter always has, without signed overflow.
  serialCounter_ = static_cast<int32_t>(static_cast<uint32_t>(serialCounter_) + 1u);
  const int32_t serialID = serialCounter_;
  CheckName(soundGroupName);
  MiniAssetComponent* assets = assets_.Get();
  if (!assets || !assets->IsAssetExist("Sound", abPath, assetName)) return serialID;
  // Listed before the load starts, so that a completion arriving within the call finds the id to
  // remove; listed afterwards, it would stay loading for good.
  loading_.push_back(serialID);
  // The parameters are shared, not copied: a caller that changes them before the load completes
  // changes how the sound plays.
  Request request{serialID, soundGroupName, assetName, std::move(playSoundParams), worldPosition};
  std::weak_ptr<MiniSoundManager> self = weak_from_this();
  MiniSoundManager* raw = this;
  // Tells a manager that no shared_ptr ever held from one that has since been destroyed, as the
  // weak pointer is expired in both cases. An unshared manager is reached through the raw pointer
  // and must outlive its loads.
  bool owned = !self.expired();
  assets->LoadAssetAsync("Sound", abPath, assetName, [self, raw, owned, request](const auto&, engine::Object* asset) {
    std::shared_ptr<MiniSoundManager> alive = self.lock();
    if (owned && !alive) return;  // the module has gone
    raw->OnSoundAssetLoaded(request, asset);
  });
  return serialID;
}

void MiniSoundManager::OnSoundAssetLoaded(const Request& request, engine::Object* soundAsset) {
  if (!soundAsset) {
    // The id is in one list or the other, depending on whether the request was stopped, so both
    // are cleared.
    Erase(loading_, request.serialID);
    Erase(stoppedWhileLoading_, request.serialID);
    return;
  }
  if (Erase(stoppedWhileLoading_, request.serialID)) {
    ReleaseSoundAsset(soundAsset);
    return;
  }
  Erase(loading_, request.serialID);
  // The group is looked up by name only now, so one added during the load is found. If the name
  // was never added, or Shutdown cleared the groups meanwhile, the asset goes straight back.
  std::shared_ptr<MiniSoundGroup> group = Find(request.groupName);
  if (!group) {
    ReleaseSoundAsset(soundAsset);
    return;
  }
  std::optional<MiniPlaySoundErrorCode> errorCode;
  MiniSoundAgent* agent = group->PlaySound(request.serialID, soundAsset, *request.params, errorCode);
  // The position is set after the play, because taking a sound resets the agent and its helper
  // returns to the local origin.
  if (agent && agent->Helper())
    agent->Helper()->SetWorldPosition(request.worldPosition);
  else if (!agent)
    ReleaseSoundAsset(soundAsset);
}

// A stop during loading ignores the fade, as nothing is audible yet. Stopping id 7 twice while it
// loads gives true, then false unless an agent holds 7.
bool MiniSoundManager::StopSound(int32_t serialID, float fadeOutSeconds) {
  if (Erase(loading_, serialID)) {
    stoppedWhileLoading_.push_back(serialID);
    return true;
  }
  for (const auto& group : groups_)
    if (group->StopSound(serialID, fadeOutSeconds)) return true;
  return false;
}

// An id that is still loading is held by no agent yet, so pausing it raises the exception too,
// whereas ResumeSound just returns false.
void MiniSoundManager::PauseSound(int32_t serialID, float fadeOutSeconds) {
  for (const auto& group : groups_)
    if (group->PauseSound(serialID, fadeOutSeconds)) return;
  throw MiniKestrinException("无法找到 Sound '" + std::to_string(serialID) + "'。");
}

bool MiniSoundManager::ResumeSound(int32_t serialID, float fadeInSeconds) {
  for (const auto& group : groups_)
    if (group->ResumeSound(serialID, fadeInSeconds)) return true;
  return false;
}

void MiniSoundManager::StopAllLoadedSounds(float fadeOutSeconds) {
  for (const auto& group : groups_) group->StopAllLoadedSounds(fadeOutSeconds);
}

void MiniSoundManager::StopAllLoadingSounds() {
  // Appended, because ids stopped earlier still await their completions: with 3 stopped and 4 and
  // 5 loading, the list becomes 3, 4, 5.
  stoppedWhileLoading_.insert(stoppedWhileLoading_.end(), loading_.begin(), loading_.end());
  loading_.clear();
}

bool MiniSoundManager::IsLoadingSound(int32_t serialID) const {
  return std::find(loading_.begin(), loading_.end(), serialID) != loading_.end();
}

bool MiniSoundManager::HasSoundGroup(const std::string& soundGroupName) const {
  CheckName(soundGroupName);
  return Find(soundGroupName) != nullptr;
}

std::shared_ptr<MiniSoundGroup> MiniSoundManager::GetSoundGroup(const std::string& soundGroupName) const {
  CheckName(soundGroupName);
  return Find(soundGroupName);
}

void MiniSoundManager::ReleaseSoundAsset(engine::Object* soundAsset) {
  if (!soundAsset) return;
  if (MiniAssetComponent* assets = assets_.Get()) assets->UnloadAsset(soundAsset, nullptr, false);
}

void MiniSoundManager::Shutdown() {
  // Must precede the clearing, after which the groups can no longer be reached from here. The id
  // counter is kept, so a late completion is not mistaken for a new request.
  StopAllLoadedSounds(0);
  groups_.clear();
  loading_.clear();
  stoppedWhileLoading_.clear();
}

}  // namespace kestrin::mini
