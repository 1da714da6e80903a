// Lua behaviours: the instance table and its injections, sub-behaviours, the life cycle,
// and the template road.

#include "runtime/lua/lua_behaviour.h"

#include "engine/core/transform.h"
#include "engine/render/render_components.h"
#include "engine/text/mesh_text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/list_view.h"
#include "engine/ui/widgets.h"
#include "runtime/core/kestrin_exception.h"
#include "runtime/resources/assets/asset_component.h"
#include "tests/runtime/lua/lua_host_fixture.h"

namespace kestrin::runtime {
namespace {

using engine::GameObject;
using engine::LogChannel;
using Kind = LuaInjection::InjectionType;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Classes that note their life; a child notes whether its class sees the parent's.
constexpr const char* kClasses = R"(
local function class(name)
  local c = {}
  c.Awake = function(self)
    local parent = c.__parentLua and (" parent " .. tostring(c.__parentLua.name)) or ""
    note(name .. ".Awake" .. parent)
  end
  c.Start = function(self) note(name .. ".Start") end
  c.OnDestroy = function(self) note(name .. ".OnDestroy") end
  c.name = name
  classes[name] = c
  return c
end
class("Panel"); class("ChildA"); class("ChildB"); class("Other")
classes.Poker = { Poke = function(self) return self.target.localPosition.x end }
classes.Params = { Awake = function(self) note("params " .. tostring(self.cs.LuaParams.greeting)) end }
)";

// Each test gets a booted host whose entry script defines the classes above. Lua functions write
// lines with note(), and the tests compare Journal() with the exact order. Nothing binds by itself
// when a behaviour is added: a test first fills in its fields, then calls AwakeAppended, or sets
// m_AutoLoadLua.
class LuaBehaviourTest : public testing::LuaHostTest {
 protected:
  // With bind false the entry script is stored but InitLuaLaunchings is not run, so the callback
  // that creates classes stays unset. A derived fixture can then load the classes by itself.
  explicit LuaBehaviourTest(bool bind = true) {
    BootHost();
    AddEntry(kClasses);
    if (bind) lua->InitLuaLaunchings();
    // Lines logged while booting are dropped here, so a test can compare Errors() with its
    // complete expected list.
    log().Clear();
  }

