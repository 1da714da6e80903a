#pragma once
// Lookup of types by name over the engine's type registry, with a cache of the names
// found. The modules are the program's libraries: "Engine", "Kestrin.Runtime" and
// "Kestrin.MiniRuntime". Main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/type_info.h"
#include "engine/lua/fwd.h"

namespace kestrin::runtime {

class Assembly {
 public:
  // The module names, taken once on first use, in the order the registry lists them.
  static const std::vector<std::string>& GetAssemblies();

  // Every registered type of every module, module by module in GetAssemblies() order.
  static std::vector<const engine::TypeInfo*> GetTypes();
  // Clears `results` and fills it as GetTypes() does. Null raises KestrinException
  // "Results 无效。".
  static void GetTypes(std::vector<const engine::TypeInfo*>* results);

  // The type of that namespace-qualified name ("Kestrin.Runtime.LuaComponent"), or null.
  // An empty name raises KestrinException "Type name 无效。". The name is tried alone,
  // then as "<name>, <module>" for each module in order; a type found is cached, a miss
  // is not, so a later call searches again.
  static const engine::TypeInfo* GetType(std::string_view typeName);

  // Kestrin.Runtime.Assembly: GetType(name) gives the type's full name or nil;
  // GetTypes() a list of full names, GetTypes(list) clears and fills `list` with them;
  // GetAssemblies() the module names.
  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::runtime
