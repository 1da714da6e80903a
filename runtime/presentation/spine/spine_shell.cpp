/*
 * Runs one skeleton's track 0 as a small state machine driven by plays, a completion timer and
 * visibility. A start drops the old timer, sets the animation, then notes the time or enables the
 * skeleton depending on visibility, and arms a new timer unless it loops; when that fires, the
 * shell goes to Wait or to the next animation of its group. Going off screen disables the skeleton
 * without changing playState_, so playState_ and not the enabled flag tells whether a play is on.
 * The shell is in its group's list only while visible, but in the flat cache from Awake on.
 */
#include "runtime/presentation/spine/spine_shell.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/lua/lua.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/time/timer.h"
#include "runtime/presentation/spine/runtime_spine_group_component.h"

namespace kestrin::runtime {

namespace {
constexpr auto kShellFields = [](auto& fields) {
  fields.Field("groupId", &SpineShell::groupId)
      .Field("passiveIdle", &SpineShell::passiveIdle)
      .Field("passiveIdleClipNameList", &SpineShell::passiveIdleClipNameList);
};

float GameTime() { return static_cast<float>(engine::Engine::Current().time().time()); }
RuntimeSpineGroupComponent* Groups() { return KestrinComponentsGroup::Find<RuntimeSpineGroupComponent>(); }

// "A/B/C": the object's name after each ancestor's, root first.
std::string HierarchyPath(const engine::GameObject* object) {
  std::string path = object->name();
  for (const engine::GameObject* at = object->parent(); at; at = at->parent()) path = at->name() + "/" + path;
  return path;
}
}  // namespace

const engine::TypeInfo& SpineShell::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<SpineShell>("Kestrin.Runtime.SpineShell", kShellFields);
  return type;
}

bool SpineShell::SkeletonEnabled() const { return skeleton_ && skeleton_->enabled(); }
void SpineShell::SetSkeletonEnabled(bool enabled) {
  if (skeleton_ && skeleton_->enabled() != enabled) skeleton_->SetEnabled(enabled);
}

void SpineShell::Awake() {
  VisibleTrigger::Awake();
  skeleton_ = GetComponent<engine::SkeletonAnimation>();
  engine::TrackEntry* entry = skeleton_ ? skeleton_->GetCurrent(0) : nullptr;
  // Turns a looping animation already on the track into a passive idle, for shells of the
  // ElementOnMap group only. The early return leaves playState_ at Wait with no timer, so the
  // skeleton stays disabled until a play is requested.
  if (entry && !passiveIdle && groupId == static_cast<int>(GroupIndex::ElementOnMap) && entry->loop &&
      !entry->animationName.empty()) {
    entry->loop = false;
    passiveIdle = true;
    SetSkeletonEnabled(false);
    // The list is also a registered field and may already hold the name; a second entry would
    // double its chance in PlayPassiveIdle.
    if (std::find(passiveIdleClipNameList.begin(), passiveIdleClipNameList.end(), entry->animationName) ==
        passiveIdleClipNameList.end())
      passiveIdleClipNameList.push_back(entry->animationName);
    if (auto* groups = Groups()) groups->CacheSpineShell(this);
    return;
  }
  if (entry) {
    if (entry->loop) {
      playState_ = SpinePlayState::PlayLoop;
    } else {
      playState_ = SpinePlayState::PlayOnce;
      StartPlayTimer(entry->animationDuration, [this] { OnPlayTimerDone(); });
    }
    // Off screen from the start: the first appearance then advances the animation by the time
    // passed since here.
    if (!Visible()) frozenTime_ = GameTime();
  }
  SetSkeletonEnabled(Visible() && entry);
  if (auto* groups = Groups()) groups->CacheSpineShell(this);
}

void SpineShell::OnDestroy() {
  // Comes first so that no completion runs while the shell is being taken out of the registries.
  StopPlayTimer(true);
  if (auto* groups = Groups()) {
    groups->UnCacheSpineShell(this);
    if (groupId > 0) groups->RemoveSpine(groupId, this);
  }
  skeleton_ = nullptr;
  VisibleChanged = nullptr;
}

