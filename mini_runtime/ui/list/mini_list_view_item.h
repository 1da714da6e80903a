#pragma once
// One item of a mini list view: the template it came from, the index it shows and the
// list view that holds it.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/lua/fwd.h"

namespace kestrin::mini {

class MiniListView;

class MiniListViewItem : public engine::Behaviour {
  KESTRIN_OBJECT(MiniListViewItem, engine::Behaviour)

 public:
  int ItemIndex = -1;
  std::string ItemPrefabName;
  engine::Ref<MiniListView> ParentListView;

  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::mini