  GameObject* Make(const std::string& name, GameObject* parent = nullptr) { return world().CreateObject(name, parent); }
  // The component is added first and its fields are set after, so a script name or injection is
  // not there yet at the moment of AddComponent. A test that depends on creation-time binding must
  // keep the object inactive until the fields are filled in.
  LuaBehaviour* Behaviour(GameObject* object, const std::string& script, std::vector<LuaInjection> injections = {}) {
    auto* behaviour = object->AddComponent<LuaBehaviour>();
    behaviour->m_LuaScriptName = script;
    behaviour->m_Injections = std::move(injections);
    return behaviour;
  }
  // For kinds written as text in Variant. Obj stays untouched, and the text is converted only when
  // the behaviour binds, so a bad value can be set here and fails later.
  static LuaInjection Value(Kind kind, const std::string& name, const std::string& variant) {
    LuaInjection injection;
    injection.InjectionTypeName = kind;
    injection.Name = name;
    injection.Variant = variant;
    return injection;
  }
  // The kind is not checked against the object's real type, which lets tests build mismatches on
  // purpose. For sub-behaviours infoEx carries the script name that the target is expected to
  // have.
  static LuaInjection Object(Kind kind, const std::string& name, engine::Object* object,
                             const std::string& infoEx = "") {
    LuaInjection injection;
    injection.InjectionTypeName = kind;
    injection.Name = name;
    injection.Obj = object;
    injection.InfoEx = infoEx;
    return injection;
  }
  // RawGet skips the metatable, so a global or class member of the same name can't pass for an
  // injection. A key that was never set comes back as null.
  engine::Object* Injected(LuaBehaviour* behaviour, const std::string& key) {
    return behaviour->lua().RawGet<engine::Object*>(key);
  }
};

// ---- life cycle ----

TEST_F(LuaBehaviourTest, AwakeWhenBoundStartAfterTheFrameOnDestroyAtTheEnd) {
  // The exact journal after each step fixes the timing: "Awake" runs inside AwakeAppended, "Start"
  // waits for a frame, and "OnDestroy" is seen once the destroyed object has gone through the next
  // frame.
  GameObject* panel = Make("Panel");
  LuaBehaviour* behaviour = Behaviour(panel, "Panel");
  behaviour->AwakeAppended(false);
  EXPECT_THAT(Journal(), ElementsAre("Panel.Awake"));
  EXPECT_TRUE(behaviour->IsInitialized());
  EXPECT_EQ(behaviour->lua().RawGet<LuaBehaviour*>(std::string("cs")), behaviour);
  // The instance table holds itself under "lua" and its component under "cs". Both are read raw,
  // so they are the instance's own keys and not found through its metatable.
  EXPECT_EQ(behaviour->lua().RawGet(std::string("lua")), behaviour->lua());
  // Globals are seen through the instance.
  EXPECT_TRUE(behaviour->lua().Get(std::string("Kestrin")).IsTable());
  behaviour->AwakeAppended(false);  // a second call does nothing
  Frame();
  EXPECT_THAT(Journal(), ElementsAre("Panel.Awake", "Panel.Start"));
  world().Destroy(panel);
  Frame();
  EXPECT_THAT(Journal(), ElementsAre("Panel.Awake", "Panel.Start", "Panel.OnDestroy"));
}

TEST_F(LuaBehaviourTest, StartWaitsForTheBindingWhenTheObjectStartsFirst) {
  // The opposite order to the test above: the object passes its start phase while still unbound,
  // so "Start" has to be made up for after the binding, in the same frame.
  LuaBehaviour* behaviour = Behaviour(Make("Panel"), "Panel");
  // The start hook runs at the frame's start phase; the binding comes later in that frame.
  engine().Post([behaviour] { behaviour->AwakeAppended(false); });
  Frame();
  EXPECT_THAT(Journal(), ElementsAre("Panel.Awake", "Panel.Start"));
  // Further frames must not run "Start" again, so the journal stays at its two lines.
  Frame(3);
  EXPECT_EQ(Journal().size(), 2u);
}

TEST_F(LuaBehaviourTest, AutoLoadBindsAtCreation) {
  GameObject* panel = Make("Panel");
  // The object is inactive while the script name and m_AutoLoadLua are set. Activating it
  // afterwards lets the component wake with its fields complete; on an active object it could wake
  // with an empty script name.
  panel->SetActive(false);
  LuaBehaviour* behaviour = Behaviour(panel, "Panel");
  behaviour->m_AutoLoadLua = true;
  panel->SetActive(true);
  EXPECT_THAT(Journal(), ElementsAre("Panel.Awake"));
}

// The classes exist in Lua but the host's callbacks were never bound. This separates a missing
// class-creation callback from a missing class.
class UnboundClassCallbackTest : public LuaBehaviourTest {
 protected:
  UnboundClassCallbackTest() : LuaBehaviourTest(/*bind=*/false) {
    // InitLuaLaunchings did not run the entry script, so the class system and the classes are run
    // directly. Without them the test would not show that the callback alone is what is absent.
    RunLua(std::string(testing::kClassSystem) + kClasses);
  }
};

TEST_F(UnboundClassCallbackTest, BehaviourStaysUnboundAndCallsNothing) {
  LuaBehaviour* behaviour = Behaviour(Make("Panel"), "Panel");
  behaviour->AwakeAppended(false);
  Frame(3);
  // ElementsAre with one line also proves that the three frames did not retry and log the error
  // again.
  EXPECT_THAT(Errors(), ElementsAre("LuaCreateLuaClassFromCSEventDelegate 无效。"));
  EXPECT_FALSE(behaviour->IsInitialized());
  EXPECT_THAT(Journal(), IsEmpty());
}

TEST_F(LuaBehaviourTest, LuaSurfaceOfTheBehaviour) {
  LuaBehaviour* behaviour = Behaviour(Make("Panel"), "Panel", {Value(Kind::String, "title", "hello")});
  behaviour->m_PrefabType = PrefabType::UIMain;
  // The field is stored as an int, hence the cast. Lua sees it both as the enum value and through
  // UseCommonClickCloseView, which reads true once this type is set.
  behaviour->m_useCommonClickCloseType = static_cast<int>(UICommonClickCloseType::AlphaBgBtn);
  behaviour->AwakeAppended(false);
  engine::lua::Function probe(RunLua(R"(return function(cs)
    return cs.LuaScriptName, cs.PrefabType == Kestrin.Runtime.PrefabType.UIMain, cs.UseCommonClickCloseView,
           cs.UseCommonClickCloseType == Kestrin.Runtime.UICommonClickCloseType.AlphaBgBtn,
           cs.Injections[1].Name, cs.Injections[1].InjectionTypeName == Kestrin.Runtime.LuaInjection.InjectionType.String,
           cs.lua.title, cs.luaClass.name, type(cs.LuaProc)
  end)")[0]);
  // The behaviour is passed as a plain engine::Object*, yet Lua reaches members of LuaBehaviour on
  // it, so the binding has to find the object's real type.
  auto values = probe.CallMulti(static_cast<engine::Object*>(behaviour));
  EXPECT_EQ(values[0].AsString(), "Panel");
  // The results follow the order of the return list above: 1, 2, 3 and 5 are comparisons or flags,
  // the rest are strings. Adding a value in the middle shifts these indices.
  for (int i : {1, 2, 3, 5}) EXPECT_EQ(values[i].AsBool(), true) << i;
  EXPECT_EQ(values[4].AsString(), "title");
  EXPECT_EQ(values[6].AsString(), "hello");
  EXPECT_EQ(values[7].AsString(), "Panel");
  // An unset LuaProc shows in Lua as nil, so scripts can test it directly.
  EXPECT_EQ(values[8].AsString(), "nil");
}

TEST_F(LuaBehaviourTest, RequireDuringTeardownFindsNothingAndFailsInLua) {
  // The environment is gone after the teardown: the script reports through the log. The
  // entry script is indexed and still in its open bundle, yet no longer found.
  RunLua(R"(classes.Tear = { OnDestroy = function(self)
    package.loaded.main = nil
    local ok, message = pcall(require, "main")
    Kestrin.Runtime.Log.Error("late require " .. tostring(ok) .. ": " .. tostring(message:match("module 'main' not found")))
  end })");
  // A screen under the framework object: its destruction hook runs after the Lua component's.
  GameObject* screen = Make("Screen", lua->gameObject()->FindChild("Holder"));
  // The script clears package.loaded.main before it calls require. Otherwise require would return
  // the cached module and never search for it, and the test would pass no judgement on the lookup.
  Behaviour(screen, "Tear")->AwakeAppended(false);
  // Destroying the framework object takes the Lua component and the screen together. "OnDestroy"
  // still has to run at that point, with its require failing as an ordinary Lua error that pcall
  // catches.
  world().DestroyImmediate(lua->gameObject());
  EXPECT_TRUE(log().Contains(LogChannel::Error, "late require false: module 'main' not found"));
}

// ---- object kinds ----

struct ObjectKindCase {
  Kind kind;
  const engine::TypeInfo* type;  // the component added; null: the object itself or its transform
};

TEST_F(LuaBehaviourTest, EveryObjectKindInjectsItsObjectOfThatType) {
  using namespace engine;
  // One row for each kind that takes an object, apart from the sub-behaviour kind. The two rows
  // without a type are told apart by their kind: Transform takes the part's transform, SceneObject
  // the part itself.
  const std::vector<ObjectKindCase> cases = {
      {Kind::SceneObject, nullptr},
      {Kind::SpriteRenderer, &SpriteRenderer::StaticType()},
      {Kind::Tilemap, &Tilemap::StaticType()},
      {Kind::UI_Text, &Text::StaticType()},
      {Kind::UI_Image, &Image::StaticType()},
      {Kind::UI_Button, &Button::StaticType()},
      {Kind::UI_Scrollbar, &Scrollbar::StaticType()},
      {Kind::UI_ScrollRect, &ScrollRect::StaticType()},
      {Kind::UI_Toggle, &Toggle::StaticType()},
      {Kind::UI_Slider, &Slider::StaticType()},
      {Kind::UI_Dropdown, &Dropdown::StaticType()},
      {Kind::UI_InputField, &InputField::StaticType()},
      {Kind::UI_Canvas, &Canvas::StaticType()},
      {Kind::Camera, &Camera::StaticType()},
      {Kind::ParticleSystem, &ParticleSystem::StaticType()},
      {Kind::Light, &Light::StaticType()},
      {Kind::Transform, nullptr},
      {Kind::ScrollView, &ListView::StaticType()},
      {Kind::CanvasGroup, &CanvasGroup::StaticType()},
      {Kind::UI_MeshText, &MeshText::StaticType()},
      {Kind::UI_MeshTextInputField, &MeshInputField::StaticType()},
      {Kind::UI_MeshTextDropdown, &MeshDropdown::StaticType()},
      {Kind::UI_MeshTextWorld, &WorldText::StaticType()},
  };
  std::vector<LuaInjection> injections;
  std::vector<engine::Object*> expected;
  GameObject* holder = Make("Parts");
  for (size_t i = 0; i < cases.size(); ++i) {
    GameObject* part = Make("part" + std::to_string(i), holder);
    // The branches give different pointer types, so they are cast to engine::Object* for the
    // conditional expression to compile.
    engine::Object* object = cases[i].type ? static_cast<engine::Object*>(part->AddComponent(*cases[i].type))
                             : cases[i].kind == Kind::Transform ? static_cast<engine::Object*>(part->transform())
                                                                : part;
    expected.push_back(object);
    injections.push_back(Object(cases[i].kind, "k" + std::to_string(i), object));
  }
  // A reminder to extend the table when a kind is added: 23 rows here, plus the sub-behaviour,
  // Int32, Float, Boolean and String, make 28.
  ASSERT_EQ(injections.size() + 5, 28u);  // with the sub-behaviour and the four plain values
  LuaBehaviour* behaviour = Behaviour(Make("Panel"), "Panel", injections);
  behaviour->AwakeAppended(false);
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(Injected(behaviour, "k" + std::to_string(i)), expected[i]) << "kind " << static_cast<int>(cases[i].kind);
}

TEST_F(LuaBehaviourTest, ObjectOfAnotherTypeOrDestroyedLeavesTheKeyUnset) {
  GameObject* part = Make("Part");
  auto* image = part->AddComponent<engine::Image>();
  GameObject* gone = Make("Gone");
  // Four of the five entries must be skipped: an image given as text, an object given as a
  // transform, a destroyed object and a null one. The valid image comes after three bad ones,
  // which shows that a skipped entry does not end the loop.
  LuaBehaviour* behaviour = Behaviour(Make("Panel"), "Panel",
                                      {Object(Kind::UI_Text, "text", image), Object(Kind::Transform, "transform", part),
                                       Object(Kind::SceneObject, "gone", gone), Object(Kind::UI_Image, "image", image),
                                       Object(Kind::UI_Text, "none", nullptr)});
  // Destroyed after it was put in the list and before the binding, so the injection holds a
  // reference to an object that is already gone.
  world().DestroyImmediate(gone);
  behaviour->AwakeAppended(false);
  EXPECT_EQ(Injected(behaviour, "text"), nullptr);
  EXPECT_EQ(Injected(behaviour, "transform"), nullptr);  // an object is no transform
  EXPECT_EQ(Injected(behaviour, "gone"), nullptr);
  EXPECT_EQ(Injected(behaviour, "image"), image);
  EXPECT_THAT(Journal(), ElementsAre("Panel.Awake"));
}

TEST_F(LuaBehaviourTest, DestroyedObjectUsedFromLuaRaisesALuaError) {
  GameObject* target = Make("Target");
  LuaBehaviour* behaviour = Behaviour(Make("Panel"), "Poker", {Object(Kind::Transform, "target", target->transform())});
  behaviour->AwakeAppended(false);
  // Get follows the metatable, unlike RawGet. The function is called without arguments and still
  // reads self.target, so what the instance hands out already carries its self.
  engine::lua::Function poke(behaviour->lua().Get(std::string("Poke")));
  EXPECT_EQ(poke.Call<double>(), 0.0);
  world().DestroyImmediate(target);
  try {
    // Lua still holds the wrapper of the destroyed transform. Reading localPosition through it
    // must raise a Lua error, which arrives here as a C++ LuaError, and must not touch the freed
    // object.
    poke.Call();
    ADD_FAILURE() << "no error";
  } catch (const engine::lua::LuaError& e) {
    EXPECT_THAT(e.what(), HasSubstr("destroyed"));
  }
  Frame();
}

// ---- plain values ----

struct VariantCase {
  Kind kind;
  const char* text;
  const char* expected;  // the injected value as Lua's tostring shows it; null: conversion error
};

class LuaVariantTest : public LuaBehaviourTest, public ::testing::WithParamInterface<VariantCase> {};

// A failed conversion leaves AwakeAppended as an exception, before "Awake" has run and with the
// behaviour still uninitialised. An injected object of the wrong type, by contrast, is only left
// out.
TEST_P(LuaVariantTest, VariantConvertsInTheInvariantCultureOrFailsTheBinding) {
  const VariantCase& c = GetParam();
  LuaBehaviour* behaviour = Behaviour(Make("Panel"), "Panel", {Value(c.kind, "value", c.text)});
  if (!c.expected) {
    EXPECT_THROW(behaviour->AwakeAppended(false), KestrinException);
    EXPECT_FALSE(behaviour->IsInitialized());
    EXPECT_THAT(Journal(), IsEmpty());
    return;
  }
  behaviour->AwakeAppended(false);
  // math.type tells integer from float and gives no type name for non-numbers, so type() supplies
  // "boolean" or "string". Without it an Int32 injected as 3.0 would pass as a plain number.
  engine::lua::Function show(
      RunLua("return function(t) return math.type(t.value) or type(t.value), tostring(t.value) end")[0]);
  auto results = show.CallMulti(behaviour->lua());
  EXPECT_EQ(*results[1].AsString(), c.expected);
  const char* type = c.kind == Kind::Int32     ? "integer"
                     : c.kind == Kind::Float   ? "float"
                     : c.kind == Kind::Boolean ? "boolean"
                                               : "string";
  EXPECT_EQ(*results[0].AsString(), type);
}

// Numbers may have outer spaces and a sign: "  -7 " gives -7. Int32 ends at 2147483647, so
// 2147483648 fails. Float has single-precision range: "1e-50" sinks to 0.0 while "1e40" is too
// large and fails. A comma is no decimal point. Strings keep their spaces and may be empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, LuaVariantTest,
    ::testing::Values(VariantCase{Kind::Int32, "42", "42"}, VariantCase{Kind::Int32, "  -7 ", "-7"},
                      VariantCase{Kind::Int32, "+3", "3"}, VariantCase{Kind::Int32, "-2147483648", "-2147483648"},
                      VariantCase{Kind::Int32, "2147483648", nullptr}, VariantCase{Kind::Int32, "4.5", nullptr},
                      VariantCase{Kind::Int32, "", nullptr}, VariantCase{Kind::Int32, "1 2", nullptr},
                      VariantCase{Kind::Int32, "0x10", nullptr}, VariantCase{Kind::Float, "1.5", "1.5"},
                      VariantCase{Kind::Float, " -2.5e2 ", "-250.0"}, VariantCase{Kind::Float, ".5", "0.5"},
                      VariantCase{Kind::Float, "3", "3.0"}, VariantCase{Kind::Float, "1e-50", "0.0"},
                      VariantCase{Kind::Float, "1,5", nullptr}, VariantCase{Kind::Float, "1e40", nullptr},
                      VariantCase{Kind::Float, "inf", nullptr}, VariantCase{Kind::Float, "nan", nullptr},
                      VariantCase{Kind::Float, "", nullptr}, VariantCase{Kind::Float, "1e", nullptr},
                      VariantCase{Kind::Boolean, "true", "true"}, VariantCase{Kind::Boolean, " FALSE ", "false"},
                      VariantCase{Kind::Boolean, "True", "true"}, VariantCase{Kind::Boolean, "yes", nullptr},
                      VariantCase{Kind::Boolean, "", nullptr}, VariantCase{Kind::String, "", ""},
                      VariantCase{Kind::String, " as is ", " as is "}));

