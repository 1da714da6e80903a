#pragma once
// Where a screen lives, and the kinds of UI template that a template's Lua behaviour
// declares: what the UI manager tracks, and how the scripts' common click-to-close
// backdrop behaves. Values are part of the Lua interface.

#include <cstdint>

#include "engine/lua/fwd.h"

namespace kestrin::runtime {

// Where a screen lives: the screen canvases, the 2D scene's canvas, the ad mini game's.
enum class UIType : uint8_t { None = 0, Screen = 1, Scene = 2, AdMiniGameScreen = 3 };

// Which screen canvas holds a screen ("Frist" is the name the scripts use).
enum class UILayerType : int32_t { Scene = 0, Frist = 1, Second = 2, Third = 3, AdMiniGame = 4 };

// The layer's name, the id of its fade tweens; "" for a value outside the enumeration.
const char* UILayerTypeName(UILayerType layer);

enum class PrefabType : uint8_t { SceneObject = 0, UIMain = 1, UIAppend = 2 };

enum class UICommonClickCloseType : uint8_t {
  None = 0,
  BlackBgBtn = 1,
  AlphaBgBtn = 2,
  BlackBgAnimateBtn = 3,
  BlackBgAnimate = 4,
  BlackBg = 5,
};

// Kestrin.Runtime.UIType, UILayerType, PrefabType and UICommonClickCloseType.
void BindUITypes(engine::lua::State& lua);

}  // namespace kestrin::runtime
