#pragma once
// The recycling scroll list view: a count of items, a builder that makes the item shown
// at an index, and the items on screen. Only the visible items exist (headless: the
// first `visibleCapacity` from the scroll position); items leaving the screen go back to
// a pool per template and are handed out again by NewListViewItem. Templates are
// children of the list view's object, by name (the usual one is "Item"), kept inactive.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/lua/fwd.h"

namespace kestrin::engine {

class GameObject;

class ListView final : public Behaviour {
  KESTRIN_OBJECT(ListView, Behaviour)

 public:
  using ItemBuilder = std::function<GameObject*(ListView&, int index)>;

  int itemCount = 0;
  int firstVisibleIndex = 0;
  float spacing = 0;
  // How many items fit on screen at once.
  int visibleCapacity = 10;

  // Sets the builder and the count, and shows the items from the top.
  void InitListView(int count, ItemBuilder builder);
  // Changes the count; with `resetPosition` the list goes back to the top, else it keeps
  // its place (held inside the new count). The shown items are built again.
  void SetListItemCount(int count, bool resetPosition = true);
  // An item made from the template child `templateName`: a pooled one, else a new copy,
  // active, under the list view's object. Null (with an error line) without that child.
  GameObject* NewListViewItem(const std::string& templateName);
  // Scrolls so that `index` (held inside the count) is the first visible item.
  void MovePanelToItemIndex(int index);
  void ScrollToTop() { MovePanelToItemIndex(0); }
  // Scrolls so that the last item is the last visible one.
  void ScrollToBottom();
  // Builds every shown item again (their data changed).
  void RefreshAllShownItem();
  // The item shown for `index`, or null when it is not on screen.
  GameObject* GetShownItemByIndex(int index) const;
  int shownItemCount() const { return static_cast<int>(shown_.size()); }

 private:
  void Rebuild();
  void Recycle(GameObject* item);

  ItemBuilder builder_;
  std::vector<std::pair<int, Ref<GameObject>>> shown_;
  std::map<std::string, std::vector<Ref<GameObject>>> pool_;
  std::map<int, std::string> templateOf_;  // by instance id
};

// Binds the classes above under "Engine.UI".
void BindListView(lua::State& lua);

}  // namespace kestrin::engine
