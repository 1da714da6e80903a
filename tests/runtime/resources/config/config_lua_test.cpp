// The packaged configuration as the scripts reach it.

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/lua/lua.h"
#include "runtime/resources/config/config_component.h"
#include "tests/support/runtime_fixture.h"

namespace kestrin::runtime {
namespace {

class ConfigLuaTest : public testing::RuntimeTest {
 protected:
  ConfigLuaTest() {
    // The bindings must be in place before the component is pushed, so that Lua knows its type.
    BindRuntime(lua);
    auto* config = engine::GameObject::Create("Kestrin")->AddComponent<ConfigComponent>();
    config->Manager().AddConfig("Speed", false, 0, 0, "1");  // the develop element
    // The second call appends to the same name. This release element is the one that reads return,
    // so Speed is 3.
    config->Manager().AddConfig("Speed", false, 0, 0, "3");
    engine::lua::Stack<ConfigComponent*>::Push(lua.L(), config);
    // Push leaves the component on the Lua stack; this takes it off and makes it the global
    // "config".
    lua_setglobal(lua.L(), "config");
  }
  // The message of the error that `code` raises, "" when it runs.
  std::string ErrorOf(const std::string& code) {
    // A script error arrives as a C++ exception, so its message can be compared as plain text.
    try {
      lua.DoString(code);
    } catch (const std::exception& e) {
      return e.what();
    }
    return "";
  }

  engine::lua::State lua;
};

TEST_F(ConfigLuaTest, AMissingOrEmptyNameRaisesTheComponentsOwnError) {
  // Six methods, two bad names and both platform flags make 24 calls. Each must reach the
  // component's own check rather than stop at an argument error of the binding, even for nil.
  for (const char* call : {"HasConfig", "RemoveConfig", "GetBool", "GetInt", "GetFloat", "GetString"})
    for (const char* name : {"nil", "''"})
      for (const char* onPlatform : {"false", "true"}) {
        std::string code = std::string("config:") + call + "(" + name + ", " + onPlatform + ")";
        EXPECT_NE(ErrorOf(code).find("configName 无效。"), std::string::npos) << code;
      }
  // A valid call still works after all those errors.
  EXPECT_EQ(ErrorOf("assert(config:GetInt('Speed', false) == 3)"), "");
}

TEST_F(ConfigLuaTest, PlatformNameAnswersAsInstanceAndStaticMember) {
  // The same function is reached with a colon on the instance and with a dot on the class table.
  EXPECT_EQ(ErrorOf(R"(
    assert(config:GetCurBuildPlatformName() == "Android")
    assert(Kestrin.Runtime.ConfigComponent.GetCurBuildPlatformName() == "Android")
  )"),
            "");
}

}  // namespace
}  // namespace kestrin::runtime
