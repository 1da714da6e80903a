/*
 * Gives event commands their text names, for C++ through a lookup table and for Lua through an
 * enum binding.
 */
#include "mini_runtime/core/events/mini_event_cmd.h"

#include <array>
#include <string_view>

#include "engine/lua/lua.h"

namespace kestrin::mini {

namespace {
// Indexed by the numeric value of the command, so the order must follow the enum, and a new
// command needs an entry both here and in the binding below.
constexpr std::array<std::string_view, 6> kNames = {
    "None", "TextLocalizingRefresh", "ScreenOrientationChanged", "UIFadeIn", "UIFadeOut", "UIFadeStop"};
}  // namespace

// Values outside the table come back as digits: 2 gives "ScreenOrientationChanged", 6 gives "6"
// and -1 gives "-1".
std::string MiniEventCmdName(MiniEventCmd cmd) {
  auto index = static_cast<int32_t>(cmd);
  if (index >= 0 && index < static_cast<int32_t>(kNames.size())) return std::string(kNames[index]);
  return std::to_string(index);
}

void BindMiniEventCmd(engine::lua::State& lua) {
  engine::lua::BindEnum<MiniEventCmd>(lua, "Kestrin.MiniRuntime.MiniEventCmd",
                                      {{"None", MiniEventCmd::None},
                                       {"TextLocalizingRefresh", MiniEventCmd::TextLocalizingRefresh},
                                       {"ScreenOrientationChanged", MiniEventCmd::ScreenOrientationChanged},
                                       {"UIFadeIn", MiniEventCmd::UIFadeIn},
                                       {"UIFadeOut", MiniEventCmd::UIFadeOut},
                                       {"UIFadeStop", MiniEventCmd::UIFadeStop}});
}

}  // namespace kestrin::mini
