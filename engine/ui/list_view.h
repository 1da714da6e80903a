#pragma once
// The recycling scroll list view: how many items it shows and where it stands.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/lua/fwd.h"

namespace kestrin::engine {

class ListView final : public Behaviour {
  KESTRIN_OBJECT(ListView, Behaviour)

 public:
  int itemCount = 0;
  int firstVisibleIndex = 0;
  float spacing = 0;
};

// Binds the classes above under "Engine.UI".
void BindListView(lua::State& lua);

}  // namespace kestrin::engine
