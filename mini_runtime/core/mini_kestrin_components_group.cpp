/*
 * Keeps one process-wide list of weak component references, built on first use, which
 * registration, both lookups and clearing all reach through Components(). That accessor sweeps out
 * dead entries first, so the loops here dereference entries without a null check.
 */
#include "mini_runtime/core/mini_kestrin_components_group.h"

#include "engine/lua/lua.h"
#include "mini_runtime/core/mini_kestrin_linked_list.h"

namespace kestrin::mini {
namespace {

// Dead entries go before every visit, so that a new component of their type may register.
MiniKestrinLinkedList<engine::Ref<MiniKestrinComponent>>& Components() {
  static MiniKestrinLinkedList<engine::Ref<MiniKestrinComponent>> components;
  for (auto* node = components.First(); node;) {
    // The successor is read before a possible Remove, since a removed node no longer leads on
    // through the list.
    auto* next = node->Next();
    if (node->Value().IsNull()) components.Remove(node);
    node = next;
  }
  return components;
}

}  // namespace

void MiniKestrinComponentsGroup::RegisterComponent(MiniKestrinComponent* component) {
  if (!component) return;
  auto& components = Components();
  // Types are compared by address, which works because each type has a single static TypeInfo. The
  // first live component of a type stays and a later one is dropped silently.
  for (const auto& registered : components)
    if (&registered.Get()->Type() == &component->Type()) return;
  components.AddLast(engine::Ref<MiniKestrinComponent>(component));
}

MiniKestrinComponent* MiniKestrinComponentsGroup::GetComponent(const engine::TypeInfo& type) {
  for (const auto& registered : Components())
    if (&registered.Get()->Type() == &type) return registered.Get();
  return nullptr;
}

MiniKestrinComponent* MiniKestrinComponentsGroup::GetComponent(const std::string& typeName) {
  // When two types share a short name, the one registered earlier wins.
  for (const auto& registered : Components()) {
    const engine::TypeInfo& type = registered.Get()->Type();
    if (type.FullName() == typeName || type.Name() == typeName) return registered.Get();
  }
  return nullptr;
}

// Only the weak entries go; the components themselves are not destroyed.
void MiniKestrinComponentsGroup::Clear() { Components().Clear(); }

void MiniKestrinComponentsGroup::BindLua(engine::lua::State& lua) {
  using G = MiniKestrinComponentsGroup;
  engine::lua::Class<G>(lua, "Kestrin.MiniRuntime.MiniKestrinComponentsGroup")
      .StaticMethod("RegisterComponent", &G::RegisterComponent)
      .Params({"component"})
      .StaticMethod("GetComponent", [](const std::string& typeName) { return GetComponent(typeName); })
      .Params({"typeName"})
      .StaticMethod("Clear", &G::Clear);
}

}  // namespace kestrin::mini
