// The mini list view's page mode: swipes snap one page, dots follow and jump.
#include "mini_runtime/ui/list/mini_list_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "mini_runtime/ui/list/mini_click_event_listener.h"
#include "tests/support/engine_fixture.h"

namespace kestrin::mini {
namespace {

using ::testing::ElementsAre;

// Assembles a page view from plain objects and checks where drags, direct snaps and dot clicks
// leave it. MakeView has to run before Init: it wires the hierarchy and the callbacks, while Init
// supplies the pages. The callbacks write to starts, nearest and finished, and SnapResult steps
// frames until a finish is recorded. Scroll positions are set straight on content, whose x is
// minus 100 times the page at rest.
class MiniListViewTest : public testing::EngineTest {
 protected:
  // The pivot at the top left makes an object's anchored x its left edge, which the page
  // arithmetic in the tests relies on.
  engine::GameObject* UiObject(const std::string& name, engine::GameObject* parent, engine::Vec2 size = {100, 100}) {
    engine::GameObject* object = world().CreateObject(name, parent);
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->sizeDelta = size;
    rect->pivot = {0, 1};
    return object;
  }

  // A page view 100 wide over pages 100 wide, five dot children, three pages counted.
  void MakeView(bool withNearestCallback = true) {
    engine::GameObject* object = world().CreateObject("List");
    // Inactive while it is put together, so that the prefab list, dots and callbacks are in place
    // when it starts; the activation and frame at the end bring the one counted start.
    object->SetActive(false);
    object->AddComponent<engine::ScrollRect>();
    view = object->AddComponent<MiniListView>();
    view->mIsPageView = true;
    // Less than both the five dots and the five pages given to Init, so pages 3 and 4 lie past the
    // count.
    view->mMaxItemNum = 3;
    content = UiObject("Content", UiObject("Viewport", object))->GetComponent<engine::RectTransform>();
    engine::GameObject* prefab = UiObject("Page", nullptr);
    prefab->SetActive(false);
    view->mItemPrefabList = {prefab};
    engine::GameObject* dots = world().CreateObject("Dots", object);
    for (int i = 0; i < 5; ++i) {
      engine::GameObject* dot = world().CreateObject("Dot" + std::to_string(i), dots);
      world().CreateObject("Small", dot);
      // Big starts hidden, so BigDots reads false for a dot that the view has not touched.
      world().CreateObject("Big", dot)->SetActive(false);
    }
    view->mDotsRoot = dots->transform();
    view->OnListViewStart = [this] { ++starts; };
    if (withNearestCallback)
      view->OnListViewSnapNearestChanged = [this](MiniListViewItem* item) {
        // -9 stands for a null item and cannot be mistaken for a page or for the -1 of an
        // unfinished snap.
        nearest.push_back(item ? item->ItemIndex : -9);
      };
    view->OnListViewSnapItemFinished = [this](MiniListViewItem* item) { finished = item ? item->ItemIndex : -9; };
    object->SetActive(true);
    Frame();
  }

  void Init(int pages) {
    // The callback ignores the index and asks for the template by the prefab's name.
    view->InitListView(pages, [this](int) { return view->NewListViewItem("Page"); });
  }

  // Frames until the running snap has finished; its page.
  int SnapResult() {
    // Cleared first, so an earlier finish is not taken for this one; with no finish in 100 frames
    // the result stays -1.
    finished = -1;
    for (int i = 0; i < 100 && finished < 0; ++i) Frame();
    return finished;
  }

  std::vector<bool> BigDots() const {
    std::vector<bool> big;
    for (const MiniDotElem& dot : view->DotElemList()) big.push_back(dot.mDotBig->activeSelf());
    return big;
  }

