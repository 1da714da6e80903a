/*
 * Keeps a horizontal row of pooled items in step with the content's x position. Update, and
 * InitListView once, run RefreshShownItems to recycle and request items, then UpdateSnapNearest to
 * pick the current one; that order lets the change callback receive an item already shown. Drags
 * and snaps only move the content or set a target, and Update does the rest. Distances all rest on
 * Stride, the fixed step between neighbouring left edges. InitListView has to supply a count and a
 * provider before anything appears.
 */
#include "mini_runtime/ui/list/mini_list_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/lua/lua.h"
#include "engine/lua/math_stack.h"
#include "engine/ui/widgets.h"
#include "mini_runtime/lua/mini_lua_behaviour.h"
#include "mini_runtime/ui/list/mini_click_event_listener.h"

namespace kestrin::mini {

// The items of one template: parked ones first, new clones when none is left.
class MiniListView::ItemPool {
 public:
  // Holds the template through a Ref, so GetItem can test whether it still exists.
  explicit ItemPool(engine::GameObject& prefab) : prefab_(&prefab) {}

  MiniListViewItem* GetItem(engine::GameObject& container) {
    engine::GameObject* object = nullptr;
    // Takes the most recently parked object first and drops references whose object has gone in
    // the meantime, so a destroyed item costs one more turn and not a null result.
    while (!object && !parked_.empty()) {
      object = parked_.back().Get();
      parked_.pop_back();
    }
    if (!object) {
      engine::GameObject* prefab = prefab_.Get();
      // Null only when nothing usable is parked and the template is gone too; NewListViewItem
      // passes that null on.
      if (!prefab) return nullptr;
      object = container.world().Instantiate(*prefab, &container);
    }
    object->SetActive(true);
    MiniListViewItem* item = object->GetComponent<MiniListViewItem>();
    // Templates need not carry the item component; it is added on first use and found again on
    // reuse.
    if (!item) item = object->AddComponent<MiniListViewItem>();
    // Recycle finds the pool by this name. The template is tested again because a parked object
    // can be reused after its template has gone.
    item->ItemPrefabName = prefab_ ? prefab_->name() : "";
    return item;
  }

  // Only hides the object and remembers it; it stays under its current parent until GetItem hands
  // it out again. Removing it from shown_ is up to the caller.
  void Park(MiniListViewItem& item) {
    item.gameObject()->SetActive(false);
    parked_.emplace_back(item.gameObject());
  }

 private:
  engine::Ref<engine::GameObject> prefab_;
  std::vector<engine::Ref<engine::GameObject>> parked_;
};

namespace {

// Names the serialised settings for the type builder. Pools, shown items and snap state are left
// out and start from their member initialisers.
constexpr auto kListViewFields = [](auto& fields) {
  using V = MiniListView;
  fields.Field("mIsPageView", &V::mIsPageView)
      .Field("mMaxItemNum", &V::mMaxItemNum)
      .Field("mDotsRoot", &V::mDotsRoot)
      .Field("mItemPrefabList", &V::mItemPrefabList)
      .Field("mItemPadding", &V::mItemPadding)
      .Field("mSnapMoveDefaultMaxAbsVec", &V::mSnapMoveDefaultMaxAbsVec);
};

// Accepts null and gives null for a plain Transform, so the result of FindChild can be passed in
// directly and callers need a single check.
engine::RectTransform* RectOf(engine::GameObject* object) {
  return object ? dynamic_cast<engine::RectTransform*>(object->transform()) : nullptr;
}

}  // namespace

const engine::TypeInfo& MiniListView::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<MiniListView>(
      "Kestrin.MiniRuntime.MiniListView", [](engine::TypeBuilder<MiniListView>& t) { kListViewFields(t); });
  return type;
}

// Defaulted here and not in the header, because destroying the map of unique_ptr<ItemPool> needs
// the complete ItemPool, which only this file defines.
MiniListView::MiniListView() = default;
MiniListView::~MiniListView() = default;

// Looked up by path on each call and not cached; null when the child is missing, which the callers
// treat as nothing to do.
engine::RectTransform* MiniListView::Content() const { return RectOf(gameObject()->FindChild("Viewport/Content")); }
engine::Transform* MiniListView::ContainerTrans() const { return Content(); }
engine::ScrollRect* MiniListView::Scroll() const { return gameObject()->GetComponent<engine::ScrollRect>(); }

