#include "mini_runtime/ui/mini_tree.h"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/lua/lua.h"
#include "mini_runtime/core/mini_kestrin_exception.h"
#include "mini_runtime/ui/mini_tree_node.h"

namespace kestrin::mini {
namespace {

using Json = nlohmann::json;

const Json::array_t& AsArray(const Json& value) { return value.get_ref<const Json::array_t&>(); }

// The node of one array: ["name"] a leaf, ["name", [child, ...]] an inner node; null when
// the array holds no name before its end. `counter` numbers the siblings.
MiniTreeData::Ptr ParseTreeJson(int& counter, const Json::array_t& node, const std::string& parentDesc, int depth) {
  if (depth > MiniTree::kMaxDepth)
    throw Json::out_of_range::create(406, "tree nesting deeper than " + std::to_string(MiniTree::kMaxDepth), nullptr);
  std::string descriptor = parentDesc.empty() ? "1" : parentDesc + "_" + std::to_string(++counter);
  std::string name;
  for (const Json& element : node) {
    if (element.is_string()) {
      name = element.get<std::string>();
      if (node.size() == 1) return MiniTreeData::Make(descriptor, name, {}, 0);
      continue;
    }
    int saved = counter;
    counter = 0;
    std::vector<MiniTreeData::Ptr> children;
    for (const Json& child : AsArray(element))
      if (MiniTreeData::Ptr parsed = ParseTreeJson(counter, AsArray(child), descriptor, depth + 1))
        children.push_back(std::move(parsed));
    counter = saved;
    return MiniTreeData::Make(descriptor, name, std::move(children), 0);
  }
  return nullptr;
}

}  // namespace

const engine::TypeInfo& MiniTree::StaticType() {
  using T = MiniTree;
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<T>("Kestrin.MiniRuntime.MiniTree", [](engine::TypeBuilder<T>& t) {
        t.Field("OpenIcon", &T::OpenIcon)
            .Field("CloseIcon", &T::CloseIcon)
            .Field("FinalIcon", &T::FinalIcon)
            .Field("m_NodePrefab", &T::m_NodePrefab);
      });
  return type;
}

void MiniTree::Awake() { m_NodePool.clear(); }

void MiniTree::OnDestroy() {
  if (engine::GameObject* pool = m_CachePool.Get()) pool->world().Destroy(pool);
}

void MiniTree::FindNodeTemplate() {
  engine::GameObject* content = gameObject()->FindChild("Viewport/Content");
  MiniTreeNode* root =
      content && content->childCount() > 0 ? content->GetChild(0)->GetComponent<MiniTreeNode>() : nullptr;
  if (!root) throw MiniKestrinException("TreeNode Template 不可为空。需要创建一个 Template 。");
  m_Container = content->transform();
  m_TreeRootNode = root;
}

void MiniTree::Init(const std::string* jsonTreeInfos) {
  if (!jsonTreeInfos || jsonTreeInfos->empty()) return;
  Json json = Json::parse(*jsonTreeInfos);
  int counter = 0;
  MiniTreeData::Ptr root = ParseTreeJson(counter, AsArray(json), "", 0);
  if (!m_Container) FindNodeTemplate();
  MiniTreeNode* rootRow = m_TreeRootNode.Get();
  if (!rootRow) throw MiniKestrinException("TreeNode Template 不可为空。需要创建一个 Template 。");
  rootRow->CollapseChildren();
  if (root) rootRow->Inject(root);
}

std::vector<engine::GameObject*> MiniTree::Pop(const std::vector<MiniTreeData::Ptr>& datas, int siblingIndex) {
  std::vector<engine::GameObject*> rows;
  for (auto it = datas.rbegin(); it != datas.rend(); ++it)
    if (engine::GameObject* row = Pop(*it, siblingIndex)) rows.push_back(row);
  return rows;
}

engine::GameObject* MiniTree::Pop(const MiniTreeData::Ptr& data, int siblingIndex) {
  if (!data) return nullptr;
  if (!m_Container) FindNodeTemplate();
  engine::GameObject* container = m_Container->gameObject();
  engine::GameObject* row = nullptr;
  while (!row && !m_NodePool.empty()) {
    row = m_NodePool.front().Get();
    m_NodePool.erase(m_NodePool.begin());
  }
  if (!row) {
    engine::GameObject* prefab = NodePrefab();
    if (!prefab) throw MiniKestrinException("TreeNode Template 不可为空。需要创建一个 Template 。");
    row = gameObject()->world().Instantiate(*prefab, container);
  }
  row->SetParent(container, false);
  row->SetActive(true);
  if (MiniTreeNode* node = row->GetComponent<MiniTreeNode>()) node->Inject(data);
  row->SetSiblingIndex(static_cast<size_t>(siblingIndex + 1));
  return row;
}

void MiniTree::Push(const std::vector<engine::GameObject*>& treeNodes) {
  for (engine::GameObject* row : treeNodes) Push(row);
}

void MiniTree::Push(engine::GameObject* treeNode) {
  if (!treeNode) return;
  if (!m_CachePool) m_CachePool = gameObject()->world().CreateObject("CachePool");
  treeNode->SetParent(m_CachePool.Get(), false);
  treeNode->SetActive(false);
  m_NodePool.emplace_back(treeNode);
}

MiniTreeNode* MiniTree::TreeRootNode() const { return m_TreeRootNode.Get(); }
void MiniTree::SetTreeRootNode(MiniTreeNode* node) { m_TreeRootNode = node; }
engine::Transform* MiniTree::Container() const { return m_Container.Get(); }

engine::GameObject* MiniTree::NodePrefab() const {
  if (engine::GameObject* prefab = m_NodePrefab.Get()) return prefab;
  engine::Transform* container = m_Container.Get();
  if (!container || container->gameObject()->childCount() == 0) return nullptr;
  return container->gameObject()->GetChild(0);
}

std::vector<engine::GameObject*> MiniTree::NodePool() const {
  std::vector<engine::GameObject*> rows;
  for (const auto& row : m_NodePool)
    if (engine::GameObject* live = row.Get()) rows.push_back(live);
  return rows;
}

void MiniTree::BindLua(engine::lua::State& lua) {
  using T = MiniTree;
  using Rows = std::vector<engine::GameObject*>;
  engine::lua::Class<T>(lua, "Kestrin.MiniRuntime.MiniTree")
      .Base<engine::Behaviour>()
      .Field("OpenIcon", &T::OpenIcon)
      .Field("CloseIcon", &T::CloseIcon)
      .Field("FinalIcon", &T::FinalIcon)
      .Method("Init", [](T& self, std::optional<std::string> json) { self.Init(json ? &*json : nullptr); })
      .Params({"json"})
      .Method("Pop", [](T& self, MiniTreeData::Ptr data, int siblingIndex) { return self.Pop(data, siblingIndex); })
      .Params({"data", "siblingIndex"})
      .Method("Pop", [](T& self, std::vector<MiniTreeData::Ptr> datas,
                        int siblingIndex) { return self.Pop(datas, siblingIndex); })
      .Params({"datas", "siblingIndex"})
      .Method("Push", [](T& self, engine::GameObject* row) { self.Push(row); })
      .Params({"row"})
      .Method("Push", [](T& self, Rows rows) { self.Push(rows); })
      .Params({"rows"})
      .Property("TreeRootNode", &T::TreeRootNode, [](T& self, MiniTreeNode* node) { self.SetTreeRootNode(node); })
      .Property("Container", &T::Container)
      .Property("NodePrefab", &T::NodePrefab, [](T& self, engine::GameObject* prefab) { self.SetNodePrefab(prefab); })
      .Property(
          "onChosen", [](T& self) { return self.onChosenLua; },
          [](T& self, engine::lua::Function callback) {
            self.onChosenLua = callback;
            if (callback.IsValid())
              self.onChosen = [callback](const std::string& desc) { callback.Call<void>(desc); };
            else
              self.onChosen = nullptr;
          });
}

}  // namespace kestrin::mini
