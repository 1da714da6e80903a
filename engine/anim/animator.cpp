#include "engine/anim/animator.h"

#include <zlib.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/lua/binding.h"

namespace kestrin::engine {

namespace {
constexpr auto kAnimatorFields = [](auto& fields) { fields.Field("speed", &Animator::speed); };
// The clips are data only: scripts reach them through the components that use them.
constexpr auto kAnimatorData = [](auto& fields) {
  fields.Field("clips", &Animator::clips).Field("parameters", &Animator::parameters);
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

int Animator::StringToHash(std::string_view name) {
  uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(name.data()), static_cast<uInt>(name.size()));
  return static_cast<int>(static_cast<uint32_t>(crc));
}

const AnimatorControllerParameter* Animator::FindParameter(int id) const {
  for (const AnimatorControllerParameter& parameter : parameters)
    if (StringToHash(parameter.name) == id) return &parameter;
  return nullptr;
}

const Animator::ParameterValue* Animator::Slot(int id, AnimatorControllerParameterType type) const {
  return const_cast<Animator*>(this)->Slot(id, type);
}

Animator::ParameterValue* Animator::Slot(int id, AnimatorControllerParameterType type) {
  // Defaults are taken when the slots are first needed, and for parameters added since.
  while (values_.size() < parameters.size()) {
    const AnimatorControllerParameter& parameter = parameters[values_.size()];
    values_.push_back({parameter.defaultFloat, parameter.defaultInt,
                       parameter.type != AnimatorControllerParameterType::Trigger && parameter.defaultBool});
  }
  for (size_t i = 0; i < parameters.size(); ++i)
    if (StringToHash(parameters[i].name) == id) return parameters[i].type == type ? &values_[i] : nullptr;
  return nullptr;
}

void Animator::SetFloat(int id, float value) {
  if (ParameterValue* slot = Slot(id, AnimatorControllerParameterType::Float)) slot->f = value;
}
void Animator::SetInteger(int id, int value) {
  if (ParameterValue* slot = Slot(id, AnimatorControllerParameterType::Int)) slot->i = value;
}
void Animator::SetBool(int id, bool value) {
  if (ParameterValue* slot = Slot(id, AnimatorControllerParameterType::Bool)) slot->b = value;
}
void Animator::SetTrigger(int id) {
  if (ParameterValue* slot = Slot(id, AnimatorControllerParameterType::Trigger)) slot->b = true;
}
void Animator::ResetTrigger(int id) {
  if (ParameterValue* slot = Slot(id, AnimatorControllerParameterType::Trigger)) slot->b = false;
}
float Animator::GetFloat(int id) const {
  const ParameterValue* slot = Slot(id, AnimatorControllerParameterType::Float);
  return slot ? slot->f : 0;
}
int Animator::GetInteger(int id) const {
  const ParameterValue* slot = Slot(id, AnimatorControllerParameterType::Int);
  return slot ? slot->i : 0;
}
bool Animator::GetBool(int id) const {
  const ParameterValue* slot = Slot(id, AnimatorControllerParameterType::Bool);
  if (!slot) slot = Slot(id, AnimatorControllerParameterType::Trigger);
  return slot && slot->b;
}

void Animator::Update() { Advance(static_cast<float>(Engine::Current().time().deltaTime()) * speed); }

void BindAnimator(lua::State& lua) {
  using A = Animator;
  using Type = AnimatorControllerParameterType;
  lua::BindEnum<Type>(lua, "Engine.AnimatorControllerParameterType",
                      {{"Float", Type::Float}, {"Int", Type::Int}, {"Bool", Type::Bool}, {"Trigger", Type::Trigger}});
  auto id = [](const std::string& name) { return A::StringToHash(name); };
  lua::Class<A>(lua, "Engine.Animator")
      .Base<Behaviour>()
      .Fields(kAnimatorFields)
      .StaticMethod("StringToHash", [](const std::string& name) { return A::StringToHash(name); })
      .Params({"name"})
      .Property("currentState", [](A& self) { return self.currentState(); })
      .Method("Play", [](A& self, const std::string& state) { self.Play(state, 0); })
      .Params({"stateName"})
      // Each parameter operation takes the id or the name.
      .Method("SetFloat", [](A& self, int i, float value) { self.SetFloat(i, value); })
      .Params({"id", "value"})
      .Method("SetFloat", [id](A& self, const std::string& name, float value) { self.SetFloat(id(name), value); })
      .Params({"name", "value"})
      .Method("SetInteger", [](A& self, int i, int value) { self.SetInteger(i, value); })
      .Params({"id", "value"})
      .Method("SetInteger", [id](A& self, const std::string& name, int value) { self.SetInteger(id(name), value); })
      .Params({"name", "value"})
      .Method("SetBool", [](A& self, int i, bool value) { self.SetBool(i, value); })
      .Params({"id", "value"})
      .Method("SetBool", [id](A& self, const std::string& name, bool value) { self.SetBool(id(name), value); })
      .Params({"name", "value"})
      .Method("SetTrigger", [](A& self, int i) { self.SetTrigger(i); })
      .Params({"id"})
      .Method("SetTrigger", [id](A& self, const std::string& name) { self.SetTrigger(id(name)); })
      .Params({"name"})
      .Method("ResetTrigger", [](A& self, int i) { self.ResetTrigger(i); })
      .Params({"id"})
      .Method("ResetTrigger", [id](A& self, const std::string& name) { self.ResetTrigger(id(name)); })
      .Params({"name"})
      .Method("GetFloat", [](A& self, int i) { return self.GetFloat(i); })
      .Params({"id"})
      .Method("GetFloat", [id](A& self, const std::string& name) { return self.GetFloat(id(name)); })
      .Params({"name"})
      .Method("GetInteger", [](A& self, int i) { return self.GetInteger(i); })
      .Params({"id"})
      .Method("GetInteger", [id](A& self, const std::string& name) { return self.GetInteger(id(name)); })
      .Params({"name"})
      .Method("GetBool", [](A& self, int i) { return self.GetBool(i); })
      .Params({"id"})
      .Method("GetBool", [id](A& self, const std::string& name) { return self.GetBool(id(name)); })
      .Params({"name"});
}

}  // namespace kestrin::engine
