/*
 * Follows a state machine through construction, start, switching, timing and shutdown. The test
 * states write each hook call into a journal kept by the owner, so the order of calls can be
 * compared as a list. States are handed over as a list and afterwards addressed by their type
 * object. Misuse raises an exception whose text is compared in full, and the machine is then
 * checked to be unchanged.
 */
#include "runtime/core/fsm/state_machine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/data_asset.h"
#include "tests/support/engine_fixture.h"

namespace kestrin::runtime {
namespace {

using ::testing::ElementsAre;

struct Owner {
  static const engine::TypeInfo& StaticType() {
    // Built on the first call and the same object from then on, so its address stays valid as long
    // as tests refer to the type.
    static const engine::TypeInfo type(engine::TypeInfo::Definition{.fullName = "Tests.Owner"});
    return type;
  }
  std::vector<std::string> journal;
};

// Notes every call in the owner's journal as "<name> <hook>".
class Noting : public State<Owner> {
  KESTRIN_OBJECT(Noting, State<Owner>)

 protected:
  void Note(StateMachine<Owner>& machine, const std::string& hook) {
    // The entry takes the short name of the concrete type, so a StateA object writes "StateA init"
    // and not "Noting init". It needs a non-null owner, so the machine may drop its owner only
    // after the last OnDestroy.
    machine.Owner()->journal.push_back(Type().Name() + " " + hook);
  }
  void OnInit(StateMachine<Owner>& m) override { Note(m, "init"); }
  void OnEnter(StateMachine<Owner>& m) override { Note(m, "enter"); }
  void OnUpdate(StateMachine<Owner>& m) override { Note(m, "update"); }
  // ChangeState leaves with isShutdown false and Clear with true; the journal tells the two apart.
  void OnLeave(StateMachine<Owner>& m, bool isShutdown) override { Note(m, isShutdown ? "shutdown" : "leave"); }
  void OnDestroy(StateMachine<Owner>& m) override { Note(m, "destroy"); }
};
const engine::TypeInfo& Noting::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<Noting>("Tests.Noting");
  return type;
}

class StateA : public Noting {
  KESTRIN_OBJECT(StateA, Noting)
};
const engine::TypeInfo& StateA::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<StateA>("Tests.StateA");
  return type;
}
class StateB : public Noting {
  KESTRIN_OBJECT(StateB, Noting)
};
const engine::TypeInfo& StateB::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<StateB>("Tests.StateB");
  return type;
}

class StateMachineTest : public testing::EngineTest {
 protected:
  template <class... S>
  StateMachine<Owner>::StateList States() {
    // The fold below runs from left to right, so the list follows the order of the template
    // arguments. The expected init and destroy entries rely on it.
    StateMachine<Owner>::StateList states;
    (states.push_back(std::make_unique<S>()), ...);
    return states;
  }
  // Catches KestrinException only; an exception of another type escapes and fails the test.
  std::string Failure(const std::function<void()>& call) {
    try {
      call();
    } catch (const KestrinException& e) {
      return e.what();
    }
    return "no exception";
  }

  Owner owner;
};

TEST_F(StateMachineTest, ConstructionRefusesMissingOwnerStatesAndDuplicates) {
  EXPECT_EQ(Failure([&] { StateMachine<Owner>(nullptr, States<StateA>()); }), "状态机 owner 无效。");
  EXPECT_EQ(Failure([&] { StateMachine<Owner>(&owner, {}); }), "状态机 states 无效。");
  auto withNull = States<StateA>();
  withNull.push_back(nullptr);
  EXPECT_EQ(Failure([&] { StateMachine<Owner>(&owner, std::move(withNull)); }), "状态机 states 无效。");
  // Drops anything the refused attempts above may have noted, so the list below belongs to the
  // next attempt alone.
  owner.journal.clear();
  EXPECT_EQ(Failure([&] { StateMachine<Owner>(&owner, States<StateA, StateB, StateA>()); }),
            "状态机 state 'Tests.StateA' 已经存在。");
  // The repeated StateA is found when its turn comes: the first two states have been initialised
  // by then, the third never is.
  EXPECT_THAT(owner.journal, ElementsAre("StateA init", "StateB init"));
}

