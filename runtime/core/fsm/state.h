#pragma once
// The state base of the generic finite state machine. A state is an engine object so that
// a machine can be told its states by type, and built from type names. Include
// state_machine.h, which completes it.

#include "engine/core/object.h"
#include "engine/core/type_builder.h"
#include "runtime/core/kestrin_exception.h"
#include "runtime/core/log/txt.h"

namespace kestrin::runtime {

template <class T>
class StateMachine;

template <class T>
class State : public engine::Object {
  KESTRIN_OBJECT(State, engine::Object)

 public:
  // Once, when the machine that holds the state is built.
  virtual void OnInit(StateMachine<T>& /*machine*/) {}
  // Once, when the machine is cleared.
  virtual void OnDestroy(StateMachine<T>& /*machine*/) {}
  virtual void OnEnter(StateMachine<T>& /*machine*/) {}
  // Each update of the machine while this state is current.
  virtual void OnUpdate(StateMachine<T>& /*machine*/) {}
  // `isShutdown` is true when the machine is being cleared.
  virtual void OnLeave(StateMachine<T>& /*machine*/, bool /*isShutdown*/) {}
  // Switches `machine` to its state of `stateType` at once. A null machine raises
  // KestrinException "状态机无效。", a null type "State type 无效。", a type that is no
  // state of this machine's kind "状态类型 '<full name>' 无效。"; then as
  // StateMachine::ChangeState.
  virtual void ChangeState(StateMachine<T>* machine, const engine::TypeInfo* stateType);

 protected:
  State() = default;
};

template <class T>
const engine::TypeInfo& State<T>::StaticType() {
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<State<T>>("Kestrin.Runtime.State`1[" + T::StaticType().FullName() + "]");
  return type;
}

}  // namespace kestrin::runtime
