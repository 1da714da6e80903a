#include "mini_runtime/ui/mini_tree_node.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/lua/lua.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/widgets.h"
#include "mini_runtime/ui/mini_tree.h"

namespace kestrin::mini {
namespace {

template <class T>
T* ComponentAt(engine::GameObject* from, std::string_view path) {
  engine::GameObject* object = from ? from->FindChild(path) : nullptr;
  return object ? object->GetComponent<T>() : nullptr;
}

const engine::Quat kArrowClosed = engine::Quat::Euler({0, 0, 90});
const engine::Quat kArrowOpen = engine::Quat::Euler({0, 0, 0});

}  // namespace

const engine::TypeInfo& MiniTreeNode::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<MiniTreeNode>("Kestrin.MiniRuntime.MiniTreeNode");
  return type;
}

void MiniTreeNode::BindNodeParts() {
  engine::GameObject* row = gameObject();
  engine::GameObject* button = row->FindChild("ContainerButton");
  m_Button = button ? button->GetComponent<engine::Button>() : nullptr;
  m_Toggle = ComponentAt<engine::Toggle>(button, "Toggle");
  m_Icon = ComponentAt<engine::Image>(button, "IconContainer/Icon");
  m_Text = ComponentAt<engine::Text>(button, "Text");
  engine::GameObject* toggle = button ? button->FindChild("Toggle") : nullptr;
  engine::GameObject* arrow = toggle ? toggle->FindChild("Image") : nullptr;
  m_Arrow = arrow ? arrow->transform() : nullptr;
  engine::GameObject* view = row->parent() && row->parent()->parent() ? row->parent()->parent()->parent() : nullptr;
  m_Tree = view ? view->GetComponent<MiniTree>() : nullptr;
  m_Transform = row->transform();
}

void MiniTreeNode::ResetNodeVisual() {
  if (m_Button) {
    engine::Transform* button = m_Button->gameObject()->transform();
    engine::Vec3 at = button->localPosition();
    button->SetLocalPosition({0, at.y, 0});
  }
  if (m_Arrow) {
    m_Arrow->SetLocalRotation(kArrowClosed);
    m_Arrow->gameObject()->SetActive(true);
  }
}

void MiniTreeNode::Inject(const MiniTreeData::Ptr& data) {
  if (!data) return;
  if (!m_Transform) BindNodeParts();
  ResetNodeVisual();
  m_Data = data;
  if (m_Text) m_Text->text = data->Name;
  if (m_Toggle) m_Toggle->isOn = false;
  if (m_Button) {
    UnbindNodeClick();
    clickListener_ = m_Button->onClick.AddListener([this] { OpenOrClose(); });
    engine::GameObject* container = m_Transform->gameObject()->parent();
    auto* grid = container ? container->GetComponent<engine::GridLayoutGroup>() : nullptr;
    engine::Transform* button = m_Button->gameObject()->transform();
    engine::Vec3 at = button->localPosition();
    if (grid) button->SetLocalPosition({at.x + grid->cellSize.y * static_cast<float>(data->Layer), at.y, at.z});
  }
  MiniTree* tree = m_Tree.Get();
  if (data->ChildNodes.empty()) {
    if (m_Arrow) m_Arrow->gameObject()->SetActive(false);
    if (m_Icon && tree) m_Icon->sprite = tree->FinalIcon;
  } else if (m_Icon && tree) {
    m_Icon->sprite = tree->CloseIcon;
  }
}

void MiniTreeNode::OpenOrClose() {
  if (!m_Data) return;
  bool on = m_Toggle ? (m_Toggle->isOn = !m_Toggle->isOn) : false;
  if (on)
    ExpandChildren();
  else
    CollapseChildren();
  MiniTree* tree = m_Tree.Get();
  if (!m_Data->ChildNodes.empty()) {
    if (m_Arrow) m_Arrow->SetLocalRotation(on ? kArrowOpen : kArrowClosed);
    if (m_Icon && tree) m_Icon->sprite = on ? tree->OpenIcon : tree->CloseIcon;
  }
  // The data may be replaced by the callback (a new Init); copy what it needs first.
  std::string desc = m_Data->IndexDesc;
  if (tree && tree->onChosen) tree->onChosen(desc);
}

void MiniTreeNode::ExpandChildren() {
  MiniTree* tree = m_Tree.Get();
  if (!tree) return;
  CollapseChildren();  // never two sets of rows for one node
  m_ChildRows.clear();
  for (engine::GameObject* row : tree->Pop(m_Data->ChildNodes, static_cast<int>(gameObject()->GetSiblingIndex())))
    m_ChildRows.emplace_back(row);
}

void MiniTreeNode::CollapseChildren() {
  std::vector<engine::GameObject*> rows = ChildRows();
  m_ChildRows.clear();
  for (engine::GameObject* row : rows) {
    if (MiniTreeNode* node = row->GetComponent<MiniTreeNode>()) {
      node->UnbindNodeClick();
      node->CollapseChildren();
    }
  }
  if (MiniTree* tree = m_Tree.Get()) tree->Push(rows);
}

void MiniTreeNode::UnbindNodeClick() {
  if (clickListener_ >= 0 && m_Button) m_Button->onClick.RemoveListener(clickListener_);
  clickListener_ = -1;
}

std::vector<engine::GameObject*> MiniTreeNode::ChildRows() const {
  std::vector<engine::GameObject*> rows;
  for (const auto& row : m_ChildRows)
    if (engine::GameObject* live = row.Get()) rows.push_back(live);
  return rows;
}

void MiniTreeNode::BindLua(engine::lua::State& lua) {
  using N = MiniTreeNode;
  engine::lua::Class<N>(lua, "Kestrin.MiniRuntime.MiniTreeNode")
      .Base<engine::Behaviour>()
      .Method("Inject", [](N& self, MiniTreeData::Ptr data) { self.Inject(data); })
      .Params({"data"})
      .Method("OpenOrClose", &N::OpenOrClose)
      .Property("Data", [](N& self) { return self.Data(); });
}

}  // namespace kestrin::mini