TEST_F(StateMachineTest, MisuseRaisesAndLeavesTheMachineAsItWas) {
  StateMachine<Owner> machine(&owner, States<StateA>());
  EXPECT_EQ(Failure([&] { machine.ChangeState(&StateA::StaticType()); }), "Current state 无效。");
  EXPECT_EQ(Failure([&] { machine.Start(nullptr); }), "State type 无效。");
  // Three different refusals in a row: no type at all, a type that is not a state, and a state
  // type that this machine does not hold. The quotes in the third message are empty because the
  // machine was given no name.
  EXPECT_EQ(Failure([&] { machine.Start(&engine::DataAsset::StaticType()); }), "State type 'Engine.DataAsset' 无效。");
  EXPECT_EQ(Failure([&] { machine.Start(&StateB::StaticType()); }),
            "状态机 '' 不能开始一个不存在的 state 'Tests.StateB'。");
  EXPECT_FALSE(machine.IsRunning());
  machine.Start(&StateA::StaticType());
  EXPECT_EQ(Failure([&] { machine.Start(&StateA::StaticType()); }), "状态机正在执行中，不能再次开始。");
  EXPECT_EQ(Failure([&] { machine.ChangeState(&StateB::StaticType()); }),
            "状态机 '' 不能切换到不存在的 state 'Tests.StateB'。");
  // The refused switch did not leave StateA; it is still current.
  EXPECT_EQ(machine.CurrentState(), machine.GetState(&StateA::StaticType()));
  EXPECT_EQ(Failure([&] { machine.CurrentState()->ChangeState(nullptr, &StateA::StaticType()); }), "状态机无效。");
  EXPECT_EQ(Failure([&] { machine.CurrentState()->ChangeState(&machine, &engine::DataAsset::StaticType()); }),
            "状态类型 'Engine.DataAsset' 无效。");
  EXPECT_EQ(Failure([&] { machine.GetAllStates(nullptr); }), "Results 无效。");
}

TEST_F(StateMachineTest, SwitchLeavesBeforeEnteringAndKeepsTheTimeOfTheStateLeft) {
  StateMachine<Owner> machine(&owner, States<StateA, StateB>());
  machine.Start(&StateA::StaticType());
  // If the machine read the engine's elapsed time, these three frames would count and the time
  // below would be about 0.55 instead of 0.5.
  Frame(3);  // the engine's clock; the machine counts the frames it is updated in
  for (int i = 0; i < 30; ++i) {
    Frame();
    machine.Update();
  }
  owner.journal.clear();
  machine.ChangeState(&StateB::StaticType());
  EXPECT_THAT(owner.journal, ElementsAre("StateA leave", "StateB enter"));
  EXPECT_EQ(machine.LastState(), machine.GetState(&StateA::StaticType()));
  EXPECT_EQ(machine.LastStateName(), "Tests.StateA");
  // 30 updates give half a second, which is 1/60 of a second for each frame.
  EXPECT_NEAR(machine.LastStateTime(), 0.5f, 1e-4f);
  EXPECT_EQ(machine.CurrentStateTime(), 0.0f);

  engine().time().SetTimeScale(0);  // game speed 0: the time stands
  Frame();
  // With a time scale of 0 the state's time stays at 0, but OnUpdate is still called.
  machine.Update();
  EXPECT_EQ(machine.CurrentStateTime(), 0.0f);
  EXPECT_EQ(owner.journal.back(), "StateB update");

  owner.journal.clear();
  machine.ChangeState(&StateB::StaticType());  // its own type leaves and enters again
  EXPECT_THAT(owner.journal, ElementsAre("StateB leave", "StateB enter"));
}

TEST_F(StateMachineTest, ClearShutsTheCurrentStateDownAndDestroysEveryState) {
  StateMachine<Owner> machine(&owner, States<StateA, StateB>());
  machine.Start(&StateB::StaticType());
  owner.journal.clear();
  machine.Clear();
  // The current state is left first, with the shutdown flag, and then the states are destroyed in
  // list order, whichever of them was current.
  EXPECT_THAT(owner.journal, ElementsAre("StateB shutdown", "StateA destroy", "StateB destroy"));
  EXPECT_TRUE(machine.IsDestroyed());
  EXPECT_EQ(machine.Owner(), nullptr);
  EXPECT_EQ(machine.StateCount(), 0u);
  EXPECT_FALSE(machine.IsRunning());
  // The owner is null by now, so this Update must return without calling a state.
  machine.Update();  // nothing runs any more
}

}  // namespace
}  // namespace kestrin::runtime
