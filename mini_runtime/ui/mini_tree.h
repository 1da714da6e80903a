#pragma once
// A collapsible tree list on a scroll view: the root shows as one row; a click on a row
// shows its children's rows right below it, indented by depth, or parks them again, and
// reports the row's index descriptor to the scripts. Rows live under "Viewport/Content"
// and are clones of one row template; parked rows wait, inactive, under this view's own
// top-level "CachePool" object, which goes when the view goes.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/lua/value.h"
#include "mini_runtime/ui/mini_tree_data.h"

namespace kestrin::mini {

class MiniTreeNode;

class MiniTree : public engine::Behaviour {
  KESTRIN_OBJECT(MiniTree, engine::Behaviour)

 public:
  // Nested names: ["Root", [["A", [["A1"]]], ["B"]]]. Null or empty: nothing. Else the
  // rows of a former Init are collapsed (no onChosen) and the root row shows the new
  // root. Text that is not JSON, or a node whose child element is not an array (also a
  // node nested deeper than kMaxDepth), raises the JSON reader's error and shows nothing
  // new. A missing row template raises MiniKestrinException
  // "TreeNode Template 不可为空。需要创建一个 Template 。".
  void Init(const std::string* jsonTreeInfos);
  void Init(std::string_view jsonTreeInfos) {
    std::string text(jsonTreeInfos);
    Init(&text);
  }

  // Shows a row for each node, placed in list order right after the row at
  // `siblingIndex`; the rows in the order made (last node first).
  std::vector<engine::GameObject*> Pop(const std::vector<MiniTreeData::Ptr>& datas, int siblingIndex);
  // The oldest parked row, or a new clone of NodePrefab, filled with `data` and placed at
  // siblingIndex + 1 under the container.
  engine::GameObject* Pop(const MiniTreeData::Ptr& data, int siblingIndex);
  // Parks each row (inactive, under "CachePool"), in order.
  void Push(const std::vector<engine::GameObject*>& treeNodes);
  void Push(engine::GameObject* treeNode);

  MiniTreeNode* TreeRootNode() const;
  void SetTreeRootNode(MiniTreeNode* node);
  engine::Transform* Container() const;
  // The row template: set, or else the container's first child.
  engine::GameObject* NodePrefab() const;
  void SetNodePrefab(engine::GameObject* prefab) { m_NodePrefab = prefab; }
  // The parked rows, oldest first.
  std::vector<engine::GameObject*> NodePool() const;

  // The deepest nesting Init accepts.
  static constexpr int kMaxDepth = 256;

  static void BindLua(engine::lua::State& lua);

  // Serialised: the icons (sprite names) and the row template.
  std::string OpenIcon;
  std::string CloseIcon;
  std::string FinalIcon;
  engine::Ref<engine::GameObject> m_NodePrefab;

  // Called with the IndexDesc of every clicked row.
  std::function<void(const std::string&)> onChosen;
  engine::lua::Function onChosenLua;  // what the scripts set, read back as they set it

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void FindNodeTemplate();

  engine::Ref<MiniTreeNode> m_TreeRootNode;
  engine::Ref<engine::Transform> m_Container;
  std::vector<engine::Ref<engine::GameObject>> m_NodePool;
  engine::Ref<engine::GameObject> m_CachePool;
};

}  // namespace kestrin::mini
