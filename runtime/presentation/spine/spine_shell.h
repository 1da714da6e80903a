#pragma once
// One skeleton animation of a scene object: played once with a completion callback,
// looped, or as a sequence or random pick of a group of animations. Off screen the
// skeleton is frozen and catches up when it returns; a map element's looping idle becomes
// a passive idle that plays only on request. Completion timers run on real time.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/lua/fwd.h"
#include "engine/spine/skeleton_animation.h"
#include "runtime/presentation/visibility/visible_trigger.h"

namespace kestrin::runtime {

enum class SpinePlayState { Wait = 0, PlayOnce = 1, PlayLoop = 2, PlayGroup = 3 };

class SpineShell final : public VisibleTrigger {
  KESTRIN_OBJECT(SpineShell, VisibleTrigger)

 public:
  enum class GroupIndex { Non = 0, ElementOnMap = 1, FloatingObjects = 2, KitchenArea = 3, Ornament = 4 };
  using Callback = std::function<void()>;

  int groupId = 0;
  bool passiveIdle = false;
  std::vector<std::string> passiveIdleClipNameList;

  bool IsPlaying() const { return playState_ != SpinePlayState::Wait; }
  SpinePlayState PlayState() const { return playState_; }
  int GroupId() const { return groupId; }
  void SetGroupId(int id);
  // A new play drops the running one's timer and callback; a loop never completes.
  void Play(const std::string& animationName, bool loop, Callback complete);
  // Stops, then calls the callback when `tryCallback` and one was set.
  void Stop(bool tryCallback);
  void SetAnimationGroup(const std::vector<std::string>& animationNameList);
  void ClearGroup() { animationGroup_.clear(); }
  void AddAnimToGroup(const std::string& animName) { animationGroup_.push_back(animName); }
  bool RemoveAnimForGroup(const std::string& animName);
  // Plays the group one animation after another (or a random one each time); with
  // `resetIndex` every step starts again at the first.
  void PlayGroup(bool random, bool resetIndex);
  void PlayPassiveIdle();
  void OnDispose() { StopPlayTimer(true); }
  // Drops the completion timer and the callback without calling it.
  void StopPlayTimer(bool ignoreCallback);
  engine::SkeletonAnimation* Skeleton() const { return skeleton_.Get(); }

  static void BindLua(engine::lua::State& lua);

 protected:
  void Awake() override;
  void OnBecameVisible() override;
  void OnBecameInvisible() override;
  void OnDestroy() override;

 private:
  void OnPlayTimerDone();
  void PlayNextInGroup(bool random, bool resetIndex);
  void FreezeOrRun();
  void StartPlayTimer(float seconds, std::function<void()> done);
  void SetSkeletonEnabled(bool enabled);
  bool SkeletonEnabled() const;

  engine::Ref<engine::SkeletonAnimation> skeleton_;
  SpinePlayState playState_ = SpinePlayState::Wait;
  float frozenTime_ = 0;
  int64_t playTimerId_ = 0;
  Callback completeCallback_;
  int groupIndex_ = 0;
  std::vector<std::string> animationGroup_;
};

}  // namespace kestrin::runtime