// Arms the completion timer and keeps its id. An earlier timer must be stopped or finished by
// then, since its overwritten id could no longer be used to stop it. The cast drops fractions of a
// millisecond: 1.25 s gives 1250 ms.
void SpineShell::StartPlayTimer(float seconds, std::function<void()> done) {
  // At least 1 ms: a shorter timer completes inside StartTimer, before its id is kept.
  int64_t ms = std::max<int64_t>(1, static_cast<int64_t>(seconds * 1000));
  // The callers' lambdas capture a bare this, so the reference is tested before they run.
  engine::Ref<SpineShell> self(this);
  playTimerId_ = Timer::StartTimer(ms, 0, nullptr, [self, done = std::move(done)] {
    if (self) done();
  });
}

// Both argument values act alike. With no timer running it returns early and leaves
// completeCallback_ as it is, which matters for a loop, whose callback is stored without a timer.
void SpineShell::StopPlayTimer(bool) {
  if (playTimerId_ == 0) return;
  Timer::Stop(playTimerId_, false);
  playTimerId_ = 0;
  completeCallback_ = nullptr;
}

// Off screen only the start time is noted, so OnBecameVisible can advance the new animation by the
// time missed.
void SpineShell::FreezeOrRun() {
  if (!Visible())
    frozenTime_ = GameTime();
  else
    SetSkeletonEnabled(true);
}

void SpineShell::Play(const std::string& animationName, bool loop, Callback complete) {
  StopPlayTimer(false);
  playState_ = loop ? SpinePlayState::PlayLoop : SpinePlayState::PlayOnce;
  engine::TrackEntry* entry = skeleton_ ? skeleton_->SetAnimation(0, animationName, loop) : nullptr;
  FreezeOrRun();
  // Has to follow StopPlayTimer, which clears this member along with a running timer. For a loop
  // the callback is reached only through Stop with tryCallback true.
  completeCallback_ = std::move(complete);
  // Without a track entry the duration is 0, which becomes a 1 ms timer, so the callback still
  // comes.
  if (!loop) StartPlayTimer(entry ? entry->animationDuration : 0, [this] { OnPlayTimerDone(); });
}

void SpineShell::OnPlayTimerDone() {
  playTimerId_ = 0;
  // Callback, timer id and state are all settled before the call, so a play started inside the
  // callback is not overwritten afterwards.
  Callback callback = std::exchange(completeCallback_, nullptr);
  SetSkeletonEnabled(false);
  playState_ = SpinePlayState::Wait;
  if (callback) callback();
}

void SpineShell::Stop(bool tryCallback) {
  // Taken first: the callback may start a new play, which must survive this stop.
  Callback callback = std::exchange(completeCallback_, nullptr);
  StopPlayTimer(true);
  if (skeleton_) skeleton_->ClearTrack(0);
  SetSkeletonEnabled(false);
  playState_ = SpinePlayState::Wait;
  if (tryCallback && callback) callback();
}

void SpineShell::SetAnimationGroup(const std::vector<std::string>& animationNameList) {
  animationGroup_ = animationNameList;
}

bool SpineShell::RemoveAnimForGroup(const std::string& animName) {
  auto it = std::find(animationGroup_.begin(), animationGroup_.end(), animName);
  if (it == animationGroup_.end()) return false;
  // Removes the first match only and leaves groupIndex_ alone, so later entries move up by one
  // beneath it.
  animationGroup_.erase(it);
  return true;
}

void SpineShell::PlayGroup(bool random, bool resetIndex) {
  if (animationGroup_.empty()) return;
  StopPlayTimer(false);
  // StopPlayTimer keeps the callback when no timer runs, as after a loop, so it is dropped here
  // too.
  completeCallback_ = nullptr;
  playState_ = SpinePlayState::PlayGroup;
  int count = static_cast<int>(animationGroup_.size());
  int index;
  if (random) {
    // Marks the position as lost: the next ordered call starts at the first animation.
    groupIndex_ = -1;
    index = RuntimeSpineGroupComponent::RandomIndex(count);
  } else {
    // In a group of three, the step after index 2 arrives with 3 and wraps to 0, so the sequence
    // repeats until something stops it. The count is read afresh each step, so edits to the group
    // apply from the next one.
    if (resetIndex || groupIndex_ == -1 || groupIndex_ >= count) groupIndex_ = 0;
    index = groupIndex_;
  }
  engine::TrackEntry* entry =
      skeleton_ ? skeleton_->SetAnimation(0, animationGroup_[static_cast<size_t>(index)], false) : nullptr;
  FreezeOrRun();
  StartPlayTimer(entry ? entry->animationDuration : 0,
                 [this, random, resetIndex] { PlayNextInGroup(random, resetIndex); });
}

