#pragma once
// Waking the behaviour an injection names, wherever its object sits: under an inactive
// parent the engine runs no creation hooks, so the object is moved under a holder for the
// time being and put back in its old place however the wake-up ends.

#include <functional>

#include "engine/core/game_object.h"

namespace kestrin::runtime {

// Runs `wake` for `object`. An object under an inactive parent is first moved under
// `holder` (when there is one), keeping its local values, and moved back to its parent and
// sibling index on every exit, an exception included; an inactive object is switched on
// and off again first, so that its creation hooks have run. Errors pass to the caller.
void WakeInjectedObject(engine::GameObject& object, engine::GameObject* holder, const std::function<void()>& wake);

}  // namespace kestrin::runtime