// ---- sub-behaviours ----

class SubBehaviourTest : public LuaBehaviourTest {
 protected:
  // Panel -> Hidden (inactive) -> [ChildA, Spacer, ChildB (itself inactive)].
  SubBehaviourTest() {
    panel = Make("Panel");
    hidden = Make("Hidden", panel);
    // Both children are inactive in the hierarchy, so no activation can wake them. Whatever they
    // note in these tests comes from the parent's binding or a direct call.
    hidden->SetActive(false);
    childA = Behaviour(Make("ChildA", hidden), "ChildA");
    Make("Spacer", hidden);
    childB = Behaviour(Make("ChildB", hidden), "ChildB");
    // ChildB is also inactive by its own flag, so a test can tell whether binding restores
    // activeSelf and not only the inactivity taken from Hidden.
    childB->gameObject()->SetActive(false);
  }
  // Sibling order is part of the check. Spacer stands between the children, so one put back at the
  // end would give a different list.
  std::vector<std::string> ChildNames() const {
    std::vector<std::string> names;
    for (size_t i = 0; i < hidden->childCount(); ++i) names.push_back(hidden->GetChild(i)->name());
    return names;
  }

  GameObject* panel = nullptr;
  GameObject* hidden = nullptr;
  LuaBehaviour* childA = nullptr;
  LuaBehaviour* childB = nullptr;
};

