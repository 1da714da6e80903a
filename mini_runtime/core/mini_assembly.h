#pragma once
// The mini runtime's lookup of run-time types by name, over the program's type registry
// and its modules (the host's Assembly, which caches the names found). Main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/type_info.h"
#include "engine/lua/fwd.h"

namespace kestrin::mini {

class MiniAssembly {
 public:
  MiniAssembly() = delete;

  // The module names, taken once on first use.
  static const std::vector<std::string>& GetAssemblies();
  // Every registered type, module by module in GetAssemblies() order.
  static std::vector<const engine::TypeInfo*> GetTypes();
  // Clears `results` and fills it as GetTypes() does; null raises MiniKestrinException
  // "Results 无效。".
  static void GetTypes(std::vector<const engine::TypeInfo*>* results);
  // The type of that full name ("Kestrin.MiniRuntime.MiniRoot"), alone or in one of the
  // modules, or null; an empty name raises MiniKestrinException "Type name 无效。".
  static const engine::TypeInfo* GetType(std::string_view typeName);
  // The first type, in module and type order, whose short name ends with `tidyName`, or
  // null; an empty name raises MiniKestrinException "Tidy name 无效。".
  static const engine::TypeInfo* GetTypeByTidyName(std::string_view tidyName);

  // Kestrin.MiniRuntime.MiniAssembly: the lookups give full names (or nil); the errors
  // above reach the script as Lua errors.
  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::mini
