// The mini tree view: data from nested JSON, rows shown and parked on clicks.
#include "mini_runtime/ui/mini_tree.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/widgets.h"
#include "mini_runtime/core/mini_kestrin_exception.h"
#include "mini_runtime/ui/mini_tree_node.h"
#include "tests/support/engine_fixture.h"

namespace kestrin::mini {
namespace {

using ::testing::ElementsAre;

// Feeds nested JSON to the tree view, clicks its rows and checks the rows shown, the parked rows
// and the node data behind them. A node is an array holding a name and, unless it is a leaf, an
// array of child nodes; this sample gives Root the children A and B, and A the children A1 and A2.
// The view tests build their objects with MakeView and then call Init, while the last test handles
// node data without a world. Clicks move rows between Content and a pool, so a row's index holds
// just until the next click.
constexpr char kSample[] = R"(["Root", [["A", [["A1"], ["A2"]]], ["B"]]])";

// MakeView sets tree and content, which the helpers below it use; chosen collects the descriptors
// reported by clicks, in order.
class MiniTreeTest : public testing::EngineTest {
 protected:
  // view / Viewport / Content (grid, cell height 30) / Row with its parts.
  MiniTree* MakeView() {
    engine::GameObject* view = world().CreateObject("Tree");
    tree = view->AddComponent<MiniTree>();
    tree->OpenIcon = "open";
    tree->CloseIcon = "close";
    tree->FinalIcon = "final";
    engine::GameObject* viewport = world().CreateObject("Viewport", view);
    content = world().CreateObject("Content", viewport);
    // The cell height is also the indent per layer: rows of layer 1 sit at 30 and rows of layer 2
    // at 60.
    content->AddComponent<engine::GridLayoutGroup>()->cellSize = {200, 30};
    engine::GameObject* row = world().CreateObject("Row", content);
    row->AddComponent<MiniTreeNode>();
    engine::GameObject* button = world().CreateObject("ContainerButton", row);
    button->AddComponent<engine::Button>();
    // An x other than zero shows that the indent replaces the button's position: added to it,
    // layer 1 would come out at 35 instead of 30.
    button->transform()->SetLocalPosition({5, 7, 0});
    engine::GameObject* toggle = world().CreateObject("Toggle", button);
    toggle->AddComponent<engine::Toggle>();
    // This child of the toggle is the arrow, hidden on rows without children.
    world().CreateObject("Image", toggle);
    engine::GameObject* icons = world().CreateObject("IconContainer", button);
    world().CreateObject("Icon", icons)->AddComponent<engine::Image>();
    world().CreateObject("Text", button)->AddComponent<engine::Text>();
    tree->onChosen = [this](const std::string& desc) { chosen.push_back(desc); };
    return tree;
  }

  struct Shown {
    std::string text;
    float indent;
    std::string icon;
    bool arrow;
  };
  // The shown rows, in order.
  std::vector<Shown> Rows() const {
    std::vector<Shown> rows;
    // Takes each child of Content without asking whether it is active; parked rows do not appear
    // because they are moved under another parent.
    for (size_t i = 0; i < content->childCount(); ++i) {
      engine::GameObject* row = content->GetChild(i);
      engine::GameObject* button = row->FindChild("ContainerButton");
      rows.push_back({button->FindChild("Text")->GetComponent<engine::Text>()->text,
                      button->transform()->localPosition().x,
                      button->FindChild("IconContainer/Icon")->GetComponent<engine::Image>()->sprite,
                      button->FindChild("Toggle/Image")->activeSelf()});
    }
    return rows;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const Shown& row : Rows()) texts.push_back(row.text);
    return texts;
  }
  // The index is the row's present place from the top, counting all open rows.
  void Click(size_t index) {
    content->GetChild(index)->FindChild("ContainerButton")->GetComponent<engine::Button>()->Click();
  }

