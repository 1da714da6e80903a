/*
 * Answers type lookups for C++ and Lua from the engine's global registry. The module list is a
 * snapshot taken once; the full listing and the name search both walk it, so its order decides how
 * types are grouped and which module is asked first. Names found go into a cache that is never
 * emptied, which relies on the registered type objects staying valid. The Lua binding wraps the
 * same functions, giving out names instead of pointers.
 */
#include "runtime/core/types/assembly.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "engine/lua/lua.h"
#include "runtime/core/kestrin_exception.h"

namespace kestrin::runtime {
namespace {

// Ordinal, case-sensitive. Only hits are stored: a type registered later is still found.
std::unordered_map<std::string, const engine::TypeInfo*>& Cache() {
  static std::unordered_map<std::string, const engine::TypeInfo*> cache;
  return cache;
}

}  // namespace

const std::vector<std::string>& Assembly::GetAssemblies() {
  // The registry names its modules as their types are added; a library with no type yet
  // still belongs to the program.
  static const std::vector<std::string> modules = [] {
    // A copy, so that library names can be appended. The find below keeps a name from being listed
    // twice, which would make GetTypes return that module's types twice.
    std::vector<std::string> names = engine::TypeRegistry::Global().Modules();
    for (const char* library : {"Engine", "Kestrin.Runtime", "Kestrin.MiniRuntime"})
      if (std::find(names.begin(), names.end(), library) == names.end()) names.emplace_back(library);
    return names;
  }();
  return modules;
}

std::vector<const engine::TypeInfo*> Assembly::GetTypes() {
  std::vector<const engine::TypeInfo*> types;
  GetTypes(&types);
  return types;
}

void Assembly::GetTypes(std::vector<const engine::TypeInfo*>* results) {
  if (!results) throw KestrinException("Results 无效。");
  results->clear();
  // Read again on each call, so a type registered after the module snapshot still shows up if its
  // module is in it.
  std::vector<const engine::TypeInfo*> all = engine::TypeRegistry::Global().All();
  for (const std::string& module : GetAssemblies())
    for (const engine::TypeInfo* type : all)
      if (type->Module() == module) results->push_back(type);
}

const engine::TypeInfo* Assembly::GetType(std::string_view typeName) {
  if (typeName.empty()) throw KestrinException("Type name 无效。");
  auto& cache = Cache();
  std::string name(typeName);
  if (auto it = cache.find(name); it != cache.end()) return it->second;

  const engine::TypeRegistry& registry = engine::TypeRegistry::Global();
  const engine::TypeInfo* type = registry.Resolve(name);
  // Stops at the first module that knows the name, so an earlier module wins. With "Engine" in the
  // list, a "Foo" that fails alone is tried as "Foo, Engine".
  for (size_t i = 0; !type && i < GetAssemblies().size(); ++i)
    type = registry.Resolve(name + ", " + GetAssemblies()[i]);
  // Stored under the name as asked, so the next call with it skips both searches.
  if (type) cache.emplace(std::move(name), type);
  return type;
}

void Assembly::BindLua(engine::lua::State& lua) {
  auto names = [](const std::vector<const engine::TypeInfo*>& types) {
    std::vector<std::string> out;
    out.reserve(types.size());
    for (const engine::TypeInfo* type : types) out.push_back(type->FullName());
    return out;
  };
  engine::lua::Class<Assembly>(lua, "Kestrin.Runtime.Assembly")
      .StaticMethod("GetType",
                    [](std::optional<std::string> typeName) -> std::optional<std::string> {
                      const engine::TypeInfo* type = nullptr;
                      try {
                        // A nil argument becomes an empty name and so ends in the same error.
                        type = GetType(typeName.value_or(""));
                      } catch (const KestrinException& e) {
                        throw engine::lua::LuaError(
                            std::string("bad argument #1 to 'Kestrin.Runtime.Assembly.GetType' (") + e.what() + ")");
                      }
                      if (!type) return std::nullopt;
                      return type->FullName();
                    })
      .Params({"typeName"})
      .StaticMethod("GetTypes", [names] { return names(GetTypes()); })
      .StaticMethod(
          "GetTypes",
          [names](engine::lua::Table results) {
            std::vector<const engine::TypeInfo*> types;
            try {
              // The types are collected before the Lua table is touched, so a failed call leaves
              // its contents as they were.
              GetTypes(results.IsValid() ? &types : nullptr);
            } catch (const KestrinException& e) {
              throw engine::lua::LuaError(std::string("bad argument #1 to 'Kestrin.Runtime.Assembly.GetTypes' (") +
                                          e.what() + ")");
            }
            std::vector<engine::lua::Value> keys;
            results.ForEach([&keys](const engine::lua::Value& key, const engine::lua::Value&) { keys.push_back(key); });
            // Removal waits until ForEach has finished, so the table is not altered while it is
            // being walked.
            for (const engine::lua::Value& key : keys) results.RawSet(key, engine::lua::Value());
            std::vector<std::string> all = names(types);
            // Lua lists start at 1: all[0] goes to key 1.
            for (size_t i = 0; i < all.size(); ++i) results.RawSet(static_cast<lua_Integer>(i + 1), all[i]);
          })
      .Params({"results"})
      .StaticMethod("GetAssemblies", [] { return GetAssemblies(); });
}

}  // namespace kestrin::runtime
