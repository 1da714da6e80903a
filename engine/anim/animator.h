#pragma once
// The animator: clips with lengths and keyed events, one state playing per layer 0. Its
// update moves the state on by the frame's scaled time; each event passed is delivered to
// the AnimationEventReceiver components of the animator's object, by function name.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/type_builder.h"
#include "engine/lua/fwd.h"

namespace kestrin::engine {

struct AnimationEvent {
  float time = 0;
  std::string functionName;
  std::string stringParameter;
  // False: an event nobody receives is not an error.
  bool requireReceiver = false;
  static void DescribeRecord(auto& fields) {
    fields.Field("time", &AnimationEvent::time)
        .Field("functionName", &AnimationEvent::functionName)
        .Field("stringParameter", &AnimationEvent::stringParameter);
  }
};

struct AnimationClip {
  std::string name;
  float length = 0;
  bool loop = false;
  std::vector<AnimationEvent> events;
  void AddEvent(AnimationEvent event) { events.push_back(std::move(event)); }
  static void DescribeRecord(auto& fields) {
    fields.Field("name", &AnimationClip::name)
        .Field("length", &AnimationClip::length)
        .Field("loop", &AnimationClip::loop)
        .Field("events", &AnimationClip::events);
  }
};

// Implemented by components that take animation events.
class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;
  virtual void ReceiveAnimationEvent(const AnimationEvent& event) = 0;
};

class Animator final : public Behaviour {
  KESTRIN_OBJECT(Animator, Behaviour)

 public:
  // The controller's clips; the first is the default state.
  std::vector<AnimationClip> clips;
  float speed = 1;

  AnimationClip* FindClip(const std::string& name);
  // The state playing, or "" before any.
  const std::string& currentState() const { return state_; }
  // Seconds into the current state.
  float stateTime() const { return time_; }
  // Plays `state` (the current one when empty) from `normalizedTime` of its length.
  void Play(const std::string& state, float normalizedTime = 0);
  // Moves the state on, delivering the events passed.
  void Advance(float seconds);

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Deliver(const AnimationEvent& event);
  std::string state_;
  float time_ = 0;
};

void BindAnimator(lua::State& lua);

}  // namespace kestrin::engine