TEST_F(SubBehaviourTest, ParentAwakesFirstThenEachChildSeeingItsParent) {
  LuaBehaviour* parent =
      Behaviour(panel, "Panel",
                {Object(Kind::LuaBehaviour, "a", childA, "ChildA"), Object(Kind::LuaBehaviour, "b", childB, "ChildB")});
  parent->AwakeAppended(false);
  EXPECT_THAT(Journal(), ElementsAre("Panel.Awake", "ChildA.Awake parent Panel", "ChildB.Awake parent Panel"));
  // The parent's key holds the child's luaClass, not its component or its C# side, so scripts can
  // call the child directly.
  EXPECT_EQ(parent->lua().RawGet(std::string("a")), childA->luaClass());
  EXPECT_EQ(parent->lua().RawGet(std::string("b")), childB->luaClass());
  EXPECT_EQ(parent->SubLuaBehaviours().size(), 2u);
  EXPECT_TRUE(childA->IsInitialized());
  // Back in their places, inactive as they were.
  EXPECT_THAT(ChildNames(), ElementsAre("ChildA", "Spacer", "ChildB"));
  EXPECT_FALSE(childB->gameObject()->activeSelf());
  EXPECT_FALSE(childA->gameObject()->activeInHierarchy());
}

TEST_F(SubBehaviourTest, ChildGoesBackUnderItsParentWhenItsConversionFails) {
  // "many" is no integer, so the child's binding throws from inside the parent's.
  childA->m_Injections = {Value(Kind::Int32, "count", "many")};
  LuaBehaviour* parent = Behaviour(panel, "Panel", {Object(Kind::LuaBehaviour, "a", childA, "ChildA")});
  EXPECT_THROW(parent->AwakeAppended(false), KestrinException);
  EXPECT_EQ(childA->gameObject()->parent(), hidden);
  EXPECT_THAT(ChildNames(), ElementsAre("ChildA", "Spacer", "ChildB"));
  // Not even the parent's "Awake" has run: children are bound while the parent's injections are
  // set, and the "Awake" calls follow only when that has succeeded.
  EXPECT_THAT(Journal(), IsEmpty());
}

