#include "engine/anim/animator.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/lua/binding.h"

namespace kestrin::engine {

namespace {
constexpr auto kAnimatorFields = [](auto& fields) { fields.Field("speed", &Animator::speed); };
// The clips are data only: scripts reach them through the components that use them.
constexpr auto kAnimatorData = [](auto& fields) {
  fields.Field("clips", &Animator::clips);
  kAnimatorFields(fields);
};
}  // namespace

const TypeInfo& Animator::StaticType() {
  static const TypeInfo type = TypeInfo::Make<Animator>("Engine.Animator", kAnimatorData);
  return type;
}

AnimationClip* Animator::FindClip(const std::string& name) {
  for (AnimationClip& clip : clips)
    if (clip.name == name) return &clip;
  return nullptr;
}

void Animator::Awake() {
  if (state_.empty() && !clips.empty()) state_ = clips.front().name;
}

void Animator::Play(const std::string& state, float normalizedTime) {
  std::string name = state.empty() ? state_ : state;
  AnimationClip* clip = FindClip(name);
  if (!clip) return;
  state_ = name;
  time_ = normalizedTime * clip->length;
}

void Animator::Advance(float seconds) {
  AnimationClip* clip = FindClip(state_);
  if (!clip || seconds <= 0) return;
  float from = time_, to = from + seconds;
  time_ = to;
  if (clip->length <= 0) return;
  double firstLoop = std::floor(from / clip->length);
  double lastLoop = clip->loop ? std::floor(to / clip->length) : 0;
  // Copies: a receiver may add events to the clip.
  std::vector<AnimationEvent> events = clip->events;
  for (double loopIndex = firstLoop; loopIndex <= lastLoop; ++loopIndex)
    for (const AnimationEvent& event : events) {
      double at = loopIndex * clip->length + event.time;
      if (at > from && at <= to) Deliver(event);
    }
}

void Animator::Deliver(const AnimationEvent& event) {
  std::vector<Ref<Component>> receivers;
  for (const auto& component : gameObject()->components())
    if (dynamic_cast<AnimationEventReceiver*>(component.get())) receivers.emplace_back(component.get());
  for (const Ref<Component>& receiver : receivers)
    if (auto* live = dynamic_cast<AnimationEventReceiver*>(receiver.Get())) live->ReceiveAnimationEvent(event);
}

void Animator::Update() { Advance(static_cast<float>(Engine::Current().time().deltaTime()) * speed); }

void BindAnimator(lua::State& lua) {
  lua::Class<Animator>(lua, "Engine.Animator")
      .Base<Behaviour>()
      .Fields(kAnimatorFields)
      .Property("currentState", [](Animator& self) { return self.currentState(); })
      .Method("Play", [](Animator& self, const std::string& state) { self.Play(state, 0); })
      .Params({"stateName"});
}

}  // namespace kestrin::engine
