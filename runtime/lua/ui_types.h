#pragma once
// The kinds of UI template that a template's Lua behaviour declares: what the UI manager
// tracks, and how the scripts' common click-to-close backdrop behaves. Values are part of
// the Lua interface.

#include <cstdint>

#include "engine/lua/fwd.h"

namespace kestrin::runtime {

enum class PrefabType : uint8_t { SceneObject = 0, UIMain = 1, UIAppend = 2 };

enum class UICommonClickCloseType : uint8_t {
  None = 0,
  BlackBgBtn = 1,
  AlphaBgBtn = 2,
  BlackBgAnimateBtn = 3,
  BlackBgAnimate = 4,
  BlackBg = 5,
};

// Kestrin.Runtime.PrefabType and Kestrin.Runtime.UICommonClickCloseType.
void BindUITypes(engine::lua::State& lua);

}  // namespace kestrin::runtime
