// Mini Lua behaviours: the wake-up, injections, the life cycle, relays and helpers.
#include "mini_runtime/lua/mini_lua_behaviour.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics2d/contacts_2d.h"
#include "engine/physics3d/box_collider_3d.h"
#include "engine/render/render_components.h"
#include "engine/ui/widgets.h"
#include "mini_runtime/core/mini_kestrin_exception.h"
#include "mini_runtime/lua/mini_lua_handler.h"
#include "runtime/core/kestrin_exception.h"
#include "runtime/root/runtime_registry.h"
#include "tests/support/mini_fixture.h"

namespace kestrin::mini {
namespace {

using ::testing::ElementsAre;
using Kind = MiniLuaInjection::InjectionType;
namespace lua = engine::lua;

// The factory makes a class {name = ...} and gives the instance functions that note
// their calls in the global `calls`; `relays` names the relay functions it adds.
constexpr const char* kBridges = R"(
calls = {}
local function note(text) calls[#calls + 1] = text end
__MINI_CREATE_LUA_CLASS_FROM_CS = function(instance, name)
  local class = {name = name}
  note("create:" .. name)
  instance.Awake = function() note("Awake:" .. name) end
  instance.Start = function() note("Start:" .. name) end
  instance.Proc = function() note("Proc:" .. name) end
  instance.OnDestroy = function() note("OnDestroy:" .. name) end
  instance.OnTriggerEnter2D = function(other) note("enter2D:" .. other.gameObject.name) end
  instance.OnTriggerExit2D = function(other) note("exit2D:" .. other.gameObject.name) end
  instance.OnCollisionEnter2D = function(c) note("hit2D:" .. c.collider.gameObject.name .. "<" .. c.gameObject.name) end
  instance.OnCollisionStay3D = function(c) note("stay3D:" .. c.gameObject.name) end
  return class
end
)";

// Fixture for tests that run inside a mini game. A test assigns env from EnterMiniGame before it
// calls Calls(), which reads through that pointer.
class MiniLuaBehaviourTest : public testing::MiniTest {
 protected:
  // Adds a behaviour that runs one script in the plain pattern. It is not woken here, so a test
  // can still set injections, flags or another pattern before calling AwakeAppended.
  MiniLuaBehaviour* Make(const std::string& objectName, const std::string& script,
                         engine::GameObject* parent = nullptr) {
    engine::GameObject* object = world().CreateObject(objectName);
    if (parent) object->SetParent(parent, false);
    auto* behaviour = object->AddComponent<MiniLuaBehaviour>();
    behaviour->m_LuaScriptNamesNone = {script};
    return behaviour;
  }
  // Takes the notes and leaves the list empty, so each check sees what happened since the previous
  // call. Some tests call it just to drop earlier notes.
  std::vector<std::string> Calls() { return TakeLuaStrings(*env, "calls"); }
  // Which field matters depends on the kind: Variant carries plain values as text, Obj the scene
  // object, and InfoEx the component or script name to look for on it.
  static MiniLuaInjection Injection(Kind kind, std::string name, engine::Object* obj, std::string variant = "",
                                    std::string infoEx = "") {
    MiniLuaInjection injection;
    injection.InjectionTypeName = kind;
    injection.Name = std::move(name);
    injection.Obj = obj;
    injection.Variant = std::move(variant);
    injection.InfoEx = std::move(infoEx);
    return injection;
  }
  // Borrowed from the running game and null until a test enters one.
  lua::State* env = nullptr;
};

TEST_F(MiniLuaBehaviourTest, OneWakeUpThenStartProcAndDestroyInOrder) {
  env = &EnterMiniGame(kBridges);
  MiniLuaBehaviour* b = Make("Panel", "ui_panel");
  EXPECT_FALSE(b->lua().IsValid());
  b->Proc();  // before the wake-up: nothing
  b->AwakeAppended();
  // The second call must do nothing; the single create and Awake notes below prove it.
  b->AwakeAppended();
  EXPECT_THAT(Calls(), ElementsAre("create:ui_panel", "Awake:ui_panel"));
  // The table the factory returned is kept as the class, while the functions were put on the
  // instance table.
  EXPECT_EQ(b->luaClass().RawGet<std::string>(std::string("name")), "ui_panel");
  EXPECT_FALSE(b->luaClassView().IsValid());
  // The instance table links back to its behaviour as cs and to itself as lua. Raw reads are used
  // so that a global of the same name could not stand in.
  EXPECT_EQ(b->lua().RawGet<MiniLuaBehaviour*>(std::string("cs")), b);
  EXPECT_EQ(b->lua().RawGet(std::string("lua")), b->lua());
  // Get follows the metatable where RawGet does not, which is how the global string library
  // becomes visible here.
  EXPECT_TRUE(b->lua().Get(std::string("string")).IsTable());  // globals show through
  b->Proc();                                                   // "Start" has not run yet
  EXPECT_TRUE(Calls().empty());
  // Start runs during the frame after the wake-up, and Proc stays silent until it has.
  Frame();
  b->Proc();
  EXPECT_THAT(Calls(), ElementsAre("Start:ui_panel", "Proc:ui_panel"));
  // OnDestroy runs inside this call, so its note is there without another frame.
  world().DestroyImmediate(b->gameObject());
  EXPECT_THAT(Calls(), ElementsAre("OnDestroy:ui_panel"));
}

TEST_F(MiniLuaBehaviourTest, PatternsBindTheirFirstScriptOnly) {
  env = &EnterMiniGame(kBridges);
  MiniLuaBehaviour* mvvm = Make("Mvvm", "");
  mvvm->m_PatternType = MiniPatternType::MVVM;
  // Two scripts are listed, but the notes show that just the first is created and woken.
  mvvm->m_LuaScriptNamesMVVM = {"view", "view_model"};
  mvvm->m_LuaScriptCommonNameMVVM = "common";
  mvvm->AwakeAppended();
  EXPECT_THAT(Calls(), ElementsAre("create:view", "Awake:view"));
  // In this pattern the class goes into the view slot and the plain slot stays empty, the reverse
  // of the plain pattern.
  EXPECT_EQ(mvvm->luaClassView().RawGet<std::string>(std::string("name")), "view");
  EXPECT_FALSE(mvvm->luaClass().IsValid());
  EXPECT_FALSE(mvvm->luaClassViewModel().IsValid());  // past the class array
  EXPECT_EQ(mvvm->LuaScriptCommonName(), "common");

  // No Lua logic: not woken, and "Start" never runs.
  MiniLuaBehaviour* plain = Make("Plain", "");
  // With an empty script name the call returns quietly. Two frames later the one new note is the
  // Start of the other behaviour.
  plain->AwakeAppended();
  Frame(2);
  EXPECT_FALSE(plain->IsAwakeAppended());
  EXPECT_FALSE(plain->lua().IsValid());
  EXPECT_THAT(Calls(), ElementsAre("Start:view"));
}

TEST_F(MiniLuaBehaviourTest, WithoutAClassFactoryTheWakeUpStopsAndIsRetried) {
  env = &EnterMiniGame("calls = {}");
  MiniLuaBehaviour* b = Make("Panel", "ui_panel");
  // Nothing is thrown when the factory is absent. The flag stays false, and that is what allows
  // the second attempt.
  b->AwakeAppended();
  EXPECT_FALSE(b->IsAwakeAppended());
  env->DoString(kBridges);
  // Defining the global is not enough, since the game's functions are bound when it is locked.
  // Here lua is the fixture's member; in lua::Table the same word is the namespace alias, because
  // a name before :: cannot be a variable.
  lua->LockMiniGame("Game", "English", env);  // binds the factory the scripts now define
  b->AwakeAppended();
  EXPECT_TRUE(b->IsAwakeAppended());
}

TEST_F(MiniLuaBehaviourTest, InjectionsFillTheInstanceTableByKind) {
  env = &EnterMiniGame(kBridges);
  engine::GameObject* target = world().CreateObject("Target");
  auto* image = target->AddComponent<engine::Image>();
  MiniLuaBehaviour* b = Make("Panel", "ui_panel");
  // For GameObject injections InfoEx selects what is stored: three dashes mean the object itself,
  // any other text used here names a component on it.
  b->m_Injections = {Injection(Kind::GameObject, "self", target, "", "---"),
                     Injection(Kind::GameObject, "picture", target, "", "Image"),
                     Injection(Kind::GameObject, "missing", target, "", "Camera"),
                     Injection(Kind::Int32, "count", nullptr, " 42 "),
                     Injection(Kind::Float, "speed", nullptr, "1.5e1"),
                     Injection(Kind::String, "label", nullptr, "hi"),
                     Injection(Kind::Boolean, "on", nullptr, "TRUE"),
                     Injection(Kind::UI_Image, "image", image),
                     Injection(Kind::UI_Button, "notAButton", image),
                     Injection(Kind::UI_Text, "nothing", nullptr)};
  b->AwakeAppended();
  lua::Table t = b->lua();
  EXPECT_EQ(t.RawGet<engine::GameObject*>(std::string("self")), target);
  EXPECT_EQ(t.RawGet<engine::Image*>(std::string("picture")), image);
  // A component that is not on the object leaves the field unset and does not stop the wake-up.
  EXPECT_TRUE(t.RawGet(std::string("missing")).IsNil());
  // Blanks around the number are ignored, exponents are understood (1.5e1 = 15), and the boolean
  // is read without regard to case.
  EXPECT_EQ(t.RawGet(std::string("count")).AsInteger(), 42);
  EXPECT_EQ(t.RawGet(std::string("speed")).AsNumber(), 15.0);
  EXPECT_EQ(t.RawGet(std::string("label")).AsString(), "hi");
  EXPECT_EQ(t.RawGet(std::string("on")).AsBool(), true);
  EXPECT_EQ(t.RawGet<engine::Image*>(std::string("image")), image);
  // The kind asks for a Button but the object is an Image, so nothing is stored rather than a
  // value of the wrong type.
  EXPECT_TRUE(t.RawGet(std::string("notAButton")).IsNil());
  EXPECT_TRUE(t.RawGet(std::string("nothing")).IsNil());

  // A Variant that does not convert stops the wake-up before "Awake"; a fixed one wakes.
  MiniLuaBehaviour* bad = Make("Bad", "ui_bad");
  bad->m_Injections = {Injection(Kind::Int32, "count", nullptr, "4.2")};
  // Drops the notes of the first behaviour, so the check at the end covers both attempts of the
  // bad one.
  Calls();
  EXPECT_THROW(bad->AwakeAppended(), runtime::KestrinException);
  // The flag is left unset on failure, so the call can simply be repeated once the value is
  // corrected.
  EXPECT_FALSE(bad->IsAwakeAppended());
  bad->m_Injections[0].Variant = "4";
  bad->AwakeAppended();
  // One create note for two attempts: injections are filled before the factory is called, so the
  // failed attempt never reached it.
  EXPECT_THAT(Calls(), ElementsAre("create:ui_bad", "Awake:ui_bad"));
}

TEST_F(MiniLuaBehaviourTest, BehavioursInjectingEachOtherWakeOnceEachWithoutRecursing) {
  env = &EnterMiniGame(kBridges);
  MiniLuaBehaviour* a = Make("A", "a");
  MiniLuaBehaviour* b = Make("B", "b");
  // For behaviours InfoEx names the script to expect. A injects B and also itself, while B injects
  // A back, which closes the circle.
  a->m_Injections = {Injection(Kind::LuaBehaviour, "b", b, "", "b"), Injection(Kind::LuaBehaviour, "me", a, "", "a")};
  b->m_Injections = {Injection(Kind::LuaBehaviour, "a", a, "", "a"),
                     Injection(Kind::LuaBehaviour, "wrongName", a, "", "zzz")};
  // A starts, reaches its injection of B and wakes B. B finds A already on its way and does not
  // wake it again, so B finishes first and A completes afterwards.
  a->AwakeAppended();
  EXPECT_THAT(Calls(), ElementsAre("create:b", "Awake:b", "create:a", "Awake:a"));
  // What gets injected is the other behaviour's class table, not the component.
  EXPECT_EQ(a->lua().RawGet(std::string("b")), b->luaClass());
  EXPECT_TRUE(a->lua().RawGet(std::string("me")).IsNil());
  // A had no class yet when B asked for it, so the field stays nil. It is not filled in later,
  // once A has woken.
  EXPECT_TRUE(b->lua().RawGet(std::string("a")).IsNil());
  EXPECT_TRUE(b->IsAwakeAppended() && a->IsAwakeAppended());
}

TEST_F(MiniLuaBehaviourTest, AnInactiveChildIsWokenAwayFromItsInactiveParentAndPutBack) {
  env = &EnterMiniGame(kBridges);
  engine::GameObject* parent = world().CreateObject("Parent");
  // Sibling, Child and Last take places 0, 1 and 2. A child put back at the end would land on 2,
  // so the check for 1 below can tell the difference.
  world().CreateObject("Sibling")->SetParent(parent, false);
  MiniLuaBehaviour* child = Make("Child", "child", parent);
  world().CreateObject("Last")->SetParent(parent, false);
  // Both the child and its parent are inactive, so activating the child alone would not make it
  // active in the scene.
  child->gameObject()->SetActive(false);
  parent->SetActive(false);
  MiniLuaBehaviour* owner = Make("Owner", "owner");
  owner->m_Injections = {Injection(Kind::LuaBehaviour, "child", child, "", "child")};

  // Both rounds use the same owner. The first fails inside the child's injections, and the second
  // must find parent, place and activity as they were.
  for (const char* variant : {"oops", "7"}) {  // a failing child goes back too
    SCOPED_TRACE(variant);
    child->m_Injections = {Injection(Kind::Int32, "n", nullptr, variant)};
    // Compared as a string, since comparing the two char pointers would compare addresses.
    if (std::string(variant) == "oops")
      EXPECT_THROW(owner->AwakeAppended(), runtime::KestrinException);
    else
      owner->AwakeAppended();
    EXPECT_EQ(child->gameObject()->parent(), parent);
    EXPECT_EQ(child->gameObject()->GetSiblingIndex(), 1u);
    EXPECT_FALSE(child->gameObject()->activeSelf());
  }
  // The failed round left no notes at all, because it stopped before any class was created.
  EXPECT_THAT(Calls(), ElementsAre("create:child", "Awake:child", "create:owner", "Awake:owner"));
  EXPECT_EQ(owner->lua().RawGet(std::string("child")), child->luaClass());
}

TEST_F(MiniLuaBehaviourTest, ProcWalksLiveActiveEmbeddedBehavioursThatUseIt) {
  env = &EnterMiniGame(kBridges);
  MiniLuaBehaviour* owner = Make("Owner", "owner");
  MiniLuaBehaviour* used = Make("Used", "used");
  MiniLuaBehaviour* unused = Make("Unused", "unused");
  MiniLuaBehaviour* hidden = Make("Hidden", "hidden");
  MiniLuaBehaviour* gone = Make("Gone", "gone");
  for (MiniLuaBehaviour* b : {owner, used, unused, hidden, gone}) b->AwakeAppended();
  // The flag stays off for owner and unused, so the difference below comes from this setting.
  used->m_UseProc = hidden->m_UseProc = gone->m_UseProc = true;
  // Start has to run first, as Proc does nothing before it. Without this frame the result would be
  // empty for every behaviour.
  Frame();
  owner->luaBehavioursEmbedded_ = {used, unused, hidden, gone};
  hidden->gameObject()->SetActive(false);
  // The destroyed behaviour stays in the owner's list, so the walk has to check that an entry is
  // alive before using it.
  world().DestroyImmediate(gone->gameObject());
  Calls();
  owner->Proc();
  // The owner's own Proc runs although its flag was never set: the flag decides whether an owner
  // passes the call on to an embedded behaviour.
  EXPECT_THAT(Calls(), ElementsAre("Proc:owner", "Proc:used"));
}

TEST_F(MiniLuaBehaviourTest, RelaysPassTheNotificationsTheClassHandles) {
  env = &EnterMiniGame(kBridges);
  MiniLuaBehaviour* b = Make("Gem", "gem");
  // The gem needs a collider of its own, or the engine's contact step would have nothing to pair
  // with the ball and the rock.
  b->gameObject()->AddComponent<engine::BoxCollider2D>();
  auto* trigger = b->gameObject()->AddComponent<MiniTrigger2DLifeCyclesBehaviour>();
  auto* collider2D = b->gameObject()->AddComponent<MiniCollider2DLifeCyclesBehaviour>();
  auto* collider3D = b->gameObject()->AddComponent<MiniCollider3DLifeCyclesBehaviour>();
  // Flags and relay components are both set before the wake-up, and each relay must also sit on
  // the object that receives the contacts.
  b->m_UseTrigger2DLifeCycles = b->m_UseCollider2DLifeCycles = b->m_UseCollider3DLifeCycles = true;
  b->m_UseTrigger3DLifeCycles = true;  // no relay set: skipped
  b->m_Trigger2DLifeCyclesBehaviour = trigger;
  b->m_Collider2DLifeCyclesBehaviour = collider2D;
  b->m_Collider3DLifeCyclesBehaviour = collider3D;
  b->AwakeAppended();
  Frame();
  // Drops the create, Awake and Start notes, so the final list holds contact notes alone.
  Calls();
  // The engine's contact step delivers the 2D notifications: a trigger enters, stays and
  // leaves, then a solid box hits.
  engine::GameObject* ball = world().CreateObject("Ball");
  ball->transform()->SetPosition({0.5f, 0, 0});
  ball->AddComponent<engine::BoxCollider2D>()->isTrigger = true;
  // The first frame reports the enter and the second the stay. The class has no 2D trigger stay
  // function, so the second frame leaves no note and raises no error.
  Frame();
  Frame();
  // Far enough away to end the overlap, which the next frame reports as the exit.
  ball->transform()->SetPosition({5, 0, 0});
  Frame();
  engine::GameObject* rock = world().CreateObject("Rock");
  rock->transform()->SetPosition({-0.5f, 0, 0});
  rock->AddComponent<engine::BoxCollider2D>();
  Frame();
  // The 3D contact step feeds the 3D relay alike: the class handles only the stay.
  b->gameObject()->AddComponent<engine::BoxCollider3D>();
  rock->AddComponent<engine::BoxCollider3D>();
  Frame();
  Frame();
  // In a collision, collider belongs to the object being notified and gameObject is the other one,
  // hence Gem before Rock. The 3D enter is missing because the class has no function for it.
  EXPECT_THAT(Calls(), ElementsAre("enter2D:Ball", "exit2D:Ball", "hit2D:Gem<Rock", "stay3D:Rock"));
}

TEST_F(MiniLuaBehaviourTest, ScriptErrorsAreLoggedWithTheScriptAsOrigin) {
  // The origin runs up to the last .lua on the first line that has one here: two names on one line
  // are both kept, a second line is ignored, and a message without a script gets the fixed text.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"ui/a.lua:3: x", "ui/a.lua"},
      {"first.lua and second.lua: y", "first.lua and second.lua"},
      {"a.lua\nb.lua", "a.lua"},
      {"no script here", "Lua Exception"},
  };
  for (const auto& [message, origin] : cases) EXPECT_EQ(MiniKestrinException::LuaExceptionOrigin(message), origin);
  engine::LogCapture log;
  // One entry, on the exception channel, that the message sinks (the console) see as such.
  std::vector<std::pair<engine::LogType, std::string>> typed;
  // The sink refers to a local vector, so it is removed straight after the one call it watches.
  int sink = engine::EngineLog::AddMessageSink(
      [&](engine::LogType type, std::string_view message, std::string_view) { typed.emplace_back(type, message); });
  // Despite its name the call returns normally: it logs the error and the test carries on.
  MiniKestrinException::ThrowLuaException("ui/a.lua:3: boom");
  engine::EngineLog::RemoveMessageSink(sink);
  // The text is the origin, a colon and the whole message, so the script name appears twice.
  EXPECT_EQ(log.Count(engine::LogChannel::Error, "ui/a.lua: ui/a.lua:3: boom"), 1u);
  EXPECT_THAT(typed, ElementsAre(std::pair(engine::LogType::Exception, std::string("ui/a.lua: ui/a.lua:3: boom"))));

  // A fresh state with bindings is enough for the handler; no mini game has to be running.
  lua::State state;
  runtime::BindRuntime(state);
  BindMiniRuntime(state);
  // A nil handler and a table without func are both skipped without an error. The third call runs
  // func with the argument table, which sets got to 3.
  state.DoString(R"(
    local H = Kestrin.MiniRuntime.MiniLuaHandler
    H.Callback(nil, {})
    H.Callback({}, {})
    H.Callback({func = function(args) got = args.n end}, {n = 3})
  )");
  EXPECT_EQ(state.Globals().RawGet(std::string("got")).AsInteger(), 3);
}

}  // namespace
}  // namespace kestrin::mini
