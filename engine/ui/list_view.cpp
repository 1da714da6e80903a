#include "engine/ui/list_view.h"

#include "engine/core/type_builder.h"
#include "engine/lua/binding.h"
#include "engine/lua/math_stack.h"

namespace kestrin::engine {

namespace {
constexpr auto kListViewFields = [](auto& fields) {
  fields.Field("itemCount", &ListView::itemCount)
      .Field("firstVisibleIndex", &ListView::firstVisibleIndex)
      .Field("spacing", &ListView::spacing);
};
}  // namespace

const TypeInfo& ListView::StaticType() {
  static const TypeInfo type = TypeInfo::Make<ListView>("Engine.UI.ListView", kListViewFields);
  return type;
}

void BindListView(lua::State& lua) {
  lua::Class<ListView>(lua, "Engine.UI.ListView").Base<Behaviour>().Fields(kListViewFields);
}

}  // namespace kestrin::engine
