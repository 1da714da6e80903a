// The load effect's Lua companion: when it is bound, what it receives, its life calls.

#include "runtime/presentation/media/ui_load_effect.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "tests/runtime/presentation/widgets/widget_fixture.h"

namespace kestrin::runtime {
namespace {

class UiLoadEffectTest : public testing::WidgetTest {
 protected:
  // A class-creation callback that journals each class it makes with the fields it got,
  // and gives the instance "Awake" and "OnDestroy" unless told to leave them out.
  void BindClassCreation(bool lifeCalls = true) {
    // The callback writes its entry while it runs, so the journal shows the fields as they were
    // when the class was created. It also records that t.lua is the table itself and that t.cs is
    // set. The life flag is a Lua global read at call time, and the functions it guards read
    // effectID when they are called.
    Lua(std::string("life = ") + (lifeCalls ? "true" : "false") + R"(
      journal = {}
      function __CREATE_LUA_CLASS_FROM_CS(t, name)
        journal[#journal + 1] = name .. ' id=' .. t.effectID .. ' clip=' .. tostring(t.isClip) ..
            ' self=' .. tostring(t.lua == t) .. ' cs=' .. tostring(t.cs ~= nil)
        if life then
          t.Awake = function() journal[#journal + 1] = 'awake ' .. t.effectID end
          t.OnDestroy = function() journal[#journal + 1] = 'destroyed ' .. t.effectID end
        end
      end)");
    // Tests call this before making an effect, since activation may already use the delegate.
    Lua().LuaCreateLuaClassFromCSEventDelegate = Global("__CREATE_LUA_CLASS_FROM_CS");
  }
  UiLoadEffect* MakeEffect(const std::string& effectID, bool initializeLoad = true, bool isClip = false) {
    engine::GameObject* object = UIObject("Effect");
    // Activation can bind the companion, so the fields have to be in place first.
    object->SetActive(false);
    auto* effect = object->AddComponent<UiLoadEffect>();
    effect->effectID = effectID;
    effect->initializeLoad = initializeLoad;
    effect->isClip = isClip;
    object->SetActive(true);
    return effect;
  }
};

TEST_F(UiLoadEffectTest, EnablingWithAnEffectBindsOnceAndDestructionCallsOnDestroyOnce) {
  BindClassCreation();
  UiLoadEffect* effect = MakeEffect("fx_star", true, true);
  EXPECT_TRUE(effect->isLoadEffect);
  EXPECT_TRUE(effect->luaTable().IsValid());
  // Journal entries are joined by semicolons. "awake" follows the class entry because the callback
  // has to put Awake on the table before the effect can call it.
  EXPECT_EQ(Journal(), "UiLoadEffectLua id=fx_star clip=true self=true cs=true;awake fx_star");
  // Disabling keeps the companion; enabling again binds nothing new.
  effect->gameObject()->SetActive(false);
  effect->gameObject()->SetActive(true);
  // An explicit start does not bind a second time either once a companion exists, so the journal
  // stays the same.
  effect->StartLoadEffect();
  EXPECT_EQ(Journal(), "UiLoadEffectLua id=fx_star clip=true self=true cs=true;awake fx_star");
  // Immediate destruction lets the journal be checked without running a frame.
  world().DestroyImmediate(effect->gameObject());
  EXPECT_EQ(Journal(), "UiLoadEffectLua id=fx_star clip=true self=true cs=true;awake fx_star;destroyed fx_star");
}

TEST_F(UiLoadEffectTest, WithoutAnEffectOrInitialLoadOnlyStartLoadEffectBinds) {
  BindClassCreation();
  struct Case {
    const char* effectID;
    bool initializeLoad;
  };
  // Each case leaves one of the two conditions for loading on activation unmet: an effect ID, and
  // initializeLoad.
  for (Case c : {Case{"", true}, Case{"fx_off", false}}) {
    UiLoadEffect* effect = MakeEffect(c.effectID, c.initializeLoad);
    EXPECT_FALSE(effect->isLoadEffect) << c.effectID;
    EXPECT_FALSE(effect->luaTable().IsValid());
  }
  EXPECT_EQ(Journal(), "");
  UiLoadEffect* empty = MakeEffect("");
  // An explicit start skips both conditions, so even an empty ID is bound, and the journal shows
  // nothing after "id=" and "awake ".
  empty->StartLoadEffect();
  EXPECT_TRUE(empty->isLoadEffect);
  EXPECT_EQ(Journal(), "UiLoadEffectLua id= clip=false self=true cs=true;awake ");
}

TEST_F(UiLoadEffectTest, AClassWithoutLifeFunctionsIsValidAndAMissingCreationGlobalIsFatal) {
  BindClassCreation(/*lifeCalls=*/false);
  UiLoadEffect* plain = MakeEffect("fx_plain");
  EXPECT_TRUE(plain->luaTable().IsValid());
  // The table has no OnDestroy here, so destruction has to pass over the missing function and add
  // no entry.
  world().DestroyImmediate(plain->gameObject());
  EXPECT_EQ(Journal(), "UiLoadEffectLua id=fx_plain clip=false self=true cs=true");
  // An empty function stands for a creation callback that was never set. The effect then logs an
  // error and its table stays invalid.
  Lua().LuaCreateLuaClassFromCSEventDelegate = engine::lua::Function();
  UiLoadEffect* unbound = MakeEffect("fx_lost");
  EXPECT_FALSE(unbound->luaTable().IsValid());
  EXPECT_TRUE(log().Contains(engine::LogChannel::Error, "LuaCreateLuaClassFromCSEventDelegate 无效。"));
  EXPECT_EQ(Journal(), "UiLoadEffectLua id=fx_plain clip=false self=true cs=true");
}

TEST_F(UiLoadEffectTest, LuaStartsTheEffectThroughItsClass) {
  BindClassCreation();
  // The empty ID keeps activation from binding, so the one journal entry comes from the script's
  // own call and carries the ID that the script assigned.
  UiLoadEffect* effect = MakeEffect("");
  Lua().Env()->Globals().RawSet(std::string("effect"), effect);
  // "loaded" is deliberately not local: as a global it can be read back from C++ after the chunk
  // has ended.
  Lua("effect.effectID = 'fx_lua'; effect:StartLoadEffect(); loaded = effect.isLoadEffect");
  EXPECT_EQ(Journal(), "UiLoadEffectLua id=fx_lua clip=false self=true cs=true;awake fx_lua");
  EXPECT_TRUE(Lua().Env()->Globals().RawGet<bool>(std::string("loaded")));
}

}  // namespace
}  // namespace kestrin::runtime
