#include "runtime/core/types/assembly.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/lua/lua.h"
#include "runtime/core/kestrin_exception.h"
#include "runtime/lua/lua_component.h"
#include "runtime/root/runtime_registry.h"
#include "tests/support/engine_fixture.h"

namespace kestrin::runtime {
namespace {

using ::testing::HasSubstr;

class AssemblyTest : public testing::EngineTest {
 protected:
  AssemblyTest() { RegisterRuntimeTypes(); }
};

TEST_F(AssemblyTest, FindsFrameworkAndEngineTypesByFullName) {
  EXPECT_EQ(Assembly::GetType("Kestrin.Runtime.LuaComponent"), &LuaComponent::StaticType());
  EXPECT_EQ(Assembly::GetType("Kestrin.Runtime.LuaComponent"), &LuaComponent::StaticType());  // from the cache
  EXPECT_EQ(Assembly::GetType("Engine.GameObject"), &engine::GameObject::StaticType());
  EXPECT_EQ(Assembly::GetType("Kestrin.Runtime.LuaComponent, Kestrin.Runtime"), &LuaComponent::StaticType());
  EXPECT_EQ(Assembly::GetType("LuaComponent"), nullptr);  // full names only
  EXPECT_EQ(Assembly::GetType("kestrin.runtime.luacomponent"), nullptr);
}

TEST_F(AssemblyTest, UnknownTypeReturnsNullTwiceAndIsSearchedAgain) {
  const char* name = "Kestrin.Runtime.AssemblyTestLateType";
  EXPECT_EQ(Assembly::GetType(name), nullptr);
  EXPECT_EQ(Assembly::GetType(name), nullptr);
  // A miss is not remembered: a type that appears later is found.
  static const engine::TypeInfo late(engine::TypeInfo::Definition{.fullName = name});
  engine::TypeRegistry::Global().Add(late);
  EXPECT_EQ(Assembly::GetType(name), &late);
}

TEST_F(AssemblyTest, EmptyNameAndNullResultsRaise) {
  try {
    Assembly::GetType("");
    FAIL() << "expected KestrinException";
  } catch (const KestrinException& e) {
    EXPECT_STREQ(e.what(), "Type name 无效。");
  }
  try {
    Assembly::GetTypes(nullptr);
    FAIL() << "expected KestrinException";
  } catch (const KestrinException& e) {
    EXPECT_STREQ(e.what(), "Results 无效。");
  }
}

TEST_F(AssemblyTest, GetTypesListsModuleByModuleAndRefillsResults) {
  const auto& modules = Assembly::GetAssemblies();
  EXPECT_THAT(modules, ::testing::IsSupersetOf({"Engine", "Kestrin.Runtime", "Kestrin.MiniRuntime"}));
  std::vector<const engine::TypeInfo*> types = Assembly::GetTypes();
  EXPECT_THAT(types, ::testing::Contains(&LuaComponent::StaticType()));
  EXPECT_THAT(types, ::testing::Contains(&engine::GameObject::StaticType()));
  size_t module = 0;
  for (const engine::TypeInfo* type : types) {
    while (module < modules.size() && modules[module] != type->Module()) ++module;
    ASSERT_LT(module, modules.size()) << type->FullName() << " is out of module order";
  }
  std::vector<const engine::TypeInfo*> results{&LuaComponent::StaticType()};
  Assembly::GetTypes(&results);
  EXPECT_EQ(results, types);
}

TEST_F(AssemblyTest, LuaGetsFullNamesOrNil) {
  engine::lua::State lua;
  BindRuntime(lua);
  auto results = lua.DoString(R"(
    local A = Kestrin.Runtime.Assembly
    local list = {"junk", extra = 1}
    A.GetTypes(list)
    local found = false
    for _, name in ipairs(A.GetTypes()) do found = found or name == "Kestrin.Runtime.LuaComponent" end
    return A.GetType("Kestrin.Runtime.LuaComponent"), A.GetType("Nope.Missing"), found, list.extra,
           #list == #A.GetTypes(), list[1] ~= "junk"
  )");
  EXPECT_EQ(results[0].AsString(), "Kestrin.Runtime.LuaComponent");
  EXPECT_TRUE(results[1].IsNil());
  EXPECT_EQ(results[2].AsBool(), true);
  EXPECT_TRUE(results[3].IsNil());
  EXPECT_EQ(results[4].AsBool(), true);
  EXPECT_EQ(results[5].AsBool(), true);
  auto error = [&lua](const std::string& code) {
    try {
      lua.DoString(code);
    } catch (const engine::lua::LuaError& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  EXPECT_THAT(error("Kestrin.Runtime.Assembly.GetType(nil)"),
              HasSubstr("bad argument #1 to 'Kestrin.Runtime.Assembly.GetType' (Type name 无效。)"));
  EXPECT_THAT(error("Kestrin.Runtime.Assembly.GetTypes(nil)"), HasSubstr("(Results 无效。)"));
}

}  // namespace
}  // namespace kestrin::runtime
