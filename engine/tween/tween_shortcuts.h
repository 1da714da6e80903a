#pragma once
// Tweens of the engine's own objects, each made on a runner and aimed at its object (so
// that it is dropped when the object is destroyed). Start values are read when the tween
// first runs, not when it is made.

#include <functional>

#include "engine/core/math.h"
#include "engine/tween/tween_runner.h"

namespace kestrin::engine {

class CanvasGroup;
class Graphic;
class RectTransform;
class Slider;
class Transform;

// How a rotation tween turns: the shortest way to the end angles, or through every degree
// between start and end (so -360 about z is one full turn).
enum class RotateMode { Fast, FastBeyond360 };

// A number from `from` to `to`, handed to `setter`.
Tween& TweenFloat(TweenRunner& runner, float from, float to, float duration, std::function<void(float)> setter);
// The alpha of a canvas group or of a graphic's colour (the other channels stay).
Tween& TweenFade(TweenRunner& runner, CanvasGroup& group, float to, float duration);
Tween& TweenFade(TweenRunner& runner, Graphic& graphic, float to, float duration);
// A graphic's whole colour, alpha included.
Tween& TweenColor(TweenRunner& runner, Graphic& graphic, Color to, float duration);
Tween& TweenLocalMove(TweenRunner& runner, Transform& transform, Vec3 to, float duration);
// The world position.
Tween& TweenMove(TweenRunner& runner, Transform& transform, Vec3 to, float duration);
Tween& TweenScale(TweenRunner& runner, Transform& transform, Vec3 to, float duration);
Tween& TweenLocalMoveY(TweenRunner& runner, Transform& transform, float to, float duration);
// The local scale's y (x and z stay).
Tween& TweenScaleY(TweenRunner& runner, Transform& transform, float to, float duration);
Tween& TweenAnchorPosY(TweenRunner& runner, RectTransform& transform, float to, float duration);
// Local Euler angles in degrees, starting from the rotation's angle about z (the UI turns
// only about z).
Tween& TweenLocalRotate(TweenRunner& runner, Transform& transform, Vec3 to, float duration,
                        RotateMode mode = RotateMode::Fast);
Tween& TweenValue(TweenRunner& runner, Slider& slider, float to, float duration);

}  // namespace kestrin::engine