  MiniTree* tree = nullptr;
  engine::GameObject* content = nullptr;
  std::vector<std::string> chosen;
};

TEST_F(MiniTreeTest, NestedJsonGivesDescriptorsLayersAndParents) {
  MakeView();
  tree->Init(kSample);
  MiniTreeData::Ptr root = tree->TreeRootNode()->Data();
  ASSERT_TRUE(root);
  struct Expect {
    MiniTreeData::Ptr node;
    const char* name;
    const char* desc;
    int layer;
  };
  MiniTreeData::Ptr a = root->ChildNodes[0];
  // The descriptor is the path of places counted from one, starting with 1 for the root: A2 is the
  // second child of the root's first child, hence 1_1_2. Layers count from zero.
  const Expect expected[] = {{root, "Root", "1", 0},
                             {a, "A", "1_1", 1},
                             {a->ChildNodes[0], "A1", "1_1_1", 2},
                             {a->ChildNodes[1], "A2", "1_1_2", 2},
                             {root->ChildNodes[1], "B", "1_2", 1}};
  for (const Expect& e : expected) {
    EXPECT_EQ(e.node->Name, e.name);
    EXPECT_EQ(e.node->IndexDesc, e.desc);
    EXPECT_EQ(e.node->Layer, e.layer);
  }
  EXPECT_EQ(a->ChildNodes[1]->Parent(), a);
  EXPECT_EQ(root->Parent(), nullptr);
}

TEST_F(MiniTreeTest, ClicksShowAndParkRowsInPlaceAndReportTheirDescriptors) {
  MakeView();
  tree->Init(kSample);
  // Init shows the root alone and closed, and the template row does not remain as a second row in
  // Content.
  ASSERT_EQ(Rows().size(), 1u);
  EXPECT_EQ(Rows()[0].icon, "close");

  Click(0);  // Root
  EXPECT_THAT(Texts(), ElementsAre("Root", "A", "B"));
  EXPECT_FLOAT_EQ(Rows()[1].indent, 30);
  EXPECT_EQ(Rows()[0].icon, "open");
  Click(1);  // A
  // The new rows go in right below their parent, ahead of its sibling B.
  EXPECT_THAT(Texts(), ElementsAre("Root", "A", "A1", "A2", "B"));
  EXPECT_FLOAT_EQ(Rows()[2].indent, 60);
  EXPECT_EQ(Rows()[2].icon, "final");
  EXPECT_FALSE(Rows()[2].arrow);

  // A click on a leaf is still reported through onChosen, as the list of descriptors below shows.
  Click(2);  // leaf A1: toggle flips, nothing else
  auto* leafToggle = content->GetChild(2)->FindChild("ContainerButton/Toggle")->GetComponent<engine::Toggle>();
  EXPECT_TRUE(leafToggle->isOn);
  EXPECT_EQ(Rows()[2].icon, "final");

  Click(0);  // Root again: every shown row parks
  EXPECT_THAT(Texts(), ElementsAre("Root"));
  // A, A1, A2 and B have left, since closing the root takes the open branch below it along.
  EXPECT_EQ(tree->NodePool().size(), 4u);
  // Closing reports as well, so the root's descriptor stands at both ends.
  EXPECT_THAT(chosen, ElementsAre("1", "1_1", "1_1_1", "1"));
  for (engine::GameObject* parked : tree->NodePool()) {
    EXPECT_FALSE(parked->activeSelf());
    EXPECT_EQ(parked->parent()->name(), "CachePool");
    // The pool is a root object of its own, not a child of the view.
    EXPECT_EQ(parked->parent()->parent(), nullptr);
  }

  // Reuse takes the oldest parked rows first (B's row is made first, then A's); parked
  // rows' clicks are gone.
  std::vector<engine::GameObject*> pool = tree->NodePool();
  Click(0);
  EXPECT_EQ(content->GetChild(2), pool[0]);
  EXPECT_EQ(content->GetChild(1), pool[1]);
  // One handler shows that parking removed the old one; otherwise a reused row would react twice
  // to a click.
  EXPECT_EQ(pool[0]->FindChild("ContainerButton")->GetComponent<engine::Button>()->onClick.Count(), 1u);
}

TEST_F(MiniTreeTest, OddShapesLeafRootsAndASecondInit) {
  MakeView();
  tree->Init(R"(["Solo"])");
  EXPECT_EQ(Rows()[0].icon, "final");
  EXPECT_FALSE(Rows()[0].arrow);

  // A node array without a child array yields nothing; its number is used all the same.
  tree->Init(R"(["R", [["x", "y"], ["B"]]])");
  // The first entry has a string where its child array belongs and is skipped, but it still uses
  // up 1_1, so B becomes 1_2.
  ASSERT_EQ(tree->TreeRootNode()->Data()->ChildNodes.size(), 1u);
  EXPECT_EQ(tree->TreeRootNode()->Data()->ChildNodes[0]->IndexDesc, "1_2");
  EXPECT_TRUE(Rows()[0].arrow);

  Click(0);
  EXPECT_THAT(Texts(), ElementsAre("R", "B"));
  // Emptied here so that anything Init might report while it returns the old rows would show.
  chosen.clear();
  tree->Init(kSample);  // the former rows go back first, without a report
  EXPECT_THAT(Texts(), ElementsAre("Root"));
  EXPECT_TRUE(chosen.empty());
  // The root's row may come from the pool too, and must carry a single handler.
  EXPECT_EQ(content->GetChild(0)->FindChild("ContainerButton")->GetComponent<engine::Button>()->onClick.Count(), 1u);

  // In order: a child that is no array, an object at the top, unfinished JSON, and a number in
  // place of the child array. Each must raise before the present tree is given up, so Root stays.
  for (const char* bad : {R"(["R", ["not an array"]])", R"({"R": 1})", "[", R"(["R", 5])"}) {
    EXPECT_ANY_THROW(tree->Init(bad)) << bad;
    EXPECT_EQ(tree->TreeRootNode()->Data()->Name, "Root") << bad;
  }
  // Well-formed but deep: 1 + 2 * 5000 brackets are opened and as many closed, so the refusal
  // comes from the depth and not from the syntax.
  std::string deep = "[\"n\"";
  for (int i = 0; i < 5000; ++i) deep += ",[[\"n\"";
  deep += std::string(5000, ']') + std::string(5000, ']') + "]";
  EXPECT_ANY_THROW(tree->Init(deep));
  tree->Init(std::string_view(""));  // nothing
  EXPECT_EQ(tree->TreeRootNode()->Data()->Name, "Root");
}

TEST_F(MiniTreeTest, AViewWithoutARowTemplateRaises) {
  engine::GameObject* view = world().CreateObject("Tree");
  // Content exists but has no row in it, so the missing template is the one thing Init can object
  // to.
  world().CreateObject("Content", world().CreateObject("Viewport", view));
  MiniTree* empty = view->AddComponent<MiniTree>();
  // Caught by hand to compare the message as well; an exception of another type would escape and
  // fail the test.
  try {
    empty->Init(kSample);
    FAIL();
  } catch (const MiniKestrinException& e) {
    EXPECT_STREQ(e.what(), "TreeNode Template 不可为空。需要创建一个 Template 。");
  }
}

TEST_F(MiniTreeTest, ClosingTheViewTakesItsCachePool) {
  MakeView();
  tree->Init(kSample);
  Click(0);
  // The second click closes the root again, which parks rows and makes sure there is a pool to
  // find.
  Click(0);
  ASSERT_NE(world().Find("CachePool"), nullptr);
  world().Destroy(tree->gameObject());
  Frame();
  // As a root object the pool would outlive the view's hierarchy, so the tree has to remove it
  // itself.
  EXPECT_EQ(world().Find("CachePool"), nullptr);
}

TEST(MiniTreeDataTest, ReparentingRenumbersAndRefusesCycles) {
  // All three are made with layer 0; taking a child renumbers its whole branch, so the leaf
  // becomes 1 under mid and 2 once mid is under root.
  auto leaf = MiniTreeData::Make("c", "C", {}, 0);
  auto mid = MiniTreeData::Make("b", "B", {leaf}, 0);
  auto root = MiniTreeData::Make("a", "A", {mid}, 0);
  auto other = MiniTreeData::Make("x", "X", {}, 5);
  EXPECT_EQ(leaf->Layer, 2);

  // The new parent has layer 5, so mid gets 6 and its leaf 7, and the old parent's list loses mid.
  EXPECT_TRUE(mid->SetParent(other));
  EXPECT_EQ(mid->Layer, 6);
  EXPECT_EQ(leaf->Layer, 7);
  EXPECT_TRUE(root->ChildNodes.empty());
  EXPECT_EQ(other->ChildNodes, std::vector<MiniTreeData::Ptr>{mid});

  // Itself, a descendant or null: nothing changes.
  for (const MiniTreeData::Ptr& refused : {mid, leaf, MiniTreeData::Ptr()}) {
    EXPECT_FALSE(mid->SetParent(refused));
    EXPECT_EQ(mid->Parent(), other);
    EXPECT_EQ(mid->Layer, 6);
  }
  // other is the parent of mid, which is the parent of leaf, so this would be a ring of three.
  leaf->AddChild(other);  // an ancestor
  EXPECT_TRUE(leaf->ChildNodes.empty());
  EXPECT_EQ(other->Parent(), nullptr);

  // Only that very object leaves, never an equal sibling.
  auto twinA = MiniTreeData::Make("t1", "T", {}, 0);
  auto twinB = MiniTreeData::Make("t2", "T", {}, 0);
  root->AddChild(std::vector<MiniTreeData::Ptr>{twinA, twinB});
  // They differ just in the first argument, which neither equality nor the hash takes into
  // account.
  EXPECT_TRUE(twinA->Equals(*twinB));
  EXPECT_EQ(twinA->HashCode(), twinB->HashCode());
  // Removal has to go by identity: a search by equality would find twinA first and drop the wrong
  // node from root.
  twinB->SetParent(other);
  EXPECT_EQ(root->ChildNodes, std::vector<MiniTreeData::Ptr>{twinA});
  // twinB now belongs to other, and the equal twinA must not be removed in its place.
  root->RemoveChild(twinB);  // not a child: nothing
  EXPECT_EQ(root->ChildNodes.size(), 1u);
}

}  // namespace
}  // namespace kestrin::mini
