#pragma once
// Tweens: a value driven from its start to its end over a duration, and sequences of
// tweens and callbacks placed on one time line. A tween runs in the frame loop's tween
// phase (TweenRunner), on scaled or unscaled time, once, a number of times or for ever,
// restarting or going back and forth (yoyo). Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/object.h"

namespace kestrin::engine {

enum class Ease { Linear, OutSine };
enum class LoopType { Restart, Yoyo };

// The progress 0..1 shaped by the ease.
float Evaluate(Ease ease, float progress);

// What a tween is found and killed by: nothing, a text or an integer. A text and an
// integer never match each other.
class TweenId {
 public:
  TweenId() = default;
  TweenId(std::string text) : value_(std::move(text)) {}
  TweenId(const char* text) : value_(std::string(text)) {}
  TweenId(int64_t number) : value_(number) {}
  TweenId(int number) : value_(int64_t{number}) {}
  bool IsSet() const { return !std::holds_alternative<std::monostate>(value_); }
  friend bool operator==(const TweenId&, const TweenId&) = default;

 private:
  std::variant<std::monostate, std::string, int64_t> value_;
};

class Tween {
 public:
  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // Settings; each returns the tween for chaining. Change them before the tween runs.
  Tween& SetId(TweenId id);
  Tween& SetEase(Ease ease);
  // `loops` -1 runs for ever; 0 and 1 run once.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // True: the tween ignores the time scale.
  Tween& SetUpdate(bool unscaledTime);
  // The object the tween drives. When it is destroyed the tween is dropped, without
  // running its completion callback.
  Tween& SetTarget(const Object* target);
  // Runs once, after the last loop.
  Tween& OnComplete(std::function<void()> callback);

  const TweenId& id() const { return id_; }
  // Seconds of one loop.
  float duration() const { return duration_; }
  // Seconds of every loop together; infinite for endless loops.
  float fullDuration() const;
  bool isUnscaled() const { return unscaled_; }
  // True once the tween has read its start values.
  bool started() const { return started_; }
  // False once the tween completed or was killed.
  bool IsActive() const { return !killed_; }
  // Stops the tween where it is; the completion callback does not run.
  void Kill() { killed_ = true; }
  // True when `target` is the live object the tween drives.
  bool IsTargeting(const Object* target) const { return hasTarget_ && target && target_->object == target; }
  // True when the target was set and is gone.
  bool TargetDestroyed() const { return hasTarget_ && target_->object == nullptr; }

  // Moves the tween `delta` seconds on. True when it has finished (the end values are
  // applied). Used by the runner and by the sequence that holds the tween.
  bool Advance(float delta);
  // Sets the tween to `position` seconds from its start (clamped to its full duration).
  void Goto(float position);
  void RunCompletion();

 protected:
  explicit Tween(float duration) : duration_(duration < 0 ? 0 : duration) {}
  // Reads the start values; called once, when the tween first runs.
  virtual void Capture() {}
  // Applies the state at `local` seconds into one loop (0..duration), `loop` counting
  // from 0.
  virtual void Apply(float local, int loop) = 0;

  Ease ease_ = Ease::Linear;
  float duration_;

 private:
  TweenId id_;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  bool unscaled_ = false;
  bool hasTarget_ = false;
  std::shared_ptr<LifeToken> target_;
  std::function<void()> onComplete_;
  float position_ = 0;
  bool started_ = false;
  bool killed_ = false;
};

// A value tween: `apply` receives the eased progress 0..1 after `capture` (optional)
// took the start value.
class Tweener final : public Tween {
 public:
  Tweener(float duration, std::function<void()> capture, std::function<void(float)> apply)
      : Tween(duration), capture_(std::move(capture)), apply_(std::move(apply)) {}

 protected:
  void Capture() override {
    if (capture_) capture_();
  }
  void Apply(float local, int loop) override;

 private:
  std::function<void()> capture_;
  std::function<void(float)> apply_;
};

class TweenRunner;

// Tweens and callbacks on one time line. A tween put into a sequence belongs to it: the
// runner no longer moves it, and its own id and time settings no longer count. A member
// whose target is destroyed drops the whole sequence.
class Sequence final : public Tween {
 public:
  explicit Sequence(TweenRunner& runner) : Tween(0), runner_(runner) {}

  // At the current end of the time line.
  Sequence& Append(Tween& tween);
  // At `at` seconds from the start; the time line grows to fit it.
  Sequence& Insert(float at, Tween& tween);
  // Moves the end of the time line `seconds` on.
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float at, std::function<void()> callback);

  bool MemberTargetDestroyed() const;

 protected:
  void Apply(float local, int loop) override;

 private:
  struct Entry {
    float at;
    std::unique_ptr<Tween> tween;    // null for a callback
    std::function<void()> callback;  // run when the time line passes `at` going forward
  };
  void Place(float at, std::unique_ptr<Tween> tween, std::function<void()> callback);

  TweenRunner& runner_;
  std::vector<Entry> entries_;
  float last_ = -1;  // the last applied position, -1 before the loop begins
  int lastLoop_ = -1;
};

}  // namespace kestrin::engine
