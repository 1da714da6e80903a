#pragma once
// The widgets, effects, scene helpers, map data and developer tools of the presentation
// layer: their types for the type registry and their Lua classes, in one place each.

#include "engine/core/type_info.h"
#include "engine/lua/fwd.h"

namespace kestrin::runtime {

void RegisterWidgetTypes(engine::TypeRegistry& registry);
void BindWidgetTypes(engine::lua::State& lua);

}  // namespace kestrin::runtime