TEST_F(SubBehaviourTest, MismatchedOrUnboundSubBehavioursAreLoggedAndTheRestGoesOn) {
  childB->m_LuaScriptName = "Missing";  // no such class: its luaClass stays unset
  // Three failures that are logged and skipped: a behaviour whose script is ChildA while "Other"
  // is expected, a transform in place of a behaviour, and a matching name without a class. The
  // string comes last to show that the loop still reaches it.
  LuaBehaviour* parent =
      Behaviour(panel, "Panel",
                {Object(Kind::LuaBehaviour, "wrong", childA, "Other"),
                 Object(Kind::LuaBehaviour, "notBehaviour", hidden->transform(), "ChildA"),
                 Object(Kind::LuaBehaviour, "unbound", childB, "Missing"), Value(Kind::String, "title", "kept")});
  parent->AwakeAppended(false);
  EXPECT_THAT(Errors(),
              ElementsAre("注入对象 wrong 没有找到合法的lua脚本！", "注入对象 notBehaviour 没有找到合法的lua脚本！",
                          "注入对象 unbound 还未初始化luaClass脚本 Missing ！"));
  EXPECT_TRUE(parent->lua().RawGet(std::string("wrong")).IsNil());
  EXPECT_EQ(parent->lua().RawGet<std::string>(std::string("title")), "kept");
  EXPECT_THAT(Journal(), ElementsAre("Panel.Awake"));
}

