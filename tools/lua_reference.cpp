// Writes the reference of the Lua interface, as bound, to a Markdown file: every class,
// member and signature, in binding order.
#include <cstdio>
#include <fstream>
#include <iostream>

#include "engine/lua/lua.h"
#include "mini_runtime/mini_registry.h"
#include "runtime/root/runtime_registry.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: lua_reference OUT.md\n");
    return 2;
  }
  kestrin::runtime::RegisterRuntimeTypes();
  kestrin::mini::RegisterMiniTypes();
  kestrin::engine::lua::State lua;
  kestrin::runtime::BindRuntime(lua);
  kestrin::mini::BindMiniRuntime(lua);
  std::ofstream out(argv[1], std::ios::binary);
  out << "# Lua interface\n\n"
         "Generated from the bindings by the `lua_api_doc` build target; do not edit.\n"
         "Static members are reached with `.`, instance methods with `:`, properties as fields.\n"
         "Signatures list the parameter types; `self` is the instance; `?` marks an optional value.\n\n"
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
    for (const auto& member : doc.members) {
      std::string signature = member.signature;
      for (size_t at = signature.find('|'); at != std::string::npos; at = signature.find('|', at + 2))
        signature.replace(at, 1, "\\|");
      out << "| " << member.kind << " | `" << member.name << "` | `" << signature << "` |\n";
    }
  }
  return out ? 0 : 1;
}
