#pragma once
// Wait for something the engine understands, then call back.

#include <functional>

#include "engine/core/routine.h"
#include "engine/lua/fwd.h"

namespace kestrin::runtime {

class RoutineHelper {
 public:
  // Starts a routine on the root behaviour that waits once for `waitObject` (the next
  // frame, a time, the end of a frame, another routine), then calls `callback` when set.
  static void Wait(engine::Wait waitObject, std::function<void()> callback);

  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::runtime
