#pragma once
// The commands of the mini runtime's event bus.

#include <cstdint>
#include <string>

#include "engine/lua/fwd.h"

namespace kestrin::mini {

enum class MiniEventCmd : int32_t {
  None = 0,
  // Queued by the language state after every change; no values.
  TextLocalizingRefresh = 1,
  // Queued by the UI manager: "LastOrientation", "CurOrientation", "BangsWidth", "BangsHeight".
  ScreenOrientationChanged = 2,
  UIFadeIn = 3,
  UIFadeOut = 4,
  UIFadeStop = 5,
};

// The member name; a value without a name gives its decimal text.
std::string MiniEventCmdName(MiniEventCmd cmd);

// Kestrin.MiniRuntime.MiniEventCmd.
void BindMiniEventCmd(engine::lua::State& lua);

}  // namespace kestrin::mini
