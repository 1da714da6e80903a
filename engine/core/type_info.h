#pragma once
// Run-time type descriptions of engine objects: names, base type, factory and the
// serialised fields that scene and template data set. TypeRegistry finds them by name.

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kestrin::engine {

class Object;
class ReadContext;
class CloneContext;

struct FieldInfo {
  std::string name;
  // For messages: "integer", "string", "Ref<Engine.GameObject>" ... A function, because
  // a field may refer to its own type, whose TypeInfo is still being built.
  std::string (*typeName)();
  std::function<void(Object&, const nlohmann::json&, ReadContext&)> read;
  std::function<void(const Object&, Object&, CloneContext&)> copy;
  // Writes the field's value in its JSON form: the form `read` takes.
  std::function<void(const Object&, nlohmann::json&)> write;
};

class TypeInfo {
 public:
  struct Definition {
    std::string fullName;
    const TypeInfo* base = nullptr;
    std::function<std::unique_ptr<Object>()> factory;  // empty for abstract types
    std::vector<FieldInfo> fields;
    bool hasUpdate = false;
    bool hasLateUpdate = false;
  };
  explicit TypeInfo(Definition definition);
  TypeInfo(const TypeInfo&) = delete;
  TypeInfo& operator=(const TypeInfo&) = delete;

  // Built for T in T's own source file; see type_builder.h.
  template <class T, class Describe>
  static TypeInfo Make(std::string fullName, Describe describe);
  template <class T>
  static TypeInfo Make(std::string fullName);

  // Namespace-qualified name, as "Kestrin.Runtime.LuaComponent".
  const std::string& FullName() const { return fullName_; }
  // The last segment of the full name, as "LuaComponent".
  const std::string& Name() const { return name_; }
  // The library the type belongs to: "Kestrin.Runtime", "Kestrin.MiniRuntime" or "Engine".
  const std::string& Module() const { return module_; }
  const TypeInfo* Base() const { return base_; }
  // True for this type and every type derived from it.
  bool Is(const TypeInfo& other) const;
  bool CanCreate() const { return static_cast<bool>(factory_); }
  // REQUIRES: CanCreate().
  std::unique_ptr<Object> Create() const;
  // Fields declared by this type only, in declaration order.
  const std::vector<FieldInfo>& OwnFields() const { return fields_; }
  // Searches this type, then its bases.
  const FieldInfo* FindField(std::string_view name) const;
  bool HasUpdate() const { return hasUpdate_; }
  bool HasLateUpdate() const { return hasLateUpdate_; }

 private:
  std::string fullName_, name_, module_;
  const TypeInfo* base_;
  std::function<std::unique_ptr<Object>()> factory_;
  std::vector<FieldInfo> fields_;
  bool hasUpdate_, hasLateUpdate_;
};

// The process-wide table of known types, filled once at start by each library's
// registration function. Lookup is ordinal on the full name.
class TypeRegistry {
 public:
  static TypeRegistry& Global();

  // Adding the same type twice is harmless; another type under a taken full name throws
  // std::logic_error.
  void Add(const TypeInfo& type);
  const TypeInfo* FindFullName(std::string_view fullName) const;
  // Finds "Full.Name" among the engine's own types, or "Full.Name, Module" in that module:
  // the two forms of a type lookup by name.
  const TypeInfo* Resolve(std::string_view name) const;
  // Every registered type, module by module in the order of Modules(), then by
  // registration order.
  std::vector<const TypeInfo*> All() const;
  // Module names in order of their first registered type.
  std::vector<std::string> Modules() const;

 private:
  std::vector<const TypeInfo*> types_;
  std::unordered_map<std::string, const TypeInfo*> byName_;
};

}  // namespace kestrin::engine
