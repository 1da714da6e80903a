#pragma once
// The engine's main-thread queue as seen by code that has no engine at hand (tasks,
// workers). Posted work runs in the next frame's continuation phase, in order.

#include <functional>

namespace kestrin::engine {

// Safe on any thread. Without a running engine the work is dropped.
void PostToMainThread(std::function<void()> work);
// True on the thread that created the current engine.
bool IsMainThread();

}  // namespace kestrin::engine
