#pragma once
// The commands that identify events on the event bus.

#include <cstdint>
#include <string>

#include "engine/lua/fwd.h"

namespace kestrin::runtime {

enum class EventCmd : int32_t {
  None = 0,
  HotfixAllOver = 1,
  HotfixError = 2,
  GDPROver = 4,
};

// The enumeration name ("HotfixAllOver"); a value without a name gives its decimal text.
std::string EventCmdName(EventCmd cmd);

// Kestrin.Runtime.EventCmd: the table of command values.
void BindEventCmd(engine::lua::State& lua);

}  // namespace kestrin::runtime
