#pragma once
// The common base of everything a UI canvas draws (texts, images): a colour with its
// alpha, and whether pointer events may hit it.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/lua/fwd.h"

namespace kestrin::engine {

class Canvas;

class Graphic : public Behaviour {
  KESTRIN_OBJECT(Graphic, Behaviour)

 public:
  Color color{};
  bool raycastTarget = true;

  float alpha() const { return color.a; }
  // Keeps the colour, changes only its alpha.
  void SetAlpha(float alpha) { color.a = alpha; }
  // The nearest canvas on this object or above it; null outside a canvas.
  Canvas* canvas() const;
  // Whether a point (canvas units) counts as a hit; the whole rectangle by default.
  virtual bool IsRaycastLocationValid(Vec2 /*point*/) const { return true; }

 protected:
  Graphic() = default;
};

// Binds Engine.UI.Graphic.
void BindGraphic(lua::State& lua);

}  // namespace kestrin::engine
