// Writes the references of what a game's author writes, to Markdown files: the Lua
// interface as bound (every class, member and signature, in binding order) and the
// serialised fields of every registered type (kind and default), both from the one
// declaration beside each binding.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/object.h"
#include "engine/core/type_info.h"
#include "engine/lua/lua.h"
#include "mini_runtime/mini_registry.h"
#include "runtime/root/runtime_registry.h"

namespace {

using kestrin::engine::FieldInfo;
using kestrin::engine::Object;
using kestrin::engine::TypeInfo;
using kestrin::engine::TypeRegistry;

// A Markdown table cell holds no bare "|".
std::string Cell(std::string text) {
  for (size_t at = text.find('|'); at != std::string::npos; at = text.find('|', at + 2)) text.replace(at, 1, "\\|");
  return text;
}

bool WriteLuaReference(const kestrin::engine::lua::State& lua, const char* file) {
  std::ofstream out(file, std::ios::binary);
  out << "# Lua interface\n\n"
         "Generated from the bindings by the `lua_api_doc` build target; do not edit.\n"
         "Static members are reached with `.`, instance methods with `:`, properties as fields.\n"
         "Signatures list the parameter types; `self` is the instance; `?` marks an optional value.\n"
         "The serialised fields of each type, with kind and default, are in `fields.md`.\n\n"
         "Where each class is bound: `Engine.*` beside its engine type under `engine/` (for example\n"
         "`engine/ui/canvas.cpp` for `Engine.Canvas`); `Kestrin.Runtime.*` in the class's own `BindLua`\n"
         "beside it, in its layer of `runtime/` (`core/`, `resources/`, `lua/`, `presentation/`, `sdk/`,\n"
         "`root/`); `runtime/root/runtime_registry.cpp` lists them all, in binding order.\n"
         "`Kestrin.MiniRuntime.*` likewise beside each class under `mini_runtime/`, listed by\n"
         "`mini_runtime/mini_registry.cpp`.\n";
  for (const auto& doc : lua.Docs()) {
    out << "\n## " << doc.luaName << "\n\n";
    if (!doc.base.empty()) out << "Base: `" << doc.base << "`\n\n";
    if (doc.members.empty()) continue;
    out << "| kind | member | signature |\n|---|---|---|\n";
    for (const auto& member : doc.members)
      out << "| " << member.kind << " | `" << member.name << "` | `" << Cell(member.signature) << "` |\n";
  }
  return static_cast<bool>(out);
}

bool WriteFieldReference(const char* file) {
  std::ofstream out(file, std::ios::binary);
  out << "# Serialised fields\n\n"
         "Generated from the type declarations by the `lua_api_doc` build target; do not edit.\n"
         "What a boot scene, a template or a data asset may set in a component's or asset's\n"
         "`\"fields\"`, type by type; a field left out keeps its default. `formats.md` gives the JSON\n"
         "of each kind. A type also takes the fields of its base types.\n";
  for (const TypeInfo* type : TypeRegistry::Global().All()) {
    if (type->OwnFields().empty()) continue;
    // The defaults are those of a fresh object, which belongs to no scene.
    std::unique_ptr<Object> fresh = type->CanCreate() ? type->Create() : nullptr;
    out << "\n## " << type->FullName() << "\n\n";
    if (type->Base()) out << "Base: `" << type->Base()->FullName() << "`\n\n";
    out << "| field | kind | default |\n|---|---|---|\n";
    for (const FieldInfo& field : type->OwnFields()) {
      std::string value = "(abstract type)";
      if (fresh) {
        nlohmann::json json;
        field.write(*fresh, json);
        value = json.dump();
      }
      out << "| `" << field.name << "` | " << Cell(field.typeName()) << " | `" << Cell(value) << "` |\n";
    }
  }
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: lua_reference LUA_API.md FIELDS.md\n");
    return 2;
  }
  kestrin::runtime::RegisterRuntimeTypes();
  kestrin::mini::RegisterMiniTypes();
  kestrin::engine::lua::State lua;
  kestrin::runtime::BindRuntime(lua);
  kestrin::mini::BindMiniRuntime(lua);
  return WriteLuaReference(lua, argv[1]) && WriteFieldReference(argv[2]) ? 0 : 1;
}
