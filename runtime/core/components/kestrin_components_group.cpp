/*
 * Keeps the list of live components and finds them by type or by name. Each access goes through
 * Components(), which first drops the entries whose component is gone; that is why the loops here
 * dereference entries without a null check. The GetComponent forms call the matching Find and add
 * the Fatal line on a miss.
 */
#include "runtime/core/components/kestrin_components_group.h"

#include "engine/lua/lua.h"
#include "runtime/core/log/log.h"

namespace kestrin::runtime {

KestrinLinkedList<engine::Ref<KestrinComponent>>& KestrinComponentsGroup::Components() {
  static KestrinLinkedList<engine::Ref<KestrinComponent>> components;
  for (auto* node = components.First(); node;) {
    // Read before the removal, after which the node must no longer be used.
    auto* next = node->Next();
    if (node->Value().IsNull()) components.Remove(node);
    node = next;
  }
  return components;
}

void KestrinComponentsGroup::RegisterComponent(KestrinComponent* component) {
  if (!component) {
    Log::Error("Kestrin组件无效。");
    return;
  }
  auto& components = Components();
  // Types are compared by the address of their type description, so a derived class and its base
  // count as different and may both be registered.
  for (const auto& registered : components)
    if (&registered.Get()->Type() == &component->Type()) {
      Log::Error("Kestrin组件类型'{0}'已经存在，不可重复注册。", component->Type().FullName());
      return;
    }
  components.AddLast(engine::Ref<KestrinComponent>(component));
}

KestrinComponent* KestrinComponentsGroup::Find(const engine::TypeInfo& type) {
  for (const auto& registered : Components())
    if (&registered.Get()->Type() == &type) return registered.Get();
  return nullptr;
}

KestrinComponent* KestrinComponentsGroup::GetComponent(const engine::TypeInfo& type) {
  KestrinComponent* found = Find(type);
  if (!found) Log::Fatal(type.Name() + " 无效。");
  return found;
}

KestrinComponent* KestrinComponentsGroup::Find(const std::string& typeName) {
  for (const auto& registered : Components()) {
    const engine::TypeInfo& type = registered.Get()->Type();
    // Two types in different namespaces can share a short name; the one registered first then
    // wins. A full name avoids this.
    if (type.FullName() == typeName || type.Name() == typeName) return registered.Get();
  }
  return nullptr;
}

KestrinComponent* KestrinComponentsGroup::GetComponent(const std::string& typeName) {
  KestrinComponent* found = Find(typeName);
  if (!found) Log::Fatal(typeName + " 无效。");
  return found;
}

void KestrinComponentsGroup::Clear() { Components().Clear(); }

// Destroyed components are dropped before counting, so they are not included.
size_t KestrinComponentsGroup::Count() { return Components().Count(); }

void KestrinComponentsGroup::BindLua(engine::lua::State& lua) {
  engine::lua::Class<KestrinComponentsGroup>(lua, "Kestrin.Runtime.KestrinComponentsGroup")
      .StaticMethod("RegisterComponent", &KestrinComponentsGroup::RegisterComponent)
      .Params({"component"})
      .StaticMethod("GetComponent", [](const std::string& typeName) { return GetComponent(typeName); })
      .Params({"typeName"})
      .StaticMethod("Clear", &KestrinComponentsGroup::Clear);
}

}  // namespace kestrin::runtime