float MiniListView::ViewportWidth() const {
  engine::RectTransform* viewport = RectOf(gameObject()->FindChild("Viewport"));
  return viewport ? viewport->sizeDelta.x : 0;
}

// The widest template sets the step for every item. Widths 300 and 200 with padding 10 give 310.
// The floor of 1 keeps the divisions by the stride valid with no templates or a large negative
// padding.
float MiniListView::Stride() const {
  float width = 0;
  for (const auto& prefab : mItemPrefabList)
    if (engine::RectTransform* rect = RectOf(prefab.Get())) width = std::max(width, rect->sizeDelta.x);
  return std::max(width + mItemPadding, 1.0f);
}

void MiniListView::Start() {
  if (mIsPageView) {
    // Hooks are chosen once, from mIsPageView as it stands at Start. Only the end hook acts;
    // without page mode a released drag starts no snap.
    beginDragHook_ = [] {};
    dragHook_ = [] {};
    endDragHook_ = [this] { SnapPageAfterDrag(); };
    if (engine::Transform* root = mDotsRoot.Get()) {
      engine::GameObject* dots = root->gameObject();
      for (size_t i = 0; i < dots->childCount(); ++i) {
        engine::GameObject* dot = dots->GetChild(i);
        // Child order decides which page a dot stands for. A missing "Small" or "Big" child is
        // tolerated, as RefreshPageDots tests both.
        mDotElemList.push_back({dot, dot->FindChild("Small"), dot->FindChild("Big")});
        int index = static_cast<int>(i);
        MiniClickEventListener::Get(*dot)->SetClickEventHandler(
            [this, index](engine::GameObject*) { SelectPageByDot(index); });
      }
    }
  }
  // Fires in both modes, after the dots are wired.
  if (OnListViewStart) OnListViewStart();
}

void MiniListView::InitListView(int itemTotalCount, OnMiniListViewGetItemByIndex getItemByIndex) {
  // Walks a copy, so a change to shown_ while objects are being deactivated cannot invalidate the
  // loop.
  for (const auto& item : std::vector<engine::Ref<MiniListViewItem>>(shown_))
    if (item) Recycle(*item);
  shown_.clear();
  itemTotalCount_ = std::max(itemTotalCount, 0);
  provider_ = std::move(getItemByIndex);
  // Resetting to -1 makes UpdateSnapNearest report a change even when item 0 was current before.
  curSnapNearest_ = -1;
  snapping_ = false;
  if (engine::RectTransform* content = Content()) content->anchoredPosition.x = 0;
  RefreshShownItems();
  UpdateSnapNearest();
}

MiniListViewItem* MiniListView::NewListViewItem(const std::string& itemPrefabName) {
  auto pool = pools_.find(itemPrefabName);
  if (pool == pools_.end()) {
    // The pool is created on the first request for a name. If two templates share a name the first
    // one wins, since emplace leaves an existing entry alone.
    for (const auto& prefab : mItemPrefabList)
      if (prefab && prefab->name() == itemPrefabName)
        pool = pools_.emplace(itemPrefabName, std::make_unique<ItemPool>(*prefab)).first;
    if (pool == pools_.end()) return nullptr;
  }
  engine::RectTransform* content = Content();
  if (!content) return nullptr;
  MiniListViewItem* item = pool->second->GetItem(*content->gameObject());
  if (!item) return nullptr;
  engine::GameObject* object = item->gameObject();
  // Runs on every hand-out, for reused items as well as new clones.
  if (auto* behaviour = object->GetComponent<MiniLuaBehaviour>()) behaviour->AwakeAppended();
  object->SetParent(content->gameObject(), true);
  object->transform()->SetLocalScale({1, 1, 1});
  if (engine::RectTransform* rect = RectOf(object)) rect->anchoredPosition = {};
  // Reads x and y back so that only z is flattened to 0.
  engine::Vec3 at = object->transform()->localPosition();
  object->transform()->SetLocalPosition({at.x, at.y, 0});
  object->transform()->SetLocalRotation({});
  // ItemIndex is not set here but by RefreshShownItems once the provider returns, so inside the
  // provider a reused item still carries its former index.
  item->ParentListView = this;
  return item;
}

