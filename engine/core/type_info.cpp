#include "engine/core/type_info.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/object.h"

namespace kestrin::engine {
namespace {

std::string ModuleOf(const std::string& fullName) {
  for (const char* module : {"Kestrin.MiniRuntime", "Kestrin.Runtime"}) {
    std::string prefix = std::string(module) + ".";
    if (fullName.starts_with(prefix)) return module;
  }
  return "Engine";
}

}  // namespace

TypeInfo::TypeInfo(Definition definition)
    : fullName_(std::move(definition.fullName)),
      module_(ModuleOf(fullName_)),
      base_(definition.base),
      factory_(std::move(definition.factory)),
      fields_(std::move(definition.fields)),
      hasUpdate_(definition.hasUpdate),
      hasLateUpdate_(definition.hasLateUpdate) {
  size_t dot = fullName_.rfind('.');
  name_ = dot == std::string::npos ? fullName_ : fullName_.substr(dot + 1);
}

bool TypeInfo::Is(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base_)
    if (t == &other) return true;
  return false;
}

std::unique_ptr<Object> TypeInfo::Create() const { return factory_(); }

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
  for (const TypeInfo* t = this; t; t = t->base_)
    for (const FieldInfo& field : t->fields_)
      if (field.name == name) return &field;
  return nullptr;
}

TypeRegistry& TypeRegistry::Global() {
  static TypeRegistry registry;
  return registry;
}

void TypeRegistry::Add(const TypeInfo& type) {
  auto [it, added] = byName_.emplace(type.FullName(), &type);
  if (added) types_.push_back(&type);
  // Else data naming the type would silently build the first of the two.
  else if (it->second != &type) throw std::logic_error("two types are registered as '" + type.FullName() + "'");
}

const TypeInfo* TypeRegistry::FindFullName(std::string_view fullName) const {
  auto it = byName_.find(std::string(fullName));
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Resolve(std::string_view name) const {
  size_t comma = name.find(',');
  std::string_view typeName = name.substr(0, comma);
  std::string_view module = "Engine";
  if (comma != std::string_view::npos) {
    module = name.substr(comma + 1);
    while (!module.empty() && module.front() == ' ') module.remove_prefix(1);
  }
  const TypeInfo* type = FindFullName(typeName);
  return type && type->Module() == module ? type : nullptr;
}

std::vector<std::string> TypeRegistry::Modules() const {
  std::vector<std::string> modules;
  for (const TypeInfo* type : types_)
    if (std::find(modules.begin(), modules.end(), type->Module()) == modules.end())
      modules.push_back(type->Module());
  return modules;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
  std::vector<const TypeInfo*> all;
  for (const std::string& module : Modules())
    for (const TypeInfo* type : types_)
      if (type->Module() == module) all.push_back(type);
  return all;
}

}  // namespace kestrin::engine
