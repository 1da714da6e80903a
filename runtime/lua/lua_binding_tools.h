#pragma once
// Settings of the Lua binding's wrapper generator, kept as data: the types that scripts
// reach through reflection instead of generated wrappers, and the type names whose
// missing-wrapper warning the generator leaves out. Nothing at run time reads them.

#include <string>
#include <string_view>
#include <vector>

#include "engine/lua/fwd.h"

namespace kestrin::runtime {

class LuaBindingTools {
 public:
  LuaBindingTools() = delete;

  // Display names of the types reached through reflection.
  static const std::vector<std::string>& LuaReflectionTypeList();
  // The type names whose missing-wrapper warning is suppressed.
  static const std::vector<std::string>& IgnoreNotGenWarningTypeNames();

  // A type's display name for the generator: "+" becomes ".", "[" "<" and "]" ">", and
  // the generic-arity markers "`1" to "`5" are removed.
  static std::string GetTypeName(std::string_view typeName);
  // True when the type's GetTypeName is in LuaReflectionTypeList or is suppressed.
  static bool IsIgnoreNotGenWarning(std::string_view typeName);

  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::runtime
