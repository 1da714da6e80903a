/*
 * Checks that UI graphics are rebuilt in the frame after something about them changed, and not
 * otherwise. A test makes components, changes fields and then calls Frame, because the mesh, the
 * material and the layout are only brought up to date during a frame. ShiftEffect stands in that
 * path as both a mesh effect and a material modifier, so its large offset and its own material
 * show whether it was applied. The list view test works without frames: its rows are built
 * directly by InitListView and ScrollToBottom.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/text/mesh_text.h"
#include "engine/ui/list_view.h"
#include "engine/ui/mesh_effect.h"
#include "engine/ui/widgets.h"
#include "tests/support/engine_fixture.h"

namespace kestrin::engine {

// Test-only effect and modifier: shift the mesh, swap the material.
class ShiftEffect final : public BaseMeshEffect, public IMaterialModifier {
  KESTRIN_OBJECT(ShiftEffect, BaseMeshEffect)

 public:
  // v is a copy of the vertex, so the change only takes effect through SetUIVertex. The offset is
  // added to the mesh it receives; running twice on the same mesh would shift it by 2000.
  void ModifyMesh(VertexHelper& mesh) override {
    ++calls;
    for (int i = 0; i < mesh.currentVertCount(); ++i) {
      UIVertex v = mesh.PopulateUIVertex(i);
      v.position.x += 1000;
      mesh.SetUIVertex(v, i);
    }
  }
  // The incoming material is ignored. The result points into this component, so it is valid only
  // as long as the effect exists.
  Material* GetModifiedMaterial(Material*) override { return &own; }
  int calls = 0;
  Material own{"own"};
};

const TypeInfo& ShiftEffect::StaticType() {
  static const TypeInfo type = TypeInfo::Make<ShiftEffect>("Tests.ShiftEffect");
  return type;
}

namespace {

using GraphicRebuildTest = testing::EngineTest;

TEST_F(GraphicRebuildTest, CanvasPhaseBuildsTheMeshThenEffectsAndModifiersOnce) {
  GameObject* object = GameObject::Create("image");
  object->AddComponent<RectTransform>();
  auto* image = object->AddComponent<Image>();
  auto* effect = object->AddComponent<ShiftEffect>();
  Frame();
  ASSERT_EQ(image->mesh().currentVertCount(), 4);
  // The image's rectangle reaches from -50 to 50 around its pivot, so the first corner moves from
  // x = -50 to 950.
  EXPECT_EQ(image->mesh().PopulateUIVertex(0).position, (Vec3{950, -50, 0}));
  EXPECT_EQ(image->materialForRendering(), &effect->own);
  int rebuilds = image->meshRebuilds();
  Frame(3);
  EXPECT_EQ(image->meshRebuilds(), rebuilds);  // nothing dirty, nothing rebuilt
  // Switching the effect off has to mark the image dirty by itself; nothing else changes before
  // the next frame, and the shift must be gone from the rebuilt mesh.
  effect->SetEnabled(false);
  Frame();
  EXPECT_EQ(image->mesh().PopulateUIVertex(0).position, (Vec3{-50, -50, 0}));
}

TEST_F(GraphicRebuildTest, TextRelaysOutWhenItsWordsChangeAndTellsListeners) {
  GameObject* object = GameObject::Create("text");
  object->AddComponent<RectTransform>()->sizeDelta = {100, 40};
  auto* text = object->AddComponent<MeshText>();
  text->fontSize = 10;
  int completes = 0;
  text->onTextLayoutComplete.Connect([&] { ++completes; });
  text->text = "ab";
  Frame();
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(text->textInfo().characterCount, 2);
  EXPECT_EQ(text->textInfo().characterInfo[0].topLeft, (Vec3{-50, 20, 0}));  // the rectangle's top left
  text->text = "abc";
  // Two frames but only one more layout: the second frame finds the words unchanged and tells the
  // listeners nothing.
  Frame(2);
  EXPECT_EQ(completes, 2);
  // Three characters with four vertices each.
  EXPECT_EQ(text->mesh().currentVertCount(), 12);
  EXPECT_EQ(text->GetPreferredValues("aaaa", 10, 0), (Vec2{20, 24}));
}

TEST_F(GraphicRebuildTest, ListViewShowsOnlyVisibleItemsAndRecyclesThem) {
  GameObject* root = GameObject::Create("list");
  auto* list = root->AddComponent<ListView>();
  GameObject* item = world().CreateObject("Item", root);
  // The item is the template that rows are copied from. It stays a child of the list, which is why
  // three visible rows make four children.
  item->SetActive(false);
  list->visibleCapacity = 3;
  int built = 0;
  list->InitListView(100, [&](ListView& view, int) {
    ++built;
    return view.NewListViewItem("Item");
  });
  EXPECT_EQ(list->shownItemCount(), 3);
  EXPECT_EQ(root->childCount(), 4u);
  list->ScrollToBottom();
  // The last three of 100 items are 97, 98 and 99.
  EXPECT_EQ(list->firstVisibleIndex, 97);
  EXPECT_NE(list->GetShownItemByIndex(99), nullptr);
  EXPECT_EQ(list->GetShownItemByIndex(0), nullptr);
  EXPECT_EQ(root->childCount(), 4u);  // the rows were reused
  // The builder runs once for each item that comes into view, three at the start and three after
  // the jump, even when NewListViewItem hands back a used row.
  EXPECT_EQ(built, 6);
  LogCapture capture;
  EXPECT_EQ(list->NewListViewItem("Missing"), nullptr);
  EXPECT_TRUE(capture.Contains(LogChannel::Error, "Missing"));
}

}  // namespace
}  // namespace kestrin::engine
