#pragma once
// The 2D skeletal-animation runtime: a skeleton with named animations of fixed durations,
// one animation state with tracks, and keyed events. The skeleton advances in its
// update by the frame's scaled time while it is enabled; a disabled one stays where it
// is. The mesh is rebuilt after each advance of a full update (counted headless).

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/signal.h"
#include "engine/core/type_builder.h"
#include "engine/lua/fwd.h"

namespace kestrin::engine {

// A keyed event of an animation, raised when the track passes `time` seconds.
struct SpineEventKey {
  std::string name;
  float time = 0;
  static void DescribeRecord(auto& fields) {
    fields.Field("name", &SpineEventKey::name).Field("time", &SpineEventKey::time);
  }
};

struct SpineAnimation {
  std::string name;
  float duration = 0;
  std::vector<SpineEventKey> events;
  static void DescribeRecord(auto& fields) {
    fields.Field("name", &SpineAnimation::name)
        .Field("duration", &SpineAnimation::duration)
        .Field("events", &SpineAnimation::events);
  }
};

// What playing an animation on a track looks like from outside.
struct TrackEntry {
  std::string animationName;
  float animationDuration = 0;
  bool loop = false;
  // Seconds played.
  float trackTime = 0;
};

enum class SkeletonUpdateMode {
  Nothing = 0,
  OnlyAnimationStatus = 1,
  OnlyEventTimelines = 2,
  EverythingExceptMesh = 3,
  FullUpdate = 4
};

class SkeletonAnimation final : public Behaviour {
  KESTRIN_OBJECT(SkeletonAnimation, Behaviour)

 public:
  static constexpr int kTracks = 4;

  // The skeleton data: its animations.
  std::vector<SpineAnimation> animations;
  // Started on track 0 when the skeleton is first used.
  std::string animationName;
  bool loop = false;
  float timeScale = 1;
  SkeletonUpdateMode updateMode = SkeletonUpdateMode::FullUpdate;

  // An entry completed a loop (or its single play); a keyed event was passed.
  Signal<const TrackEntry&> Complete;
  Signal<const TrackEntry&, const SpineEventKey&> Event;

  const SpineAnimation* FindAnimation(const std::string& name) const;
  // The entry playing on the track, or null.
  TrackEntry* GetCurrent(int track);
  // Null (and the track unchanged) for an unknown animation or track.
  TrackEntry* SetAnimation(int track, const std::string& name, bool loop);
  void ClearTrack(int track);
  // Moves every track `seconds` on, raising the events passed and the completions.
  void Advance(float seconds);
  void RebuildMesh() { ++meshBuilds_; }
  int meshBuilds() const { return meshBuilds_; }

 protected:
  void Awake() override { Initialize(); }
  void Update() override;

 private:
  void Initialize();

  struct Track {
    bool active = false;
    TrackEntry entry;
  };
  Track tracks_[kTracks];
  bool initialized_ = false;
  int meshBuilds_ = 0;
};

void BindSkeletonAnimation(lua::State& lua);

}  // namespace kestrin::engine