TEST_F(SubBehaviourTest, InjectionsLeadingBackToABehaviourBeingBoundAreNotFollowed) {
  // One names itself; two name each other. Neither recurses: the one being bound has no
  // class yet.
  LuaBehaviour* self = Behaviour(Make("Self"), "Other");
  self->m_Injections = {Object(Kind::LuaBehaviour, "me", self, "Other")};
  self->AwakeAppended(false);
  // Binding ChildA binds ChildB, whose entry "back" meets ChildA before its class is set. Only
  // that entry is logged; "b" succeeds, so ChildB still wakes with ChildA as its parent.
  childA->m_Injections = {Object(Kind::LuaBehaviour, "b", childB, "ChildB")};
  childB->m_Injections = {Object(Kind::LuaBehaviour, "back", childA, "ChildA")};
  childA->AwakeAppended(false);
  EXPECT_THAT(Errors(), ElementsAre("注入对象 me 还未初始化luaClass脚本 Other ！",
                                    "注入对象 back 还未初始化luaClass脚本 ChildA ！"));
  EXPECT_THAT(Journal(), ElementsAre("Other.Awake", "ChildA.Awake", "ChildB.Awake parent ChildA"));
  EXPECT_TRUE(self->IsInitialized());
  EXPECT_TRUE(childB->IsInitialized());
}

