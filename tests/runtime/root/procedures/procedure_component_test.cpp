/*
 * Checks how the procedure component builds its state machine from scene values, enters the entry
 * procedure and switches between procedures on request from Lua. The Lua classes write to a
 * journal and count their updates, which lets the tests fix the exact frame of a switch and the
 * order of leave and enter calls. A request made through PrepareToNextProcedure waits for the next
 * update, while ChangeState acts at once. The parameterised suite at the end covers scene values
 * from which no machine can be built.
 */
#include "runtime/root/procedures/procedure_component.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/root/procedures/procedure_state.h"
#include "runtime/root/procedures/procedure_state_machine.h"
#include "tests/runtime/lua/lua_host_fixture.h"

namespace kestrin::runtime {
namespace {

using engine::LogChannel;
using nlohmann::json;
using ::testing::ElementsAre;

// The Lua classes of the two Lua-driven procedures: each function notes its call; the login
// procedure asks for the procedure in the global `wanted` at its next Lua update.
constexpr const char* kProcedureScripts = R"(
updates = { ProcedureLogin = 0, ProcedurePlaying = 0 }
instances = {}
local classes = {
  ProcedureLogin = {
    OnEnter = function(self, machine) note("login enter " .. machine.CurrentStateName) end,
    OnUpdate = function(self, machine)
      updates.ProcedureLogin = updates.ProcedureLogin + 1
      if wanted then self.cs:PrepareToNextProcedure(wanted) wanted = nil end
      if switchNow then switchNow = nil self.cs:ChangeState(machine, "ProcedurePlaying") end
    end,
    OnLeave = function(self, machine) note("login leave") end,
  },
  ProcedurePlaying = {
    OnEnter = function(self, machine) note("playing enter after " .. machine.LastStateName) end,
    OnUpdate = function(self) updates.ProcedurePlaying = updates.ProcedurePlaying + 1 end,
    OnLeave = function(self) note("playing leave") end,
  },
}
function __CREATE_PROCEDURE_LUA_CLASS_FROM_CS(instance, name)
  note("procedure " .. name)
  instances[name] = instance
  for key, fn in pairs(classes[name] or {}) do
    instance[key] = function(machine) return fn(instance, machine) end
  end
end
)";

// This function hides the component class of the same name inside the unnamed namespace, which is
// why the tests write runtime::ProcedureComponent when they mean the class.
json ProcedureComponent(const json& names, const std::string& entry) {
  return {{"type", "Kestrin.Runtime.ProcedureComponent"},
          {"fields", {{"m_ProcedureTypeNames", names}, {"m_EntryProcedureTypeName", entry}}}};
}

class ProcedureTest : public testing::LuaHostTest {
 protected:
  // The host with the login and playing procedures, login first.
  void BootProcedures(const std::string& entry = "Kestrin.Runtime.ProcedureLogin") {
    json components = AllComponents();
    components.push_back(
        ProcedureComponent({"Kestrin.Runtime.ProcedureLogin", "Kestrin.Runtime.ProcedurePlaying"}, entry));
    BootHost(components);
    // The scripts are added before the first frame, but their factory function exists only after
    // the entry script has run.
    AddEntry(kProcedureScripts);
    Frame();  // the start hooks build the procedures
    procedures = KestrinComponentsGroup::Find<runtime::ProcedureComponent>();
    // Connected after the machine is built and before a test starts the entry procedure, so the
    // list also holds the very first switch.
    procedures->procedureEntered.Connect(
        [this](const ProcedureSwitch& entered) { switches.push_back(entered.left + " -> " + entered.entered); });
  }
  int Updates(const std::string& procedure) {
    // Gives -1 when the Lua value is no integer, so a missing counter cannot pass for zero
    // updates.
    return RunLua("return updates." + procedure)[0].AsInteger().value_or(-1);
  }

