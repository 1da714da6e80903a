#pragma once
// The toast: a text that rises and fades in, stays for its duration, fades out and then
// asks the UI component to close it.

#include <functional>

#include "engine/core/component.h"
#include "engine/ui/widgets.h"

namespace kestrin::runtime {

class UIFloatWordsBehaviour : public engine::Behaviour {
  KESTRIN_OBJECT(UIFloatWordsBehaviour, engine::Behaviour)

 public:
  UIFloatWordsBehaviour() = default;

  engine::Ref<engine::Text> m_WordsText;

  engine::Text* WordsText() const { return m_WordsText.Get(); }
  float Duration() const { return duration_; }
  void SetDuration(float seconds) { duration_ = seconds; }
  // Runs after the fade out, before the close.
  void SetOverCallback(std::function<void()> callback) { overCallback_ = std::move(callback); }

  static void BindLua(engine::lua::State& lua);

 protected:
  // A missing text or a negative duration is Fatal; the toast goes on.
  void Awake() override;
  // Alpha 0 at (0, -60); fades in over 0.5 s while rising to 0; after duration + 0.5 s
  // fades out over 0.5 s, then the callback and the close.
  void Start() override;

 private:
  float duration_ = 2;
  std::function<void()> overCallback_;
};

}  // namespace kestrin::runtime
