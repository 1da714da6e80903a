/*
 * Turns event commands into text and publishes the same four names and values to scripts, so a new
 * command needs a line in both functions.
 */
#include "runtime/core/events/event_cmd.h"

#include "engine/lua/lua.h"

namespace kestrin::runtime {

std::string EventCmdName(EventCmd cmd) {
  switch (cmd) {
    case EventCmd::None:
      return "None";
    case EventCmd::HotfixAllOver:
      return "HotfixAllOver";
    case EventCmd::HotfixError:
      return "HotfixError";
    case EventCmd::GDPROver:
      return "GDPROver";
  }
  // Reached when no case matches: the value 3, which has no enumerator, gives "3".
  return std::to_string(static_cast<int32_t>(cmd));
}

void BindEventCmd(engine::lua::State& lua) {
  engine::lua::BindEnum<EventCmd>(lua, "Kestrin.Runtime.EventCmd",
                                  {{"None", EventCmd::None},
                                   {"HotfixAllOver", EventCmd::HotfixAllOver},
                                   {"HotfixError", EventCmd::HotfixError},
                                   {"GDPROver", EventCmd::GDPROver}});
}

}  // namespace kestrin::runtime
