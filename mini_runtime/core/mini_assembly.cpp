/*
 * Passes type lookups to the host's runtime::Assembly, raising the mini runtime's own exception
 * for an empty name or a null result list before the host is asked. The search by name ending is
 * done here, over the host's type list. BindLua gives scripts full names in place of TypeInfo
 * pointers.
 */
#include "mini_runtime/core/mini_assembly.h"

#include <optional>

#include "engine/lua/lua.h"
#include "mini_runtime/core/mini_kestrin_exception.h"
#include "runtime/core/types/assembly.h"

namespace kestrin::mini {

const std::vector<std::string>& MiniAssembly::GetAssemblies() { return runtime::Assembly::GetAssemblies(); }

std::vector<const engine::TypeInfo*> MiniAssembly::GetTypes() { return runtime::Assembly::GetTypes(); }

void MiniAssembly::GetTypes(std::vector<const engine::TypeInfo*>* results) {
  if (!results) throw MiniKestrinException("Results 无效。");
  runtime::Assembly::GetTypes(results);
}

const engine::TypeInfo* MiniAssembly::GetType(std::string_view typeName) {
  if (typeName.empty()) throw MiniKestrinException("Type name 无效。");
  return runtime::Assembly::GetType(typeName);
}

const engine::TypeInfo* MiniAssembly::GetTypeByTidyName(std::string_view tidyName) {
  if (tidyName.empty()) throw MiniKestrinException("Tidy name 无效。");
  // Builds the whole type list and scans it on each call. "Root" matches a type named MiniRoot; a
  // complete short name also matches, but an earlier type with the same ending wins.
  for (const engine::TypeInfo* type : GetTypes())
    if (type->Name().ends_with(tidyName)) return type;
  return nullptr;
}

void MiniAssembly::BindLua(engine::lua::State& lua) {
  using Lookup = const engine::TypeInfo* (*)(std::string_view);
  // One wrapper serves both lookups. It keeps the bare pointer to the function name, so that must
  // be a string literal or otherwise outlive the binding.
  auto byName = [](Lookup lookup, const char* function) {
    return [lookup, function](std::optional<std::string> name) -> std::optional<std::string> {
      const engine::TypeInfo* type = nullptr;
      try {
        // A nil name becomes the empty name, so it takes the same error path as "".
        type = lookup(name.value_or(""));
      } catch (const MiniKestrinException& e) {
        throw engine::lua::LuaError(std::string("bad argument #1 to '") + function + "' (" + e.what() + ")");
      }
      // An unknown name is no error: the script gets nil.
      if (!type) return std::nullopt;
      return type->FullName();
    };
  };
  engine::lua::Class<MiniAssembly>(lua, "Kestrin.MiniRuntime.MiniAssembly")
      .StaticMethod("GetType", byName(&GetType, "Kestrin.MiniRuntime.MiniAssembly.GetType"))
      .Params({"typeName"})
      .StaticMethod("GetTypeByTidyName", byName(&GetTypeByTidyName, "Kestrin.MiniRuntime.MiniAssembly.GetTypeByTidyName"))
      .Params({"tidyName"})
      .StaticMethod("GetTypes",
                    [] {
                      std::vector<std::string> names;
                      for (const engine::TypeInfo* type : GetTypes()) names.push_back(type->FullName());
                      return names;
                    })
      .StaticMethod("GetAssemblies", [] { return GetAssemblies(); });
}

}  // namespace kestrin::mini
