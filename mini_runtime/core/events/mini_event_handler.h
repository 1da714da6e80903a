#pragma once
// A mini event handler, (sender, user data, record) -> nothing, is the host's handler
// type: Lua handlers are equal when they are the same function, C++ handlers only to
// their own copies.

#include "runtime/core/events/kestrin_event_handler.h"

namespace kestrin::mini {

template <class T>
using MiniKestrinEventHandler = runtime::KestrinEventHandler<T>;

}  // namespace kestrin::mini
