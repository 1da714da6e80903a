#include "mini_runtime/ui/mini_tree_data.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "engine/lua/lua.h"

namespace kestrin::mini {

MiniTreeData::Ptr MiniTreeData::Make(std::string indexDesc, std::string name, std::vector<Ptr> childNodes, int layer) {
  auto node = std::make_shared<MiniTreeData>();
  node->IndexDesc = std::move(indexDesc);
  node->Name = std::move(name);
  std::erase(childNodes, nullptr);
  node->ChildNodes = std::move(childNodes);
  node->Layer = layer;
  node->SetLayerParents();
  return node;
}

bool MiniTreeData::SetParent(const Ptr& parent) {
  if (!parent) return false;
  for (const MiniTreeData* above = parent.get(); above; above = above->parent_.lock().get())
    if (above == this) return false;
  if (Ptr old = parent_.lock()) {
    auto it = std::find_if(old->ChildNodes.begin(), old->ChildNodes.end(),
                           [this](const Ptr& child) { return child.get() == this; });
    if (it != old->ChildNodes.end()) old->ChildNodes.erase(it);
  }
  parent_ = parent;
  Layer = parent->Layer + 1;
  parent->ChildNodes.push_back(shared_from_this());
  SetLayerParents();
  return true;
}

void MiniTreeData::AddChild(const Ptr& child) {
  if (child) child->SetParent(shared_from_this());
}

void MiniTreeData::AddChild(const std::vector<Ptr>& children) {
  for (const Ptr& child : children) AddChild(child);
}

void MiniTreeData::RemoveChild(const Ptr& child) {
  auto it = std::find(ChildNodes.begin(), ChildNodes.end(), child);
  if (child && it != ChildNodes.end()) ChildNodes.erase(it);
}

void MiniTreeData::RemoveChild(const std::vector<Ptr>& children) {
  for (const Ptr& child : children) RemoveChild(child);
}

size_t MiniTreeData::HashCode() const { return std::hash<std::string>()(Name) * 31 + std::hash<int>()(Layer); }

void MiniTreeData::SetLayerParents() {
  std::vector<MiniTreeData*> pending{this};
  while (!pending.empty()) {
    MiniTreeData* node = pending.back();
    pending.pop_back();
    // Reversed so that the children are renumbered in their order.
    for (auto it = node->ChildNodes.rbegin(); it != node->ChildNodes.rend(); ++it) {
      (*it)->parent_ = node->shared_from_this();
      (*it)->Layer = node->Layer + 1;
      pending.push_back(it->get());
    }
  }
}

void MiniTreeData::BindLua(engine::lua::State& lua) {
  using D = MiniTreeData;
  engine::lua::Class<D>(lua, "Kestrin.MiniRuntime.MiniTreeData")
      .StaticMethod("New",
                    [](std::string indexDesc, std::string name, std::optional<std::vector<Ptr>> childNodes,
                       std::optional<int> layer) {
                      return Make(std::move(indexDesc), std::move(name), childNodes.value_or(std::vector<Ptr>{}),
                                  layer.value_or(0));
                    })
      .Params({"indexDesc", "name", "childNodes", "layer"})
      .Field("IndexDesc", &D::IndexDesc)
      .Field("Layer", &D::Layer)
      .Field("Name", &D::Name)
      .Property("ChildNodes", [](D& self) { return self.ChildNodes; })
      .Property("Parent", [](D& self) { return self.Parent(); })
      .Method("SetParent", [](D& self, Ptr parent) { return self.SetParent(parent); })
      .Params({"parent"})
      .Method("AddChild", [](D& self, Ptr child) { self.AddChild(child); })
      .Params({"child"})
      .Method("AddChild", [](D& self, std::vector<Ptr> children) { self.AddChild(children); })
      .Params({"children"})
      .Method("RemoveChild", [](D& self, Ptr child) { self.RemoveChild(child); })
      .Params({"child"})
      .Method("RemoveChild", [](D& self, std::vector<Ptr> children) { self.RemoveChild(children); })
      .Params({"children"})
      .Method("ClearChildren", &D::ClearChildren)
      .Method("Equals", [](D& self, Ptr other) { return other && self.Equals(*other); })
      .Params({"other"})
      .Method("GetHashCode", [](D& self) { return static_cast<int64_t>(self.HashCode()); });
}

}  // namespace kestrin::mini
