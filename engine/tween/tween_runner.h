#pragma once
// The running tweens of one engine, moved on in the frame loop's tween phase. Tweens made
// during a pass first move in the next one. A pass allocates nothing.

#include <memory>
#include <vector>

#include "engine/tween/tween.h"
#include "engine/tween/tween_settings.h"

namespace kestrin::engine {

class TweenRunner {
 public:
  explicit TweenRunner(const TweenSettings& settings) : settings_(settings) {}
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  // Takes the tween and runs it from the next pass. Returns it for its settings.
  template <class T>
  T& Add(std::unique_ptr<T> tween) {
    T& added = *tween;
    tweens_.push_back(std::move(tween));
    return added;
  }
  Sequence& NewSequence() { return Add(std::make_unique<Sequence>(*this)); }

  // Moves every running tween on: `scaled` seconds, or `unscaled` for tweens that ignore
  // the time scale. A tween whose target was destroyed is dropped (in safe mode quietly,
  // else with an error line).
  void Update(float scaled, float unscaled);
  // Kills the running tweens with this id; with `complete`, each first jumps to its end
  // and runs its completion callback. Returns how many it killed.
  int Kill(const TweenId& id, bool complete = false);
  // Kills only the running tweens with this id that drive `target`, without completion:
  // one owner's tweens, leaving those of other owners that share the id. Returns how
  // many it killed.
  int Kill(const TweenId& id, const Object* target);
  // True when a tween with this id is running.
  bool IsTweening(const TweenId& id) const;
  void KillAll();
  size_t Count() const;

  // Hands a tween over to a sequence. REQUIRES: the tween came from Add and has not yet
  // been handed over; throws std::logic_error otherwise.
  std::unique_ptr<Tween> Release(Tween& tween);

 private:
  const TweenSettings& settings_;
  std::vector<std::unique_ptr<Tween>> tweens_;
  bool updating_ = false;
};

}  // namespace kestrin::engine
