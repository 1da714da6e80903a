/*
 * Provides the type entry and Lua view of a list item, whose fields MiniListView and its pool fill
 * in.
 */
#include "mini_runtime/ui/list/mini_list_view_item.h"

#include "engine/core/type_builder.h"
#include "engine/lua/lua.h"
#include "mini_runtime/ui/list/mini_list_view.h"

namespace kestrin::mini {

const engine::TypeInfo& MiniListViewItem::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<MiniListViewItem>("Kestrin.MiniRuntime.MiniListViewItem");
  return type;
}

void MiniListViewItem::BindLua(engine::lua::State& lua) {
  using I = MiniListViewItem;
  // Index and template name are read-only to scripts, because RefreshShownItems and Recycle rely
  // on them to place and pool the item.
  engine::lua::Class<I>(lua, "Kestrin.MiniRuntime.MiniListViewItem")
      .Base<engine::Behaviour>()
      .ReadOnlyField("ItemIndex", &I::ItemIndex)
      .ReadOnlyField("ItemPrefabName", &I::ItemPrefabName)
      .Property("ParentListView", [](I& self) { return self.ParentListView.Get(); });
}

}  // namespace kestrin::mini