TEST_F(SubBehaviourTest, ScriptDestroyingTheObjectWhileItIsBoundEndsTheBinding) {
  RunLua(R"(
    classes.Doomed = { Awake = function(self)
      note("Doomed.Awake")
      Engine.Object.DestroyImmediate(self.cs.gameObject)
    end }
    classes.Vanishing = setmetatable({}, { __pairs = function(class)
      Engine.Object.DestroyImmediate(doomed)
      return next, class, nil
    end })
  )");
  // The parent's "Awake" takes the parent and its children with it.
  engine::Ref<LuaBehaviour> parent =
      Behaviour(panel, "Doomed",
                {Object(Kind::LuaBehaviour, "a", childA, "ChildA"), Object(Kind::LuaBehaviour, "b", childB, "ChildB")});
  parent->AwakeAppended(false);
  EXPECT_FALSE(parent);
  // The children were already bound but are gone with the parent, so their "Awake" must not be
  // called.
  EXPECT_THAT(Journal(), ElementsAre("Doomed.Awake"));
  // A sub-behaviour's class creation takes the sub-behaviour's object, or its parent's.
  for (bool takesParent : {false, true}) {
    GameObject* owner = Make("Owner");
    GameObject* child = Make("Child", owner);
    LuaBehaviour* sub = Behaviour(child, "Vanishing");
    engine::Ref<LuaBehaviour> parentOfSub = Behaviour(
        owner, "Other", {Object(Kind::LuaBehaviour, "sub", sub, "Vanishing"), Value(Kind::String, "title", "after")});
    // The class Vanishing destroys whatever the global "doomed" holds as soon as its pairs are
    // walked, so the global has to be set before the binding starts.
    lua->Env()->Globals().RawSet(std::string("doomed"), takesParent ? owner : child);
    log().Clear();
    parentOfSub->AwakeAppended(false);
    if (takesParent) {
      EXPECT_FALSE(parentOfSub);
      continue;
    }
    // Losing only the child counts as a sub-behaviour without a class: one error line, then the
    // remaining injections and the parent's own initialisation go on.
    ASSERT_TRUE(parentOfSub);
    EXPECT_THAT(Errors(), ElementsAre("注入对象 sub 还未初始化luaClass脚本 Vanishing ！"));
    EXPECT_EQ(parentOfSub->lua().RawGet<std::string>(std::string("title")), "after");
    EXPECT_TRUE(parentOfSub->IsInitialized());
  }
  // One more frame lets any start or clean-up work left from the destroyed behaviours run, where a
  // stale pointer would show.
  Frame();
}

