/*
 * Owns the running tweens and moves them on once per pass, retiring those that finish, are killed
 * or lose their target. Killing only marks a tween. While a pass is under way the list is not
 * compacted, so the indexes in Update hold even when a callback kills or releases tweens, and the
 * sweep at its end removes the marked and empty slots. Hence the loops here have to expect null
 * slots and inactive tweens.
 */
#include "engine/tween/tween_runner.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/log.h"

namespace kestrin::engine {

namespace {
// A sequence may have no target of its own, so its members are searched as well, nested sequences
// included.
bool TargetGone(const Tween& tween) {
  if (tween.TargetDestroyed()) return true;
  auto* sequence = dynamic_cast<const Sequence*>(&tween);
  return sequence && sequence->MemberTargetDestroyed();
}
}  // namespace

void TweenRunner::Update(float scaled, float unscaled) {
  updating_ = true;
  // Tweens added by a callback of this pass wait for the next one.
  size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    // The pointer stays good if a callback adds a tween: the list may move its slots, but not the
    // tweens they own.
    Tween* tween = tweens_[i].get();
    if (!tween || !tween->IsActive()) continue;
    if (TargetGone(*tween)) {
      if (!settings_.safeMode) EngineLog::Error("a tween's target has been destroyed; the tween is dropped");
      tween->Kill();
      continue;
    }
    if (tween->Advance(tween->isUnscaled() ? unscaled : scaled)) {
      // Killed before the callback runs, so that a callback asking for or killing the same id no
      // longer finds this tween.
      tween->Kill();
      tween->RunCompletion();
    }
  }
  updating_ = false;
  std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return !t || !t->IsActive(); });
}

int TweenRunner::Kill(const TweenId& id, bool complete) {
  if (!id.IsSet()) return 0;
  int killed = 0;
  // By index: a completion callback may add tweens.
  for (size_t i = 0; i < tweens_.size(); ++i) {
    Tween* tween = tweens_[i].get();
    if (!tween || !tween->IsActive() || !(tween->id() == id)) continue;
    ++killed;
    tween->Kill();
    if (complete) {
      tween->Goto(tween->fullDuration());
      tween->RunCompletion();
    }
  }
  if (!updating_) std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return !t || !t->IsActive(); });
  return killed;
}

int TweenRunner::Kill(const TweenId& id, const Object* target) {
  if (!id.IsSet() || !target) return 0;
  int killed = 0;
  // No callback runs in this loop, so the list cannot grow under the iteration.
  for (auto& tween : tweens_) {
    if (!tween || !tween->IsActive() || !(tween->id() == id) || !tween->IsTargeting(target)) continue;
    ++killed;
    tween->Kill();
  }
  if (!updating_) std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return !t || !t->IsActive(); });
  return killed;
}

bool TweenRunner::IsTweening(const TweenId& id) const {
  if (!id.IsSet()) return false;
  return std::any_of(tweens_.begin(), tweens_.end(),
                     [&](const std::unique_ptr<Tween>& t) { return t && t->IsActive() && t->id() == id; });
}

void TweenRunner::KillAll() {
  for (auto& tween : tweens_)
    if (tween) tween->Kill();
  if (!updating_) tweens_.clear();
}

size_t TweenRunner::Count() const {
  return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(),
                                           [](const std::unique_ptr<Tween>& t) { return t && t->IsActive(); }));
}

std::unique_ptr<Tween> TweenRunner::Release(Tween& tween) {
  for (auto& slot : tweens_) {
    if (slot.get() != &tween) continue;
    std::unique_ptr<Tween> taken = std::move(slot);
    // The move has left the slot null. Outside a pass it is removed at once; during one it waits
    // for the sweep in Update.
    if (!updating_) std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return !t; });
    return taken;
  }
  throw std::logic_error("the tween is not one of the runner's own");
}

}  // namespace kestrin::engine
