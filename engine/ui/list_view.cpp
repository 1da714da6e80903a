/*
 * Keeps game objects for the visible indices only. Setting up, changing the count, scrolling and
 * refreshing all end in Rebuild, which puts the shown items back into their template's pool and
 * asks the builder for the visible indices again. A builder can take its items from
 * NewListViewItem, which empties those pools before it copies a template.
 */
#include "engine/ui/list_view.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/lua/binding.h"
#include "engine/lua/math_stack.h"

namespace kestrin::engine {

namespace {
// Shared by the type info and the Lua class. It names plain members, so a write through it does
// not pass through the methods that clamp and rebuild.
constexpr auto kListViewFields = [](auto& fields) {
  fields.Field("itemCount", &ListView::itemCount)
      .Field("firstVisibleIndex", &ListView::firstVisibleIndex)
      .Field("spacing", &ListView::spacing)
      .Field("visibleCapacity", &ListView::visibleCapacity);
};
}  // namespace

const TypeInfo& ListView::StaticType() {
  static const TypeInfo type = TypeInfo::Make<ListView>("Engine.UI.ListView", kListViewFields);
  return type;
}

void ListView::InitListView(int count, ItemBuilder builder) {
  builder_ = std::move(builder);
  SetListItemCount(count, true);
}

void ListView::SetListItemCount(int count, bool resetPosition) {
  itemCount = std::max(count, 0);
  if (resetPosition) firstVisibleIndex = 0;
  // Without a reset, position 8 in a list cut to 5 items becomes 4. The inner max keeps the upper
  // bound at 0 for an empty list, since clamp needs low <= high.
  firstVisibleIndex = std::clamp(firstVisibleIndex, 0, std::max(itemCount - 1, 0));
  Rebuild();
}

void ListView::MovePanelToItemIndex(int index) {
  firstVisibleIndex = std::clamp(index, 0, std::max(itemCount - 1, 0));
  Rebuild();
}

// 25 items with 10 visible scroll to 15; a list shorter than the screen stays at 0.
void ListView::ScrollToBottom() { MovePanelToItemIndex(std::max(itemCount - std::max(visibleCapacity, 1), 0)); }

void ListView::RefreshAllShownItem() { Rebuild(); }

GameObject* ListView::GetShownItemByIndex(int index) const {
  for (const auto& [i, item] : shown_)
    if (i == index) return item.Get();
  return nullptr;
}

GameObject* ListView::NewListViewItem(const std::string& templateName) {
  auto& pooled = pool_[templateName];
  // Pooled items may have been destroyed since they were put away; such entries are dropped until
  // a usable one turns up.
  while (!pooled.empty()) {
    GameObject* item = pooled.back().Get();
    pooled.pop_back();
    if (!item || item->IsPendingDestroy()) continue;
    item->SetActive(true);
    return item;
  }
  GameObject* original = gameObject()->FindChild(templateName);
  if (!original) {
    EngineLog::Error("ListView: no item template '" + templateName + "'");
    return nullptr;
  }
  GameObject* item = gameObject()->world().Instantiate(*original, gameObject());
  item->SetActive(true);
  // Recycle finds the pool by this id; an item without an entry is only deactivated.
  templateOf_[item->GetInstanceID()] = templateName;
  return item;
}

void ListView::Recycle(GameObject* item) {
  if (!item) return;
  item->SetActive(false);
  auto it = templateOf_.find(item->GetInstanceID());
  if (it != templateOf_.end()) pool_[it->second].emplace_back(item);
}

void ListView::Rebuild() {
  // Recycling comes before building, so the builder can reuse these same objects.
  for (auto& [index, item] : shown_) Recycle(item.Get());
  shown_.clear();
  if (!builder_) return;
  // With 25 items, position 20 and capacity 10 the end is min(25, 30) = 25, so 20 to 24 are built.
  int last = std::min(itemCount, firstVisibleIndex + std::max(visibleCapacity, 0));
  for (int index = firstVisibleIndex; index < last; ++index)
    if (GameObject* item = builder_(*this, index)) shown_.emplace_back(index, item);
}

void BindListView(lua::State& lua) {
  lua::Class<ListView>(lua, "Engine.UI.ListView")
      .Base<Behaviour>()
      .Fields(kListViewFields)
      .Method("SetListItemCount", [](ListView& v, int count, bool reset) { v.SetListItemCount(count, reset); })
      .Params({"count", "resetPosition"})
      .Method("MovePanelToItemIndex", &ListView::MovePanelToItemIndex)
      .Params({"index"})
      .Method("RefreshAllShownItem", &ListView::RefreshAllShownItem);
}

}  // namespace kestrin::engine
