/*
 * Keeps one process-wide set of shader names, created on first use; adding a known name or
 * removing an unknown one changes nothing.
 */
#include "engine/render/shader.h"

#include <set>

namespace kestrin::engine {

namespace {
// std::less<> allows lookups by string_view without building a string.
std::set<std::string, std::less<>>& Known() {
  static std::set<std::string, std::less<>> known;
  return known;
}
}  // namespace

void Shader::Add(std::string name) { Known().insert(std::move(name)); }

void Shader::Remove(std::string_view name) {
  if (auto it = Known().find(name); it != Known().end()) Known().erase(it);
}

bool Shader::Exists(std::string_view name) { return Known().find(name) != Known().end(); }

}  // namespace kestrin::engine
