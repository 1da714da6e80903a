/*
 * Registers the grid layout component with the type system and with Lua; it holds settings only
 * and places no children itself.
 */
#include "engine/ui/grid_layout_group.h"

#include "engine/core/type_builder.h"
#include "engine/lua/binding.h"
#include "engine/lua/math_stack.h"

namespace kestrin::engine {
namespace {

// Shared by StaticType and the Lua binding, so a field added here appears in both.
constexpr auto kGridLayoutGroupFields = [](auto& fields) {
  fields.Field("cellSize", &GridLayoutGroup::cellSize).Field("spacing", &GridLayoutGroup::spacing);
};

}  // namespace

const TypeInfo& GridLayoutGroup::StaticType() {
  static const TypeInfo type = TypeInfo::Make<GridLayoutGroup>("Engine.UI.GridLayoutGroup", kGridLayoutGroupFields);
  return type;
}

void BindGridLayoutGroup(lua::State& lua) {
  lua::Class<GridLayoutGroup>(lua, "Engine.UI.GridLayoutGroup").Base<Behaviour>().Fields(kGridLayoutGroupFields);
}

}  // namespace kestrin::engine
