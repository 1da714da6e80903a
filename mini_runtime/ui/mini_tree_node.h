#pragma once
// One row of a mini tree view: a button with a label, an icon and an expand toggle with
// its arrow. The owning view is the MiniTree three levels up (row, content, viewport).

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/widgets.h"
#include "mini_runtime/ui/mini_tree_data.h"

namespace kestrin::mini {

class MiniTree;

class MiniTreeNode : public engine::Behaviour {
  KESTRIN_OBJECT(MiniTreeNode, engine::Behaviour)

 public:
  // Shows `data`: label, toggle off, indent by the container grid's cell height × Layer,
  // the arrow and close icon for a node with children, the final icon for a leaf; the
  // row's click listener is added once.
  void Inject(const MiniTreeData::Ptr& data);
  // The click: flips the toggle, shows or parks the children's rows, turns arrow and
  // icon for a node with children, then reports the node's IndexDesc to onChosen.
  void OpenOrClose();
  // Parks the shown child rows, theirs first, without reporting anything.
  void CollapseChildren();

  const MiniTreeData::Ptr& Data() const { return m_Data; }
  std::vector<engine::GameObject*> ChildRows() const;

  static void BindLua(engine::lua::State& lua);

 protected:
  void Awake() override {}

 private:
  void BindNodeParts();
  void ResetNodeVisual();
  void ExpandChildren();
  void UnbindNodeClick();

  MiniTreeData::Ptr m_Data;
  engine::Ref<MiniTree> m_Tree;
  engine::Ref<engine::Toggle> m_Toggle;
  engine::Ref<engine::Image> m_Icon;
  engine::Ref<engine::Text> m_Text;
  engine::Ref<engine::Transform> m_Arrow;
  engine::Ref<engine::Transform> m_Transform;
  engine::Ref<engine::Button> m_Button;
  std::vector<engine::Ref<engine::GameObject>> m_ChildRows;
  int clickListener_ = -1;
};

}  // namespace kestrin::mini
