#pragma once
// One node of a mini tree view's data: its name, its index descriptor ("1", "1_2",
// "1_2_1"), its depth and its place among parent and children. A node holds its children;
// a child only points back at its parent, so no holding cycle can form.

#include <memory>
#include <string>
#include <vector>

#include "engine/lua/fwd.h"

namespace kestrin::mini {

class MiniTreeData : public std::enable_shared_from_this<MiniTreeData> {
 public:
  using Ptr = std::shared_ptr<MiniTreeData>;

  // Stores the values (Parent null) and renumbers the subtree: each child's Parent is its
  // holder and its Layer one more than the holder's.
  static Ptr Make(std::string indexDesc, std::string name, std::vector<Ptr> childNodes, int layer);

  Ptr Parent() const { return parent_.lock(); }

  // Leaves the current parent (that very object is removed, never an equal sibling),
  // joins `parent` at the end with Layer = parent's + 1, and renumbers the subtree.
  // A null parent, the node itself or one of its descendants changes nothing and gives
  // false: the tree would lose the node or hold itself.
  bool SetParent(const Ptr& parent);
  // SetParent(this) for each child in order.
  void AddChild(const Ptr& child);
  void AddChild(const std::vector<Ptr>& children);
  // Removes the first element that is that very object; the child keeps Parent and Layer.
  void RemoveChild(const Ptr& child);
  void RemoveChild(const std::vector<Ptr>& children);
  // Empties ChildNodes; the former children keep their Parent.
  void ClearChildren() { ChildNodes.clear(); }

  // Equal Name and the same Layer; the hash follows the same two.
  bool Equals(const MiniTreeData& other) const { return Name == other.Name && Layer == other.Layer; }
  size_t HashCode() const;

  // Every child's Parent and Layer from this node down, without recursion (a deep tree
  // from the scripts cannot exhaust the stack).
  void SetLayerParents();

  std::vector<Ptr> ChildNodes;
  std::string IndexDesc;
  int Layer = 0;
  std::string Name;

  // Kestrin.MiniRuntime.MiniTreeData: New(indexDesc, name, childNodes, layer), the fields,
  // Parent, SetParent, AddChild, RemoveChild (a node or a table of nodes), ClearChildren,
  // Equals, GetHashCode.
  static void BindLua(engine::lua::State& lua);

 private:
  std::weak_ptr<MiniTreeData> parent_;
};

}  // namespace kestrin::mini