  // Points into the scene without owning the component; it must not be used once the component is
  // destroyed.
  runtime::ProcedureComponent* procedures = nullptr;
  std::vector<std::string> switches;
};

TEST_F(ProcedureTest, RequestedProcedureIsEnteredAtTheNextUpdateWithOneRecordLine) {
  BootProcedures();
  procedures->StartEntryProcedure();
  EXPECT_TRUE(procedures->EntryProcedureStarted());
  // The factory call comes before the enter call, because the Lua class must be in place to
  // receive it.
  EXPECT_THAT(Journal(), ElementsAre("procedure ProcedureLogin", "login enter Kestrin.Runtime.ProcedureLogin"));

  Frame(88);
  // Only sets a global. The login script reads it in its next update, clears it and passes the
  // name on, so the request is made once.
  RunLua("wanted = 'ProcedurePlaying'");
  Frame();  // the login script asks in its update: no switch in this frame
  EXPECT_EQ(procedures->CurrentProcedure()->Type().Name(), "ProcedureLogin");
  // A record line is written when a procedure is left, so nothing is recorded while the request is
  // pending.
  EXPECT_TRUE(procedures->RuntimeProcedureRecordInfos().empty());

  Frame();  // 90 frames of 1/60 s: the login procedure leaves after 1.50 s
  EXPECT_EQ(procedures->CurrentProcedure()->Type().Name(), "ProcedurePlaying");
  EXPECT_THAT(procedures->RuntimeProcedureRecordInfos(), ElementsAre("Kestrin.Runtime.ProcedureLogin\t（1.50秒）"));
  std::vector<std::string> journal = Journal();
  EXPECT_THAT(
      std::vector<std::string>(journal.begin() + 2, journal.end()),
      ElementsAre("login leave", "procedure ProcedurePlaying", "playing enter after Kestrin.Runtime.ProcedureLogin"));
  // The first switch has nothing on its left side because no procedure was active before the
  // entry.
  EXPECT_THAT(switches, ElementsAre(" -> Kestrin.Runtime.ProcedureLogin",
                                    "Kestrin.Runtime.ProcedureLogin -> Kestrin.Runtime.ProcedurePlaying"));
  // The switch is made inside the login procedure's update, whose own Lua update still runs.
  EXPECT_EQ(Updates("ProcedureLogin"), 90);
  // Playing was entered in this frame but gets its first update in the following one.
  EXPECT_EQ(Updates("ProcedurePlaying"), 0);
  Frame();
  EXPECT_EQ(Updates("ProcedurePlaying"), 1);
}

TEST_F(ProcedureTest, BadRequestsFromTheScriptsFailOnceAndUpdatesGoOn) {
  BootProcedures();
  procedures->StartEntryProcedure();
  // A name that is no framework type fails in the call.
  std::string failure = RunLua(R"(
    local ok, message = pcall(function() instances.ProcedureLogin.cs:PrepareToNextProcedure("NoSuchProcedure") end)
    return tostring(message))")[0]
                            .AsString()
                            .value_or("");
  // The name is rejected inside the call and arrives in Lua as an error that pcall can catch, so
  // no pending request is left behind.
  EXPECT_THAT(failure, ::testing::HasSubstr("State type 无效。"));
  EXPECT_EQ(procedures->CurrentProcedure()->NextProcedure(), nullptr);

  // A framework type that is no procedure fails at the next update, once.
  RunLua("wanted = 'Root'");
  // The first frame makes the request and the second tries the switch and throws before the Lua
  // update. The remaining three run normally, which gives 1 + 3 = 4 counted updates and a single
  // error, as the request is not tried again.
  Frame(5);
  std::vector<std::string> errors = log().Texts(LogChannel::Error);
  EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                          [](const std::string& line) {
                            return line.find("状态类型 'Kestrin.Runtime.Root' 无效。") != std::string::npos;
                          }),
            1);
  // A record line exists although the switch failed and the login procedure is still the current
  // one.
  EXPECT_EQ(procedures->RuntimeProcedureRecordInfos().size(), 1u);
  EXPECT_EQ(procedures->CurrentProcedure()->Type().Name(), "ProcedureLogin");
  EXPECT_EQ(Updates("ProcedureLogin"), 4);  // the failing update ends at the throw; the others run
}

TEST_F(ProcedureTest, ScriptsSwitchAtOnceWithTheMachineTheyAreGiven) {
  BootProcedures();
  procedures->StartEntryProcedure();
  Frame(2);
  RunLua("switchNow = true");
  // One frame is enough here, against two for a prepared request, because the script changes the
  // state directly in its own update. Two frames and this one make 3/60 s, the 0.05 s in the
  // record.
  Frame();
  EXPECT_EQ(procedures->CurrentProcedure()->Type().Name(), "ProcedurePlaying");
  EXPECT_THAT(procedures->RuntimeProcedureRecordInfos(), ElementsAre("Kestrin.Runtime.ProcedureLogin\t（0.05秒）"));
  // Checks identity in both directions: the component's current procedure is the object the Lua
  // instance holds, and that object leads back to the same Lua table.
  EXPECT_EQ(RunLua(R"(
    local component = Kestrin.Runtime.KestrinComponentsGroup.GetComponent("ProcedureComponent")
    return component.CurrentProcedure == instances.ProcedurePlaying.cs and component.CurrentProcedure.lua.lua ==
      instances.ProcedurePlaying)")[0]
                .AsBool(),
            true);
}

