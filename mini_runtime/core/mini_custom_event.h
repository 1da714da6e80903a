#pragma once
// The mini runtime's one-argument event: subscribers connect and are called in order with
// the argument of each Emit.

#include "engine/core/signal.h"

namespace kestrin::mini {

template <class T>
class MiniCustomEvent : public engine::Signal<const T&> {};

}  // namespace kestrin::mini
