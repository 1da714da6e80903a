#pragma once
// The mini game's recycling list view: items in a row from left to right inside
// "Viewport/Content", only those inside the viewport alive, taken from one pool per item
// template and handed back when they scroll out. A snap moves the content until an item's
// left edge meets the viewport's left edge; the item nearest to that point is the
// current one. The page mode moves one item (a page) per swipe and keeps page dots.
// The scripts supply the items through a provider and hear of starts, nearest-item
// changes and finished snaps.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/lua/fwd.h"
#include "mini_runtime/ui/list/mini_list_view_item.h"

namespace kestrin::engine {
class ScrollRect;
}

namespace kestrin::mini {

enum class MiniItemCornerEnum { LeftBottom = 0, LeftTop, RightTop, RightBottom };

// One page dot: its object and the "Small" and "Big" children it switches between.
struct MiniDotElem {
  engine::Ref<engine::GameObject> mDotElemRoot;
  engine::Ref<engine::GameObject> mDotSmall;
  engine::Ref<engine::GameObject> mDotBig;
};

class MiniListView : public engine::Behaviour {
  KESTRIN_OBJECT(MiniListView, engine::Behaviour)

 public:
  using OnMiniListViewGetItemByIndex = std::function<MiniListViewItem*(int index)>;
  using OnMiniListViewSnapItemFinished = std::function<void(MiniListViewItem* item)>;
  using OnMiniListViewSnapNearestChanged = std::function<void(MiniListViewItem* item)>;
  using OnMiniListViewStart = std::function<void()>;
  using DragHook = std::function<void()>;

  MiniListView();
  ~MiniListView() override;

  // Shows `itemTotalCount` items from the start, asking `getItemByIndex` for each one that
  // comes into view (normally made with NewListViewItem). A provider that gives null
  // leaves that place empty.
  void InitListView(int itemTotalCount, OnMiniListViewGetItemByIndex getItemByIndex);
  // An item from the pool of that template name, woken (its Lua side too), placed under
  // the container at the origin, unscaled and unturned; null for an unknown name.
  MiniListViewItem* NewListViewItem(const std::string& itemPrefabName);

  // Page mode: a click on the page dot `index` snaps to that page unless it is current
  // or no page is current yet.
  void SelectPageByDot(int index);
  // Page mode's end of a drag: below 50 units a second back to the current page, else
  // one page in the swipe's direction, by where the current page's left edge stands.
  void SnapPageAfterDrag();
  // Shows "Big" on the current page's dot and "Small" on the others; nothing while no
  // page within MaxItemNum and the dots is current.
  void RefreshPageDots();

  // Stops the scrolling and snaps to the item (clamped into the items), at
  // `moveMaxAbsVec` units a second, the default speed when below 0.
  void SetSnapTargetItemIndex(int itemIndex, float moveMaxAbsVec);
  void ClearSnapData() { snapping_ = false; }
  int CurSnapNearestItemIndex() const { return curSnapNearest_; }
  MiniListViewItem* GetShownItemByItemIndex(int itemIndex) const;
  // A corner of the item in viewport coordinates (origin at the viewport's left top).
  engine::Vec3 GetItemCornerPosInViewPort(const MiniListViewItem& item, MiniItemCornerEnum corner) const;
  int ItemTotalCount() const { return itemTotalCount_; }
  engine::Transform* ContainerTrans() const;
  bool IsPageView() const { return mIsPageView; }
  int MaxItemNum() const { return mMaxItemNum; }
  const std::vector<MiniDotElem>& DotElemList() const { return mDotElemList; }

  // The pointer-drag handlers (primary button): a drag moves the content by the pointer's
  // travel and sets the scroll velocity; each calls its hook, the first after clearing
  // the snap.
  void OnBeginDrag();
  void OnDrag(engine::Vec2 delta);
  void OnEndDrag();

  static void BindLua(engine::lua::State& lua);

  // Serialised.
  bool mIsPageView = false;
  int mMaxItemNum = 3;
  engine::Ref<engine::Transform> mDotsRoot;
  std::vector<engine::Ref<engine::GameObject>> mItemPrefabList;  // pools are named after them
  float mItemPadding = 0;
  float mSnapMoveDefaultMaxAbsVec = 3400;

  OnMiniListViewStart OnListViewStart;
  OnMiniListViewSnapNearestChanged OnListViewSnapNearestChanged;
  OnMiniListViewSnapItemFinished OnListViewSnapItemFinished;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  class ItemPool;

  engine::RectTransform* Content() const;
  engine::ScrollRect* Scroll() const;
  float Stride() const;
  float ViewportWidth() const;
  void RefreshShownItems();
  void UpdateSnapNearest();
  void Recycle(MiniListViewItem& item);

  std::vector<MiniDotElem> mDotElemList;
  std::map<std::string, std::unique_ptr<ItemPool>> pools_;
  std::vector<engine::Ref<MiniListViewItem>> shown_;
  OnMiniListViewGetItemByIndex provider_;
  DragHook beginDragHook_, dragHook_, endDragHook_;
  int itemTotalCount_ = 0;
  int curSnapNearest_ = -1;
  bool snapping_ = false;
  int snapTarget_ = 0;
  float snapSpeed_ = 0;
};

}  // namespace kestrin::mini
