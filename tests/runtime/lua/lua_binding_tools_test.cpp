// The wrapper generator's settings: display names of types and the suppressed warnings.

#include "runtime/lua/lua_binding_tools.h"

#include <gtest/gtest.h>

namespace kestrin::runtime {
namespace {

TEST(LuaBindingToolsTest, TypesAreKnownByTheirDisplayNames) {
  EXPECT_EQ(LuaBindingTools::GetTypeName("Kestrin.Runtime.Path+DownloadTexture"),
            "Kestrin.Runtime.Path.DownloadTexture");
  EXPECT_EQ(LuaBindingTools::GetTypeName("System.Func`2[System.String,System.String]"),
            "System.Func<System.String,System.String>");
  // Listed types, by their reflection names or their display names.
  EXPECT_TRUE(LuaBindingTools::IsIgnoreNotGenWarning("Kestrin.Runtime.CipherHelper"));
  EXPECT_TRUE(LuaBindingTools::IsIgnoreNotGenWarning("Kestrin.Runtime.Path+DownloadTexture"));
  EXPECT_TRUE(
      LuaBindingTools::IsIgnoreNotGenWarning("Kestrin.Runtime.StateMachine`1[Kestrin.Runtime.ProcedureComponent]"));
  // Suppressed names.
  EXPECT_TRUE(LuaBindingTools::IsIgnoreNotGenWarning("System.Func`2[System.String,System.String]"));
  EXPECT_TRUE(LuaBindingTools::IsIgnoreNotGenWarning("System.Action"));
  EXPECT_FALSE(LuaBindingTools::IsIgnoreNotGenWarning("Kestrin.Runtime.LuaComponent"));
}

}  // namespace
}  // namespace kestrin::runtime