// ---- the template road ----

TEST_F(LuaBehaviourTest, TemplateLoaderBindsTheInstanceWithItsParameters) {
  // In nlohmann::json a braced list of pairs that begin with strings becomes an object, any other
  // list an array, so the extra braces around components, injections and children matter. The
  // "ref" names the child's "id", not its "name". Injection type 4 gives the string here, 0 the
  // object.
  nlohmann::json panel = {{"template",
                           {{"name", "Panel"},
                            {"components",
                             {{{"type", "Kestrin.Runtime.LuaBehaviour"},
                               {"fields",
                                {{"m_LuaScriptName", "Params"},
                                 {"m_Injections",
                                  {{{"InjectionTypeName", 4}, {"Name", "title"}, {"Variant", "hello"}},
                                   {{"InjectionTypeName", 0}, {"Name", "label"}, {"Obj", {{"ref", "label"}}}}}}}}}}},
                            {"children", {{{"name", "Label"}, {"id", "label"}}}}}}};
  bundles.Add("Assets/UI", {{"Panel", engine::AssetKind::Template, panel.dump()}});
  // The manifest has to be written after the bundle is added and loaded before the prefab is asked
  // for.
  bundles.WriteManifest();
  auto* asset = KestrinComponentsGroup::Find<AssetComponent>();
  asset->LoadManifest();
  engine::lua::Table params = lua->Env()->NewTable();
  params.RawSet(std::string("greeting"), std::string("hi"));
  // The parameters go in with the load and must be in place before "Awake", where the Params class
  // reads LuaParams.greeting.
  GameObject* instance = asset->LoadPrefabSync("Assets/UI", "Panel", Make("Canvas")->transform(), params);
  ASSERT_TRUE(instance);
  auto* behaviour = instance->GetComponent<LuaBehaviour>();
  EXPECT_THAT(Journal(), ElementsAre("params hi"));
  EXPECT_EQ(behaviour->lua().RawGet<std::string>(std::string("title")), "hello");
  EXPECT_EQ(Injected(behaviour, "label"), instance->FindChild("Label"));  // the instance's own child
}

}  // namespace
}  // namespace kestrin::runtime
