#pragma once
// Canvases and canvas groups: sorting and visibility state of UI trees.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/lua/fwd.h"

namespace kestrin::engine {

class Camera;

class Canvas final : public Behaviour {
  KESTRIN_OBJECT(Canvas, Behaviour)

 public:
  static constexpr int kScreenSpaceOverlay = 0;
  static constexpr int kScreenSpaceCamera = 1;
  static constexpr int kWorldSpace = 2;

  int sortingOrder = 0;
  bool overrideSorting = false;
  int renderMode = kScreenSpaceOverlay;
  std::string sortingLayerName = "Default";
  // The sorting layer's place among the project's layers: higher draws (and is hit) first.
  int sortingLayerID = 0;
  // Which display it shows on (0 = the first).
  int targetDisplay = 0;
  // The camera of a camera or world canvas (its event camera).
  Ref<Camera> worldCamera;
  // The vertex channels beyond position, colour and uv0 that its graphics hand to their
  // shaders: a combination of the flags below.
  int additionalShaderChannels = kChannelNone;
  static constexpr int kChannelNone = 0;
  static constexpr int kChannelTexCoord1 = 1;
  static constexpr int kChannelTexCoord2 = 2;
  static constexpr int kChannelTexCoord3 = 4;
  static constexpr int kChannelNormal = 8;
  static constexpr int kChannelTangent = 16;
};

// Scales a canvas so that a layout made for `referenceResolution` fits the screen,
// matching the screen's width (0), height (1) or a blend of both.
class CanvasScaler final : public Behaviour {
  KESTRIN_OBJECT(CanvasScaler, Behaviour)

 public:
  static constexpr int kConstantPixelSize = 0;
  static constexpr int kScaleWithScreenSize = 1;

  int uiScaleMode = kScaleWithScreenSize;
  Vec2 referenceResolution{800, 600};
  float matchWidthOrHeight = 0;

  // Canvas units per pixel for a screen of that size.
  float ScaleFactor(Vec2 screen) const;
};

class CanvasGroup final : public Behaviour {
  KESTRIN_OBJECT(CanvasGroup, Behaviour)

 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

// Binds the classes above under "Engine".
void BindCanvas(lua::State& lua);

}  // namespace kestrin::engine
