/*
 * Builds ready-made tweens for common properties and adds them to the runner, returning each for
 * further settings. Most go through Between, which pairs a reader for the start value with a
 * writer for the mixed value and ties the tween to the object it drives. The start is read when
 * the tween first runs, not when it is made, so a tween appended to a sequence carries on from
 * wherever the earlier ones left the property. The end value is fixed at the call.
 */
#include "engine/tween/tween_shortcuts.h"

#include <cmath>
#include <memory>

#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/widgets.h"

namespace kestrin::engine {

namespace {

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// A tween whose start value is read by `read` when it first runs and which writes
// lerp(start, end, t) through `write`.
template <class V, class Read, class Write, class Mix>
Tween& Between(TweenRunner& runner, const Object& target, float duration, V to, Read read, Write write, Mix mix) {
  // Shared by the two closures: the capture step fills it and every later step mixes from it. Held
  // by value in each, the start read by one would never reach the other.
  auto from = std::make_shared<V>();
  auto tween = std::make_unique<Tweener>(
      duration, [from, read] { *from = read(); }, [from, to, write, mix](float t) { write(mix(*from, to, t)); });
  // The closures hold plain pointers to the object. With the target set, TweenRunner::Update drops
  // the tween once the object is destroyed, before calling them.
  tween->SetTarget(&target);
  return runner.Add(std::move(tween));
}

Vec3 MixVec3(Vec3 a, Vec3 b, float t) { return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)}; }

// The angle about z that a rotation holds, in degrees.
float AngleAboutZ(Quat q) { return 2 * std::atan2(q.z, q.w) * 57.2957795f; }

}  // namespace

// Both ends are fixed at the call and no target is set. Whatever the setter refers to must
// therefore outlive the tween, unless the caller names a target with SetTarget or kills the tween
// first.
Tween& TweenFloat(TweenRunner& runner, float from, float to, float duration, std::function<void(float)> setter) {
  return runner.Add(std::make_unique<Tweener>(
      duration, nullptr, [from, to, setter = std::move(setter)](float t) { setter(Lerp(from, to, t)); }));
}

Tween& TweenFade(TweenRunner& runner, CanvasGroup& group, float to, float duration) {
  CanvasGroup* g = &group;
  return Between(
      runner, group, duration, to, [g] { return g->alpha; }, [g](float v) { g->alpha = v; }, Lerp);
}

Tween& TweenFade(TweenRunner& runner, Graphic& graphic, float to, float duration) {
  Graphic* g = &graphic;
  return Between(
      runner, graphic, duration, to, [g] { return g->alpha(); }, [g](float v) { g->SetAlpha(v); }, Lerp);
}

// Alpha is mixed along with the three color channels, so `to` must carry the wanted alpha as well.
Tween& TweenColor(TweenRunner& runner, Graphic& graphic, Color to, float duration) {
  Graphic* g = &graphic;
  return Between(
      runner, graphic, duration, to, [g] { return g->color; }, [g](Color c) { g->color = c; },
      [](Color a, Color b, float t) {
        return Color{Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
      });
}

Tween& TweenLocalMove(TweenRunner& runner, Transform& transform, Vec3 to, float duration) {
  Transform* tr = &transform;
  return Between(
      runner, transform, duration, to, [tr] { return tr->localPosition(); }, [tr](Vec3 v) { tr->SetLocalPosition(v); },
      MixVec3);
}

Tween& TweenScale(TweenRunner& runner, Transform& transform, Vec3 to, float duration) {
  Transform* tr = &transform;
  return Between(
      runner, transform, duration, to, [tr] { return tr->localScale(); }, [tr](Vec3 v) { tr->SetLocalScale(v); },
      MixVec3);
}

Tween& TweenMove(TweenRunner& runner, Transform& transform, Vec3 to, float duration) {
  Transform* tr = &transform;
  return Between(
      runner, transform, duration, to, [tr] { return tr->position(); }, [tr](Vec3 v) { tr->SetPosition(v); }, MixVec3);
}

Tween& TweenLocalMoveY(TweenRunner& runner, Transform& transform, float to, float duration) {
  Transform* tr = &transform;
  return Between(
      runner, transform, duration, to, [tr] { return tr->localPosition().y; },
      [tr](float y) {
        // The position is read again at each step and only y is replaced, so x and z may be
        // changed by other tweens or code in the meantime.
        Vec3 p = tr->localPosition();
        tr->SetLocalPosition({p.x, y, p.z});
      },
      Lerp);
}

Tween& TweenScaleY(TweenRunner& runner, Transform& transform, float to, float duration) {
  Transform* tr = &transform;
  return Between(
      runner, transform, duration, to, [tr] { return tr->localScale().y; },
      [tr](float y) {
        // As with the position, x and z are taken fresh so that changes made to them during the
        // tween are kept.
        Vec3 s = tr->localScale();
        tr->SetLocalScale({s.x, y, s.z});
      },
      Lerp);
}

Tween& TweenAnchorPosY(TweenRunner& runner, RectTransform& transform, float to, float duration) {
  RectTransform* tr = &transform;
  return Between(
      runner, transform, duration, to, [tr] { return tr->anchoredPosition.y; },
      [tr](float y) { tr->anchoredPosition.y = y; }, Lerp);
}

Tween& TweenLocalRotate(TweenRunner& runner, Transform& transform, Vec3 to, float duration, RotateMode mode) {
  Transform* tr = &transform;
  if (mode == RotateMode::Fast) {
    // The shortest way: each angle moves at most half a turn.
    return Between(
        runner, transform, duration, to,
        [tr] {
          // A turn by an angle about z stores the sine of half of it in z and the cosine in w, so
          // the helper doubles what atan2 gives: 0.7071 in both means 90 degrees. The x and y
          // angles start from 0.
          return Vec3{0, 0, AngleAboutZ(tr->localRotation())};
        },
        [tr](Vec3 e) { tr->SetLocalRotation(Quat::Euler(e)); },
        [](Vec3 a, Vec3 b, float t) {
          auto shortest = [](float from, float end) {
            // The remainder keeps its sign and lies within one turn; the next two lines bring it
            // to at most 180 either way. From 10 to 350 the difference 340 becomes -20, so the
            // angle runs to -10, the same rotation as 350.
            float d = std::fmod(end - from, 360.f);
            if (d > 180) d -= 360;
            if (d < -180) d += 360;
            return from + d;
          };
          return MixVec3(a, {shortest(a.x, b.x), shortest(a.y, b.y), shortest(a.z, b.z)}, t);
        });
  }
  // Here the angles are mixed as given, so whole turns count: from 0 to 720 spins twice, where the
  // fast mode would not move at all.
  return Between(
      runner, transform, duration, to,
      [tr] {
        return Vec3{0, 0, AngleAboutZ(tr->localRotation())};
      },
      [tr](Vec3 e) { tr->SetLocalRotation(Quat::Euler(e)); }, MixVec3);
}

Tween& TweenValue(TweenRunner& runner, Slider& slider, float to, float duration) {
  Slider* s = &slider;
  // The value is written as mixed, with no clamping here, so `to` should lie within the slider's
  // range.
  return Between(
      runner, slider, duration, to, [s] { return s->value; }, [s](float v) { s->value = v; }, Lerp);
}

}  // namespace kestrin::engine
