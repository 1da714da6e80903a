/*
 * Plays keyed animations on a fixed set of tracks by moving each track's clock and emitting the
 * events and completions it passed. Update feeds the scaled frame time into Advance, which looks
 * the animation up by name each time, so an entry holds no pointer into the animation list. The
 * default animation is started once, from Awake or GetCurrent, whichever comes first.
 */
#include "engine/spine/skeleton_animation.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/lua/binding.h"

namespace kestrin::engine {

namespace {
constexpr auto kSkeletonFields = [](auto& fields) {
  fields.Field("animationName", &SkeletonAnimation::animationName)
      .Field("loop", &SkeletonAnimation::loop)
      .Field("timeScale", &SkeletonAnimation::timeScale)
      .Field("updateMode", &SkeletonAnimation::updateMode);
};
// The skeleton data is data only.
constexpr auto kSkeletonData = [](auto& fields) {
  fields.Field("animations", &SkeletonAnimation::animations);
  kSkeletonFields(fields);
};
}  // namespace

const TypeInfo& SkeletonAnimation::StaticType() {
  static const TypeInfo type = TypeInfo::Make<SkeletonAnimation>("Engine.Spine.SkeletonAnimation", kSkeletonData);
  return type;
}

void SkeletonAnimation::Initialize() {
  if (initialized_) return;
  initialized_ = true;
  if (!animationName.empty()) SetAnimation(0, animationName, loop);
}

const SpineAnimation* SkeletonAnimation::FindAnimation(const std::string& name) const {
  for (const SpineAnimation& animation : animations)
    if (animation.name == name) return &animation;
  return nullptr;
}

TrackEntry* SkeletonAnimation::GetCurrent(int track) {
  Initialize();
  if (track < 0 || track >= kTracks || !tracks_[track].active) return nullptr;
  return &tracks_[track].entry;
}

TrackEntry* SkeletonAnimation::SetAnimation(int track, const std::string& name, bool looping) {
  // Counts as first use, so a later Initialize does not replace this animation with the default
  // one on track 0.
  initialized_ = true;
  const SpineAnimation* animation = FindAnimation(name);
  if (track < 0 || track >= kTracks || !animation) return nullptr;
  tracks_[track] = {true, {animation->name, animation->duration, looping, 0}};
  return &tracks_[track].entry;
}

void SkeletonAnimation::ClearTrack(int track) {
  if (track >= 0 && track < kTracks) tracks_[track] = {};
}

void SkeletonAnimation::Advance(float seconds) {
  // Also skips the mesh rebuild, and means a negative timeScale holds the tracks still.
  if (seconds <= 0) return;
  for (Track& track : tracks_) {
    if (!track.active) continue;
    TrackEntry& entry = track.entry;
    const SpineAnimation* animation = FindAnimation(entry.animationName);
    float from = entry.trackTime, to = from + seconds;
    entry.trackTime = to;
    // The clock has already moved for an unknown or zero-length animation; leaving here keeps the
    // divisions by d defined.
    if (!animation || animation->duration <= 0) continue;
    float d = animation->duration;
    // Events and completions between `from` and `to`, loop by loop.
    double firstLoop = std::floor(from / d);
    // With d = 2, a looping step from 1.5 to 4.5 visits loops 0 to 2 and completes at 2 and 4.
    // Without looping only loop 0 counts, so once trackTime has reached d nothing more is raised.
    double lastLoop = entry.loop ? std::floor(to / d) : 0;
    for (double loopIndex = firstLoop; loopIndex <= lastLoop; ++loopIndex) {
      double base = loopIndex * d;
      for (const SpineEventKey& key : animation->events) {
        double at = base + key.time;
        // Open at `from` and closed at `to`: a key exactly on the boundary of two steps is raised
        // by the first and not repeated by the second.
        if (at > from && at <= to) Event.Emit(entry, key);
      }
      double end = base + d;
      if (end > from && end <= to) Complete.Emit(entry);
    }
  }
  if (updateMode == SkeletonUpdateMode::FullUpdate) RebuildMesh();
}

void SkeletonAnimation::Update() {
  // Stops only the frame-driven advance; a direct call of Advance still moves the tracks in this
  // mode.
  if (updateMode == SkeletonUpdateMode::Nothing) return;
  Advance(static_cast<float>(Engine::Current().time().deltaTime()) * timeScale);
}

void BindSkeletonAnimation(lua::State& lua) {
  lua::Class<SkeletonAnimation>(lua, "Engine.Spine.SkeletonAnimation")
      .Base<Behaviour>()
      .Fields(kSkeletonFields)
      .Method("ClearTrack", &SkeletonAnimation::ClearTrack)
      .Params({"track"})
      .Method("Advance", &SkeletonAnimation::Advance)
      .Params({"seconds"});
}

}  // namespace kestrin::engine
