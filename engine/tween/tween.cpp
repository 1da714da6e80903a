/*
 * Converts elapsed seconds into a loop number and a position within that loop, and hands both to
 * the Apply of the concrete tween. Advance, a completing kill and a holding sequence all go
 * through Goto, which captures the start values before the first Apply. A Tweener turns the
 * position into eased progress, while a Sequence passes it on to its members as their own
 * position, so sequences can nest.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/tween/tween_runner.h"

namespace kestrin::engine {

float Evaluate(Ease ease, float progress) {
  progress = std::clamp(progress, 0.f, 1.f);
  switch (ease) {
    case Ease::OutSine:
      return std::sin(progress * 1.57079632679f);
    case Ease::Linear:
      break;
  }
  return progress;
}

Tween& Tween::SetId(TweenId id) {
  id_ = std::move(id);
  return *this;
}

Tween& Tween::SetEase(Ease ease) {
  ease_ = ease;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  loops_ = loops < 0 ? -1 : std::max(loops, 1);
  loopType_ = type;
  return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
  unscaled_ = unscaledTime;
  return *this;
}

Tween& Tween::SetTarget(const Object* target) {
  hasTarget_ = target != nullptr;
  // The token is shared, so it can still be asked about the object after the object is gone.
  target_ = target ? target->Token() : nullptr;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  onComplete_ = std::move(callback);
  return *this;
}

float Tween::fullDuration() const {
  if (loops_ < 0) return std::numeric_limits<float>::infinity();
  return duration_ * static_cast<float>(loops_);
}

bool Tween::Advance(float delta) {
  Goto(position_ + std::max(delta, 0.f));
  return position_ >= fullDuration();
}

void Tween::Goto(float position) {
  if (!started_) {
    started_ = true;
    Capture();
  }
  position_ = std::clamp(position, 0.f, fullDuration());
  // Avoids dividing by zero below; Tweener::Apply takes a zero duration as progress 1, the end
  // value.
  if (duration_ <= 0) {
    Apply(0, 0);
    return;
  }
  int loop;
  float local;
  // The exact end belongs to the last loop, not to the start of one more. With a duration of 2 and
  // 3 loops, position 6 gives loop 2 at 2, and position 3.5 gives loop 1 at 1.5, which a yoyo
  // plays as 0.5.
  if (position_ >= fullDuration()) {
    loop = loops_ - 1;
    local = duration_;
  } else {
    loop = static_cast<int>(position_ / duration_);
    local = position_ - static_cast<float>(loop) * duration_;
  }
  // A yoyo goes back on every second loop, so it ends where it began after an even count.
  bool backwards = loopType_ == LoopType::Yoyo && loop % 2 == 1;
  Apply(backwards ? duration_ - local : local, loop);
}

void Tween::RunCompletion() {
  if (onComplete_) onComplete_();
}

void Tweener::Apply(float local, int /*loop*/) {
  float progress = duration_ <= 0 ? 1 : local / duration_;
  apply_(Evaluate(ease_, progress));
}

Sequence& Sequence::Append(Tween& tween) {
  float end = duration_;
  Place(end, runner_.Release(tween), nullptr);
  return *this;
}

Sequence& Sequence::Insert(float at, Tween& tween) {
  Place(std::max(at, 0.f), runner_.Release(tween), nullptr);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  duration_ += std::max(seconds, 0.f);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  Place(duration_, nullptr, std::move(callback));
  return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> callback) {
  Place(std::max(at, 0.f), nullptr, std::move(callback));
  return *this;
}

// The time line grows but never shrinks: with its end at 2, a 3-second tween placed at 1 moves it
// to 4. A member's length is read here, so its loops must be set beforehand.
void Sequence::Place(float at, std::unique_ptr<Tween> tween, std::function<void()> callback) {
  if (tween)
    duration_ = std::max(duration_, at + tween->fullDuration());
  else
    duration_ = std::max(duration_, at);
  entries_.push_back({at, std::move(tween), std::move(callback)});
}

bool Sequence::MemberTargetDestroyed() const {
  for (const Entry& entry : entries_) {
    if (!entry.tween) continue;
    if (entry.tween->TargetDestroyed()) return true;
    if (auto* inner = dynamic_cast<const Sequence*>(entry.tween.get()); inner && inner->MemberTargetDestroyed())
      return true;
  }
  return false;
}

void Sequence::Apply(float local, int loop) {
  // Going back to -1 lets callbacks run again in the new loop, including one placed at 0.
  if (loop != lastLoop_) {
    lastLoop_ = loop;
    last_ = -1;
  }
  bool forward = local >= last_;
  for (Entry& entry : entries_) {
    // Before the member's place the difference is negative and Goto clamps it to 0, so a started
    // member returns to its start values.
    if (entry.tween) {
      // A member starts (reads its start values) only once the time line reaches it.
      if (local >= entry.at || entry.tween->started()) entry.tween->Goto(local - entry.at);
    } else if (forward && entry.callback && entry.at > last_ && entry.at <= local) {
      entry.callback();
    }
  }
  // Updated after the walk, because the callback test needs the previous position. Its window
  // excludes `last_` and includes `local`, so a callback lying exactly on a step does not run
  // again at the next.
  last_ = local;
}

}  // namespace kestrin::engine