// An item whose template name has no pool, such as one a provider built itself, is only hidden and
// never reused by the view.
void MiniListView::Recycle(MiniListViewItem& item) {
  auto pool = pools_.find(item.ItemPrefabName);
  if (pool != pools_.end())
    pool->second->Park(item);
  else
    item.gameObject()->SetActive(false);
}

void MiniListView::RefreshShownItems() {
  engine::RectTransform* content = Content();
  if (!content || itemTotalCount_ == 0) return;
  const float stride = Stride();
  const float offset = -content->anchoredPosition.x;
  // With stride 310, viewport 700 and content x at -400, the offset is 400: first is floor(1.29) =
  // 1 and last is ceil(3.55) - 1 = 3. The ceil minus one leaves out an item that would start
  // exactly at the right edge. Clamping last to at least first keeps one item in range even for a
  // zero-width viewport.
  int first = std::clamp(static_cast<int>(std::floor(offset / stride)), 0, itemTotalCount_ - 1);
  int last =
      std::clamp(static_cast<int>(std::ceil((offset + ViewportWidth()) / stride)) - 1, first, itemTotalCount_ - 1);
  // Recycling comes before the requests below, so objects that just scrolled out are parked in
  // time for the provider to get them back.
  std::vector<engine::Ref<MiniListViewItem>> kept;
  for (const auto& ref : shown_) {
    MiniListViewItem* item = ref.Get();
    if (!item) continue;
    if (item->ItemIndex < first || item->ItemIndex > last)
      Recycle(*item);
    else
      kept.push_back(ref);
  }
  shown_ = std::move(kept);
  for (int index = first; index <= last && provider_; ++index) {
    if (GetShownItemByItemIndex(index)) continue;
    MiniListViewItem* item = provider_(index);
    // The place stays empty and the provider is asked again at the next refresh while the index is
    // in range.
    if (!item) continue;
    item->ItemIndex = index;
    // Puts the left edge at index * stride and the top at 0 whatever the pivot. Index 2, stride
    // 310, width 300 and pivot 0.5 give 620 + 150 = 770, whose left edge is 620.
    if (engine::RectTransform* rect = RectOf(item->gameObject()))
      rect->anchoredPosition = {static_cast<float>(index) * stride + rect->pivot.x * rect->sizeDelta.x,
                                -(1 - rect->pivot.y) * rect->sizeDelta.y};
    shown_.emplace_back(item);
  }
}

void MiniListView::UpdateSnapNearest() {
  engine::RectTransform* content = Content();
  if (!content || itemTotalCount_ == 0) return;
  // With stride 310, content x at -400 gives 1.29 and item 1; at -500 it gives 1.61 and item 2.
  int nearest =
      std::clamp(static_cast<int>(std::lround(-content->anchoredPosition.x / Stride())), 0, itemTotalCount_ - 1);
  if (nearest == curSnapNearest_) return;
  // Stored before the callback, so a handler reading CurSnapNearestItemIndex sees the new value.
  // The item passed on is null when its place is empty.
  curSnapNearest_ = nearest;
  if (OnListViewSnapNearestChanged) {
    RefreshPageDots();
    OnListViewSnapNearestChanged(GetShownItemByItemIndex(nearest));
  }
}

void MiniListView::Update() {
  engine::RectTransform* content = Content();
  if (snapping_ && content) {
    // Item 2 at stride 310 has its goal at -620. Unscaled time keeps the snap moving whatever the
    // time scale; at 3400 units a second a 0.016 s frame moves 54.4 units.
    float goal = -static_cast<float>(snapTarget_) * Stride();
    float step = snapSpeed_ * engine::Engine::Current().time().unscaledDeltaTime();
    float distance = goal - content->anchoredPosition.x;
    bool arrives = std::fabs(distance) <= step;
    // Landing exactly on the goal when less than a step remains prevents overshooting and swinging
    // around it.
    content->anchoredPosition.x = arrives ? goal : content->anchoredPosition.x + std::copysign(step, distance);
    RefreshShownItems();
    UpdateSnapNearest();
    if (arrives) {
      // Cleared before the callback, so a handler may start the next snap and have it last.
      snapping_ = false;
      if (OnListViewSnapItemFinished) OnListViewSnapItemFinished(GetShownItemByItemIndex(snapTarget_));
    }
    return;
  }
  RefreshShownItems();
  UpdateSnapNearest();
}

