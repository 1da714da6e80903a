#pragma once
// The mini sound module's bookkeeping: it numbers play requests (1, 2, ... never reused),
// loads each clip through the mini asset facade, hands it to the named group and gives
// each asset back exactly once: at the completion when the request was stopped while
// loading or could not play, else through the agent that played it when that agent
// takes its next sound.
//
// A request the facade would refuse, or whose asset does not exist, still takes its id
// but is not loading and starts no load (it could never complete). A completion that
// brings no asset only ends the request: it never reaches a group, so a failed load cuts
// no playing sound.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "mini_runtime/media/sound/mini_play_sound_params.h"

namespace kestrin::mini {

class MiniAssetComponent;
class MiniSoundAgentHelper;
class MiniSoundGroup;
class MiniSoundGroupHelper;

class MiniSoundManager : public std::enable_shared_from_this<MiniSoundManager> {
 public:
  // Takes the mini registry's asset component (none: every request is refused).
  MiniSoundManager();
  explicit MiniSoundManager(MiniAssetComponent* assetComponent);
  virtual ~MiniSoundManager();

  // An empty name raises MiniKestrinException "Sound group name 无效。", a missing helper
  // "Sound group helper 无效。"; false when the name is taken.
  bool AddSoundGroup(const std::string& soundGroupName, bool soundGroupAvoidBeingReplacedBySamePriority,
                     bool soundGroupMute, float soundGroupVolume, MiniSoundGroupHelper* soundGroupHelper);
  // A missing group raises "Sound group '<name>' 不存在。".
  void AddSoundAgent(const std::string& soundGroupName, MiniSoundAgentHelper* soundAgentHelper);

  // The request's serial id. An empty group name raises "Sound group name 无效。" after the
  // id was taken. Null parameters: the defaults.
  int32_t PlaySound(const std::string& abPath, const std::string& assetName, const std::string& soundGroupName,
                    std::shared_ptr<MiniPlaySoundParams> playSoundParams, engine::Vec3 worldPosition);
  // A loading request stops loading (true); else the first group holding the id stops it.
  bool StopSound(int32_t serialID, float fadeOutSeconds);
  // Raises MiniKestrinException "无法找到 Sound '<id>'。" when no agent holds the id.
  void PauseSound(int32_t serialID, float fadeOutSeconds);
  bool ResumeSound(int32_t serialID, float fadeInSeconds);
  void StopAllLoadedSounds(float fadeOutSeconds);
  void StopAllLoadingSounds();
  bool IsLoadingSound(int32_t serialID) const;
  std::vector<int32_t> GetAllLoadingSoundSerialIDs() const { return loading_; }

  // Empty names raise "Sound group name 无效。".
  bool HasSoundGroup(const std::string& soundGroupName) const;
  std::shared_ptr<MiniSoundGroup> GetSoundGroup(const std::string& soundGroupName) const;
  // In the order they were added.
  std::vector<std::shared_ptr<MiniSoundGroup>> GetAllSoundGroups() const { return groups_; }
  int SoundGroupCount() const { return static_cast<int>(groups_.size()); }

  // One reference back through the asset facade (not at once, no callback).
  virtual void ReleaseSoundAsset(engine::Object* soundAsset);
  // Stops every loaded sound, then forgets groups and requests (assets and objects stay).
  void Shutdown();

 private:
  struct Request {
    int32_t serialID;
    std::string groupName;
    std::string assetName;
    std::shared_ptr<MiniPlaySoundParams> params;
    engine::Vec3 worldPosition;
  };
  void OnSoundAssetLoaded(const Request& request, engine::Object* soundAsset);
  std::shared_ptr<MiniSoundGroup> Find(const std::string& soundGroupName) const;

  std::vector<std::shared_ptr<MiniSoundGroup>> groups_;  // shared with the scripts that hold one
  std::vector<int32_t> loading_;
  std::vector<int32_t> stoppedWhileLoading_;
  engine::Ref<MiniAssetComponent> assets_;
  int32_t serialCounter_ = 0;
};

}  // namespace kestrin::mini
