#pragma once
// The animator: clips with lengths and keyed events, one state playing per layer 0. Its
// update moves the state on by the frame's scaled time; each event passed is delivered to
// the AnimationEventReceiver components of the animator's object, by function name. Its
// controller's parameters (float, int, bool, trigger) are set by name or by name hash.

#include <cstdint>
#include <string>
#include <string_view>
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

// The values are the platform's.
enum class AnimatorControllerParameterType : int32_t { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorControllerParameter {
  std::string name;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
  static void DescribeRecord(auto& fields) {
    fields.Field("name", &AnimatorControllerParameter::name)
        .Field("type", &AnimatorControllerParameter::type)
        .Field("defaultFloat", &AnimatorControllerParameter::defaultFloat)
        .Field("defaultInt", &AnimatorControllerParameter::defaultInt)
        .Field("defaultBool", &AnimatorControllerParameter::defaultBool);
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

  // The controller's parameters, each starting at its default.
  std::vector<AnimatorControllerParameter> parameters;
  // The id of a parameter name (CRC-32 of its UTF-8 bytes, as a signed int).
  static int StringToHash(std::string_view name);
  // Null when no parameter has that id.
  const AnimatorControllerParameter* FindParameter(int id) const;
  // Setting or reading a parameter that is missing or of another type does nothing and
  // reads 0 / false. A trigger stays set until reset (there are no transitions to use it).
  void SetFloat(int id, float value);
  void SetInteger(int id, int value);
  void SetBool(int id, bool value);
  void SetTrigger(int id);
  void ResetTrigger(int id);
  float GetFloat(int id) const;
  int GetInteger(int id) const;
  // A bool's value, or whether a trigger is set.
  bool GetBool(int id) const;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Deliver(const AnimationEvent& event);
  struct ParameterValue {
    float f = 0;
    int i = 0;
    bool b = false;
  };
  // The value slot of parameter `id` when it has type `type`; null otherwise.
  ParameterValue* Slot(int id, AnimatorControllerParameterType type);
  const ParameterValue* Slot(int id, AnimatorControllerParameterType type) const;
  std::vector<ParameterValue> values_;  // by parameter index, made on first use
  std::string state_;
  float time_ = 0;
};

void BindAnimator(lua::State& lua);

}  // namespace kestrin::engine