// Lets go of the callbacks and whatever they captured; with no provider, RefreshShownItems
// requests nothing more.
void MiniListView::OnDestroy() {
  OnListViewStart = nullptr;
  OnListViewSnapNearestChanged = nullptr;
  OnListViewSnapItemFinished = nullptr;
  provider_ = nullptr;
}

void MiniListView::SetSnapTargetItemIndex(int itemIndex, float moveMaxAbsVec) {
  // Stops the scroll's own motion so that it does not compete with the snap, which Update carries
  // out from the next call on.
  if (engine::ScrollRect* scroll = Scroll()) scroll->StopMovement();
  // The count test is needed because std::clamp requires its upper bound not to be below its lower
  // one.
  if (itemTotalCount_ > 0) itemIndex = std::clamp(itemIndex, 0, itemTotalCount_ - 1);
  snapTarget_ = itemIndex;
  snapSpeed_ = moveMaxAbsVec < 0 ? mSnapMoveDefaultMaxAbsVec : moveMaxAbsVec;
  snapping_ = true;
}

// A scan over the few shown items; null for an index out of view, an empty place or a destroyed
// item.
MiniListViewItem* MiniListView::GetShownItemByItemIndex(int itemIndex) const {
  for (const auto& ref : shown_)
    if (MiniListViewItem* item = ref.Get(); item && item->ItemIndex == itemIndex) return item;
  return nullptr;
}

engine::Vec3 MiniListView::GetItemCornerPosInViewPort(const MiniListViewItem& item, MiniItemCornerEnum corner) const {
  engine::RectTransform* rect = RectOf(item.gameObject());
  engine::RectTransform* content = Content();
  if (!rect || !content) return {};
  // Undoes the pivot offset to reach the left top corner. Content x at -400 and an item at 770
  // with width 300 and pivot 0.5 give left 220 and right 520. Y grows upwards, so the bottom is
  // the top minus the height.
  float left = content->anchoredPosition.x + rect->anchoredPosition.x - rect->pivot.x * rect->sizeDelta.x;
  float top = content->anchoredPosition.y + rect->anchoredPosition.y + (1 - rect->pivot.y) * rect->sizeDelta.y;
  bool right = corner == MiniItemCornerEnum::RightTop || corner == MiniItemCornerEnum::RightBottom;
  bool bottom = corner == MiniItemCornerEnum::LeftBottom || corner == MiniItemCornerEnum::RightBottom;
  return {left + (right ? rect->sizeDelta.x : 0), top - (bottom ? rect->sizeDelta.y : 0), 0};
}

void MiniListView::SelectPageByDot(int index) {
  int current = curSnapNearest_;
  if (current >= 0 && current < mMaxItemNum && current != index) SetSnapTargetItemIndex(index, -1);
}

void MiniListView::SnapPageAfterDrag() {
  engine::ScrollRect* scroll = Scroll();
  // Read before SetSnapTargetItemIndex stops the scroll, as the swipe's speed decides the target.
  float v = scroll ? scroll->velocity.x : 0;
  int i = curSnapNearest_;
  MiniListViewItem* item = GetShownItemByItemIndex(i);
  if (!item) {
    ClearSnapData();
    return;
  }
  int target = i;
  if (std::fabs(v) >= 50) {
    // With page 1 current and stride 310, content x at -250 puts its left edge at 60: a swipe
    // right goes to page 0, a swipe left settles on page 1. At -400 the edge is at -90: left goes
    // to page 2, right returns to page 1. Targets past either end are clamped by
    // SetSnapTargetItemIndex.
    float x = GetItemCornerPosInViewPort(*item, MiniItemCornerEnum::LeftTop).x;
    if (x > 0)
      target = v > 0 ? i - 1 : i;
    else if (x < 0)
      target = v > 0 ? i : i + 1;
    else
      target = v > 0 ? i - 1 : i + 1;
  }
  SetSnapTargetItemIndex(target, -1);
}

void MiniListView::RefreshPageDots() {
  int current = curSnapNearest_;
  // Returning early leaves the dots as they last stood.
  if (current < 0 || current >= mMaxItemNum || current >= static_cast<int>(mDotElemList.size())) return;
  for (size_t i = 0; i < mDotElemList.size(); ++i) {
    bool isCurrent = static_cast<int>(i) == current;
    if (engine::GameObject* big = mDotElemList[i].mDotBig.Get()) big->SetActive(isCurrent);
    if (engine::GameObject* small = mDotElemList[i].mDotSmall.Get()) small->SetActive(!isCurrent);
  }
}

