#pragma once
// The mini runtime's own registry: at most one live component per exact type, in order
// of registration. It never logs and never fails. Entries are weak: a destroyed component
// is skipped, and a new registration of its type takes its place (a tree destroyed and
// loaded again registers anew). Main thread only.

#include <string>

#include "engine/core/object.h"
#include "mini_runtime/core/mini_kestrin_component.h"

namespace kestrin::mini {

class MiniKestrinComponentsGroup {
 public:
  // Null, or a live component of the same exact type registered already: nothing.
  static void RegisterComponent(MiniKestrinComponent* component);
  // The first live component whose type is exactly `type` (a subclass does not match), or null.
  static MiniKestrinComponent* GetComponent(const engine::TypeInfo& type);
  // The first live component whose full ("Kestrin.MiniRuntime.MiniLuaComponent") or short
  // type name equals `typeName` exactly, or null.
  static MiniKestrinComponent* GetComponent(const std::string& typeName);
  template <class T>
  static T* GetComponent() {
    return static_cast<T*>(GetComponent(T::StaticType()));
  }
  // Empties the registry.
  static void Clear();

  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::mini