void SpineShell::PlayNextInGroup(bool random, bool resetIndex) {
  playTimerId_ = 0;
  if (!random) ++groupIndex_;
  PlayGroup(random, resetIndex);
}

void SpineShell::PlayPassiveIdle() {
  if (!passiveIdle) {
    engine::EngineLog::Error("该骨骼动画没有被动待机: " + HierarchyPath(gameObject()));
    return;
  }
  if (passiveIdleClipNameList.empty()) {
    engine::EngineLog::Error("该骨骼动画没有定义被动待机动画名称: " + HierarchyPath(gameObject()));
    return;
  }
  int count = static_cast<int>(passiveIdleClipNameList.size());
  int index = count > 1 ? RuntimeSpineGroupComponent::RandomIndex(count) : 0;
  Play(passiveIdleClipNameList[static_cast<size_t>(index)], false, nullptr);
}

void SpineShell::OnBecameVisible() {
  VisibleTrigger::OnBecameVisible();
  if (skeleton_ && !skeleton_->enabled()) {
    skeleton_->updateMode = engine::SkeletonUpdateMode::FullUpdate;
    // Frozen at 12.0 s and back at 15.5 s, the skeleton advances 3.5 s in one step; the mesh is
    // rebuilt afterwards to match the new pose.
    skeleton_->Advance(GameTime() - frozenTime_);
    skeleton_->RebuildMesh();
    // A shell in Wait gets its pose brought up to date but stays disabled.
    if (playState_ != SpinePlayState::Wait) SetSkeletonEnabled(true);
  }
  if (groupId > 0)
    if (auto* groups = Groups()) groups->AddSpine(groupId, this);
}

void SpineShell::OnBecameInvisible() {
  VisibleTrigger::OnBecameInvisible();
  // Only an enabled skeleton is stamped; one already frozen keeps its earlier time, so no missed
  // time is lost.
  if (SkeletonEnabled()) {
    SetSkeletonEnabled(false);
    frozenTime_ = GameTime();
  }
  if (groupId > 0)
    if (auto* groups = Groups()) groups->RemoveSpine(groupId, this);
}

void SpineShell::SetGroupId(int id) {
  // Only visible shells are listed in groups. A hidden one just takes the new id, and
  // OnBecameVisible adds it under that.
  if (Visible()) {
    if (auto* groups = Groups()) {
      if (groupId > 0) groups->RemoveSpine(groupId, this);
      if (id > 0) groups->AddSpine(id, this);
    }
  }
  groupId = id;
}

void SpineShell::BindLua(engine::lua::State& lua) {
  auto fromLua = [](const engine::lua::Function& f) -> Callback {
    // An invalid function must become an empty callback, because a wrapper around it would pass
    // the tests made before calling.
    if (!f.IsValid()) return nullptr;
    return [f] { f.Call(); };
  };
  engine::lua::Class<SpineShell>(lua, "Kestrin.Runtime.SpineShell")
      .Base<VisibleTrigger>()
      .Property("IsPlaying", &SpineShell::IsPlaying)
      .Property("GroupId", &SpineShell::GroupId)
      .Method("SetGroupId", &SpineShell::SetGroupId)
      .Params({"id"})
      .Method("Play", [fromLua](SpineShell& self, const std::string& name, bool loop,
                                engine::lua::Function complete) { self.Play(name, loop, fromLua(complete)); })
      .Params({"animationName", "loop", "complete"})
      .Method("Stop", &SpineShell::Stop)
      .Params({"tryCallback"})
      .Method("SetAnimationGroup", &SpineShell::SetAnimationGroup)
      .Params({"animationNameList"})
      .Method("ClearGroup", &SpineShell::ClearGroup)
      .Method("AddAnimToGroup", &SpineShell::AddAnimToGroup)
      .Params({"animName"})
      .Method("RemoveAnimForGroup", &SpineShell::RemoveAnimForGroup)
      .Params({"animName"})
      .Method("PlayGroup", &SpineShell::PlayGroup)
      .Params({"random", "resetIndex"})
      .Method("PlayPassiveIdle", &SpineShell::PlayPassiveIdle)
      .Method("OnDispose", &SpineShell::OnDispose);
}

}  // namespace kestrin::runtime
