#pragma once
// Canvases and canvas groups: sorting and visibility state of UI trees.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/lua/fwd.h"

namespace kestrin::engine {

class Canvas final : public Behaviour {
  KESTRIN_OBJECT(Canvas, Behaviour)

 public:
  int sortingOrder = 0;
  bool overrideSorting = false;
  int renderMode = 0;
  std::string sortingLayerName = "Default";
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
