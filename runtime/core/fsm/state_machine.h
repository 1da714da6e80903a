#pragma once
// A generic finite state machine over states of one owner type: at most one state per
// exact type, one current state, the time spent in it (scaled game time, so it stops
// while the game speed is 0) and the state left by the last switch. Every misuse raises
// KestrinException and leaves the machine as it was. Main thread only.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "runtime/core/fsm/state.h"

namespace kestrin::runtime {

template <class T>
class StateMachine {
 public:
  using StateList = std::vector<std::unique_ptr<State<T>>>;

  // Takes the states over and calls each one's OnInit in list order. A null owner raises
  // "状态机 owner 无效。"; no states, or a null one, "状态机 states 无效。"; a second state
  // of one type "状态机 state '<full name>' 已经存在。" (the states before it have had
  // their OnInit).
  StateMachine(T* owner, StateList states);
  virtual ~StateMachine() = default;
  StateMachine(const StateMachine&) = delete;
  StateMachine& operator=(const StateMachine&) = delete;

  const std::string& Name() const { return name_; }
  // Never null while the machine lives; null after Clear.
  T* Owner() const { return owner_; }
  const engine::TypeInfo& OwnerType() const { return T::StaticType(); }
  size_t StateCount() const { return states_.size(); }
  bool IsRunning() const { return currentState_ != nullptr; }
  bool IsDestroyed() const { return isDestroyed_; }
  State<T>* LastState() const { return lastState_; }
  float LastStateTime() const { return lastStateTime_; }
  State<T>* CurrentState() const { return currentState_; }
  float CurrentStateTime() const { return currentStateTime_; }
  // The state's full type name; empty without one.
  std::string LastStateName() const { return lastState_ ? lastState_->Type().FullName() : ""; }
  std::string CurrentStateName() const { return currentState_ ? currentState_->Type().FullName() : ""; }

  // Enters the state of `stateType`. A running machine raises "状态机正在执行中，不能再次
  // 开始。"; a bad type as HasState; a missing state "状态机 '<name>' 不能开始一个不存在的
  // state '<full name>'。".
  void Start(const engine::TypeInfo* stateType);
  // A null type raises "State type 无效。", a type that is no state of this kind
  // "State type '<full name>' 无效。".
  bool HasState(const engine::TypeInfo* stateType) const { return GetState(stateType) != nullptr; }
  // The state of exactly that type, or null; raises as HasState.
  State<T>* GetState(const engine::TypeInfo* stateType) const;
  std::vector<State<T>*> GetAllStates() const;
  // Clears `results` and fills it in the order the states were given. Null raises
  // "Results 无效。".
  void GetAllStates(std::vector<State<T>*>* results) const;
  // Leaves the current state and enters the state of `stateType`; the current type leaves
  // and re-enters. No current state raises "Current state 无效。"; a bad type as HasState;
  // a missing state "状态机 '<name>' 不能切换到不存在的 state '<full name>'。".
  void ChangeState(const engine::TypeInfo* stateType);
  // Advances the current state's time by the frame's scaled time, then its OnUpdate.
  virtual void Update();
  virtual void Shutdown() {}
  // Leaves the current state (isShutdown true), destroys every state and forgets the
  // owner; the machine cannot start again.
  void Clear();

 protected:
  void SetName(std::string name) { name_ = std::move(name); }

 private:
  std::string name_;
  T* owner_;
  std::vector<std::unique_ptr<State<T>>> states_;  // in the order given, one per exact type
  State<T>* lastState_ = nullptr;
  float lastStateTime_ = 0;
  State<T>* currentState_ = nullptr;
  float currentStateTime_ = 0;
  bool isDestroyed_ = false;
};

template <class T>
StateMachine<T>::StateMachine(T* owner, StateList states) : owner_(owner) {
  if (!owner) throw KestrinException("状态机 owner 无效。");
  if (states.empty()) throw KestrinException("状态机 states 无效。");
  for (auto& state : states) {
    if (!state) throw KestrinException("状态机 states 无效。");
    const engine::TypeInfo& type = state->Type();
    for (const auto& held : states_)
      if (&held->Type() == &type)
        throw KestrinException(Txt::FormatWith("状态机 state '{0}' 已经存在。", type.FullName()));
    states_.push_back(std::move(state));
    states_.back()->OnInit(*this);
  }
}

template <class T>
State<T>* StateMachine<T>::GetState(const engine::TypeInfo* stateType) const {
  if (!stateType) throw KestrinException("State type 无效。");
  if (!stateType->Is(State<T>::StaticType()))
    throw KestrinException(Txt::FormatWith("State type '{0}' 无效。", stateType->FullName()));
  for (const auto& state : states_)
    if (&state->Type() == stateType) return state.get();
  return nullptr;
}

template <class T>
std::vector<State<T>*> StateMachine<T>::GetAllStates() const {
  std::vector<State<T>*> results;
  GetAllStates(&results);
  return results;
}

template <class T>
void StateMachine<T>::GetAllStates(std::vector<State<T>*>* results) const {
  if (!results) throw KestrinException("Results 无效。");
  results->clear();
  for (const auto& state : states_) results->push_back(state.get());
}

template <class T>
void StateMachine<T>::Start(const engine::TypeInfo* stateType) {
  if (IsRunning()) throw KestrinException("状态机正在执行中，不能再次开始。");
  State<T>* state = GetState(stateType);
  if (!state)
    throw KestrinException(
        Txt::FormatWith("状态机 '{0}' 不能开始一个不存在的 state '{1}'。", name_, stateType->FullName()));
  currentStateTime_ = 0;
  currentState_ = state;
  state->OnEnter(*this);
}

template <class T>
void StateMachine<T>::ChangeState(const engine::TypeInfo* stateType) {
  if (!currentState_) throw KestrinException("Current state 无效。");
  State<T>* state = GetState(stateType);
  if (!state)
    throw KestrinException(
        Txt::FormatWith("状态机 '{0}' 不能切换到不存在的 state '{1}'。", name_, stateType->FullName()));
  currentState_->OnLeave(*this, false);
  lastState_ = currentState_;
  lastStateTime_ = currentStateTime_;
  currentStateTime_ = 0;
  currentState_ = state;
  state->OnEnter(*this);
}

template <class T>
void StateMachine<T>::Update() {
  if (!currentState_) return;
  currentStateTime_ += static_cast<float>(engine::Engine::Current().time().deltaTime());
  currentState_->OnUpdate(*this);
}

template <class T>
void StateMachine<T>::Clear() {
  if (currentState_) currentState_->OnLeave(*this, true);
  for (const auto& state : states_) state->OnDestroy(*this);
  name_.clear();
  owner_ = nullptr;
  states_.clear();
  lastState_ = currentState_ = nullptr;
  lastStateTime_ = currentStateTime_ = 0;
  isDestroyed_ = true;
}

template <class T>
void State<T>::ChangeState(StateMachine<T>* machine, const engine::TypeInfo* stateType) {
  if (!machine) throw KestrinException("状态机无效。");
  if (!stateType) throw KestrinException("State type 无效。");
  if (!stateType->Is(State<T>::StaticType()))
    throw KestrinException(Txt::FormatWith("状态类型 '{0}' 无效。", stateType->FullName()));
  machine->ChangeState(stateType);
}

}  // namespace kestrin::runtime