  MiniListView* view = nullptr;
  engine::RectTransform* content = nullptr;
  int starts = 0;
  std::vector<int> nearest;
  int finished = -1;
};

TEST_F(MiniListViewTest, ASwipeMovesOnePageByItsSpeedAndTheCurrentPageEdge) {
  MakeView();
  EXPECT_EQ(starts, 1);
  Init(5);
  struct Case {
    float contentX;  // page 2's left edge at contentX + 200
    float velocity;
    int page;
  };
  // Below a speed of 50 the page nearest stays the target. From 50 on, the direction and the edge
  // decide: at -190 page 2 starts at 10, so moving left just brings it home, while moving right
  // goes on to page 1.
  const Case cases[] = {
      {-190, 49.9f, 2}, {-190, -49.9f, 2}, {-190, 50, 1}, {-190, -50, 2},  // edge right of the origin
      {-210, 50, 2},    {-210, -50, 3},                                    // left of it
      {-200, 50, 1},    {-200, -50, 3},    {-200, 0, 2},                   // on it
  };
  for (const Case& c : cases) {
    // Each case is put back near page 2, wherever the last snap ended; the frame lets the view
    // find its nearest page again.
    content->anchoredPosition.x = c.contentX;
    Frame();
    ASSERT_EQ(view->CurSnapNearestItemIndex(), 2) << c.contentX;
    view->OnBeginDrag();
    // The speed is set between the start and the end of the drag, so it is in place at release.
    view->gameObject()->GetComponent<engine::ScrollRect>()->velocity = {c.velocity, 0};
    view->OnEndDrag();
    EXPECT_EQ(SnapResult(), c.page) << c.contentX << " at " << c.velocity;
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, -100.0f * static_cast<float>(c.page));
    EXPECT_EQ(view->gameObject()->GetComponent<engine::ScrollRect>()->velocity.x, 0);  // the snap stops it
  }
}

TEST_F(MiniListViewTest, DotsShowTheCurrentPageWithinTheCountAndJumpOnClicks) {
  MakeView();
  view->SelectPageByDot(1);  // nothing is current yet
  Frame(5);
  EXPECT_EQ(finished, -1);

  Init(5);
  // Init itself reports page 0 as nearest; no frame has run since.
  EXPECT_THAT(nearest, ElementsAre(0));
  EXPECT_THAT(BigDots(), ElementsAre(true, false, false, false, false));
  view->DotElemList()[0].mDotElemRoot->GetComponent<MiniClickEventListener>()->OnPointerClick();  // current
  Frame(5);
  EXPECT_EQ(finished, -1);

  view->DotElemList()[2].mDotElemRoot->GetComponent<MiniClickEventListener>()->OnPointerClick();
  EXPECT_EQ(SnapResult(), 2);
  // The snap scrolls through page 1 on its way, and each page passed is reported.
  EXPECT_THAT(nearest, ElementsAre(0, 1, 2));
  EXPECT_THAT(BigDots(), ElementsAre(false, false, true, false, false));

  view->SetSnapTargetItemIndex(9, -1);  // clamped to the last page, past the counted ones
  EXPECT_EQ(SnapResult(), 4);
  // Pages 3 and 4 have no counted dot, so the dot of page 2 stays big.
  EXPECT_THAT(BigDots(), ElementsAre(false, false, true, false, false));
  view->SelectPageByDot(1);  // the current page lies past the count: no jump
  Frame(5);
  EXPECT_EQ(view->CurSnapNearestItemIndex(), 4);
}

TEST_F(MiniListViewTest, WithoutTheNearestCallbackTheDotsStayAndUnknownTemplatesGiveNothing) {
  MakeView(false);
  Init(5);
  view->SetSnapTargetItemIndex(3, -1);
  EXPECT_EQ(SnapResult(), 3);
  // The way from page 0 to page 3 passes counted pages, yet no dot changes: the dots are updated
  // only along with the nearest callback.
  EXPECT_THAT(BigDots(), ElementsAre(false, false, false, false, false));
  EXPECT_EQ(view->NewListViewItem("Missing"), nullptr);

  // Only the items in view are alive; the others went back to their pool.
  ASSERT_NE(view->GetShownItemByItemIndex(3), nullptr);
  EXPECT_EQ(view->GetShownItemByItemIndex(0), nullptr);
  MiniListViewItem* item = view->GetShownItemByItemIndex(3);
  EXPECT_EQ(item->ParentListView.Get(), view);
  EXPECT_EQ(item->gameObject()->transform()->localScale(), (engine::Vec3{1, 1, 1}));
  // Content rests at -300 and page 3 starts at 300 within it, which puts its left corner on the
  // viewport's edge.
  EXPECT_FLOAT_EQ(view->GetItemCornerPosInViewPort(*item, MiniItemCornerEnum::LeftTop).x, 0);
}

}  // namespace
}  // namespace kestrin::mini