TEST_F(ProcedureTest, ProcedureWithoutTheScriptsFactoryRunsItsOwnPart) {
  BootProcedures("Kestrin.Runtime.ProcedurePlaying");
  procedures->StartEntryProcedure();  // the entry script has not run: no factory bound
  EXPECT_TRUE(log().Contains(LogChannel::Error, "LuaCreateProcedureLuaClassFromCSEventDelegate 无效。"));
  EXPECT_EQ(procedures->CurrentProcedure()->Type().Name(), "ProcedurePlaying");
  // The missing factory is logged but does not stop the entry; the procedure simply has no Lua
  // side.
  EXPECT_FALSE(procedures->CurrentProcedure()->lua().IsValid());
  Frame(30);
  // Thirty frames of 1/60 s make half a second. The tolerance allows for rounding in the summed
  // float steps.
  EXPECT_NEAR(procedures->CurrentProcedureTime(), 0.5f, 1e-4f);
}

TEST_F(ProcedureTest, DestroyingTheComponentShutsTheCurrentProcedureDown) {
  BootProcedures();
  procedures->StartEntryProcedure();
  // Holds a share of the machine so that it outlives the component and can still be asked whether
  // it was destroyed.
  std::shared_ptr<ProcedureStateMachine> machine = procedures->StateMachine()->shared_from_this();
  world().Destroy(procedures);
  Frame();
  // Shutting down runs the leave function of the active procedure, so Lua code can rely on it when
  // the component goes away as well as on a switch.
  EXPECT_EQ(Journal().back(), "login leave");
  EXPECT_TRUE(machine->IsDestroyed());
}

// Boot-scene values that build no machine: the first frame says why, and the start fails.
struct BadNames {
  const char* name;
  json names;
  std::string entry;
  std::string error;
};

// Uses the plain runtime fixture, since the build fails before any Lua class would be needed.
class ProcedureBuildTest : public testing::RuntimeTest, public ::testing::WithParamInterface<BadNames> {};

TEST_P(ProcedureBuildTest, LogsAndLeavesNoMachine) {
  Boot(
      {{"objects", {{{"name", "Kestrin"}, {"components", {ProcedureComponent(GetParam().names, GetParam().entry)}}}}}});
  Frame();
  EXPECT_TRUE(log().Contains(LogChannel::Error, GetParam().error));
  auto* procedures = KestrinComponentsGroup::Find<runtime::ProcedureComponent>();
  EXPECT_EQ(procedures->StateMachine(), nullptr);
  // EXPECT_THROW checks only the exception's type, so the inner block compares the message first
  // and then throws the same exception on.
  EXPECT_THROW(
      {
        try {
          procedures->StartEntryProcedure();
        } catch (const KestrinException& e) {
          EXPECT_STREQ(e.what(), "必须先初始化 ProcedureStateMachine。");
          throw;
        }
      },
      KestrinException);
  EXPECT_THROW(procedures->CurrentProcedure(), KestrinException);
  EXPECT_FALSE(procedures->EntryProcedureStarted());
}

// One unknown name spoils the whole build even though the entry is valid. Root is a known type but
// no procedure, so it fails at creation and not at lookup. An entry outside the list and an empty
// list give the same message, because in both the entry cannot be found among the built
// procedures.
INSTANTIATE_TEST_SUITE_P(Cases, ProcedureBuildTest,
                         ::testing::Values(BadNames{"UnknownType",
                                                    {"Kestrin.Runtime.ProcedureLogin", "Kestrin.Runtime.NoSuch"},
                                                    "Kestrin.Runtime.ProcedureLogin",
                                                    "无法找到 procedure 类型 'Kestrin.Runtime.NoSuch'."},
                                           BadNames{"NoProcedureType",
                                                    {"Kestrin.Runtime.Root"},
                                                    "Kestrin.Runtime.Root",
                                                    "无法创建 procedure 实例 'Kestrin.Runtime.Root'."},
                                           BadNames{"EntryNotAmongThem",
                                                    {"Kestrin.Runtime.ProcedurePlaying"},
                                                    "Kestrin.Runtime.ProcedureLogin",
                                                    "入口 procedure 无效。"},
                                           BadNames{"NoNames", json::array(), "Kestrin.Runtime.ProcedureLogin",
                                                    "入口 procedure 无效。"}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kestrin::runtime