void MiniListView::OnBeginDrag() {
  // Otherwise Update would keep pulling the content towards the target during the drag.
  ClearSnapData();
  if (beginDragHook_) beginDragHook_();
}

void MiniListView::OnDrag(engine::Vec2 delta) {
  if (engine::RectTransform* content = Content()) content->anchoredPosition.x += delta.x;
  float dt = engine::Engine::Current().time().unscaledDeltaTime();
  // Turns travel into units a second: 12 units in 0.016 s is 750, which SnapPageAfterDrag compares
  // with its limit. A zero frame time keeps the previous velocity and avoids dividing by zero.
  if (engine::ScrollRect* scroll = Scroll(); scroll && dt > 0) scroll->velocity = {delta.x / dt, delta.y / dt};
  if (dragHook_) dragHook_();
}

void MiniListView::OnEndDrag() {
  if (endDragHook_) endDragHook_();
}

void MiniListView::BindLua(engine::lua::State& lua) {
  using V = MiniListView;
  using Item = MiniListViewItem;
  // The three callback properties are effectively write-only: reading one gives a
  // default-constructed Function, not the stored handler.
  engine::lua::Class<V>(lua, "Kestrin.MiniRuntime.MiniListView")
      .Base<engine::Behaviour>()
      .Method("InitListView", [](V& self, int count,
                                 std::function<Item*(int)> provider) { self.InitListView(count, std::move(provider)); })
      .Params({"count", "provider"})
      .Method("NewListViewItem", &V::NewListViewItem)
      .Params({"itemPrefabName"})
      .Method("SelectPageByDot", &V::SelectPageByDot)
      .Params({"index"})
      .Method("SnapPageAfterDrag", &V::SnapPageAfterDrag)
      .Method("RefreshPageDots", &V::RefreshPageDots)
      .Method("SetSnapTargetItemIndex",
              [](V& self, int index, std::optional<float> speed) {
                // Leaving out the speed passes -1, which selects mSnapMoveDefaultMaxAbsVec.
                self.SetSnapTargetItemIndex(index, speed.value_or(-1));
              })
      .Params({"index", "speed"})
      .Method("ClearSnapData", &V::ClearSnapData)
      .Method("GetShownItemByItemIndex", &V::GetShownItemByItemIndex)
      .Params({"itemIndex"})
      .Method("GetItemCornerPosInViewPort",
              [](V& self, Item* item, MiniItemCornerEnum corner) {
                // A null item gives the zero vector, the same result as an item without a rect.
                return item ? self.GetItemCornerPosInViewPort(*item, corner) : engine::Vec3{};
              })
      .Params({"item", "corner"})
      .Property("CurSnapNearestItemIndex", &V::CurSnapNearestItemIndex)
      .Property("ItemTotalCount", &V::ItemTotalCount)
      .Property("ContainerTrans", &V::ContainerTrans)
      .Property("IsPageView", &V::IsPageView)
      .Property("MaxItemNum", &V::MaxItemNum)
      .Property(
          "OnListViewStart", [](V&) { return engine::lua::Function(); },
          [](V& self, std::function<void()> callback) { self.OnListViewStart = std::move(callback); })
      .Property(
          "OnListViewSnapNearestChanged", [](V&) { return engine::lua::Function(); },
          [](V& self, std::function<void(Item*)> callback) { self.OnListViewSnapNearestChanged = std::move(callback); })
      .Property(
          "OnListViewSnapItemFinished", [](V&) { return engine::lua::Function(); },
          [](V& self, std::function<void(Item*)> callback) { self.OnListViewSnapItemFinished = std::move(callback); });
  using C = MiniItemCornerEnum;
  engine::lua::BindEnum<C>(lua, "Kestrin.MiniRuntime.MiniItemCornerEnum",
                           {{"LeftBottom", C::LeftBottom},
                            {"LeftTop", C::LeftTop},
                            {"RightTop", C::RightTop},
                            {"RightBottom", C::RightBottom}});
}

}  // namespace kestrin::mini
