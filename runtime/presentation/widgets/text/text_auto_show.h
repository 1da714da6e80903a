#pragma once
// The typewriter reveal of a text: a few characters per step, a step per interval of game
// time, a markup tag ahead shown whole in the step that reaches it. The component is
// switched off (no per-frame work) while it is idle. Lengths count code points.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/lua/fwd.h"
#include "engine/text/mesh_text.h"

namespace kestrin::runtime {

class UiTextAutoShow final : public engine::Behaviour {
  KESTRIN_OBJECT(UiTextAutoShow, engine::Behaviour)

 public:
  bool isPlayAnimator = false;

  // The interval in seconds and the characters per step (at least 1).
  void SetUpInfo(float intervalTime, int charsPerStep);
  void PlayAnimator(const std::string& text) { StartTyping(text); }
  // Ends a running reveal and shows the whole text.
  void Stop();

  int charsPerStep() const { return charsPerStep_; }
  float intervalTime() const { return intervalTime_; }
  bool isIdle() const { return isIdle_; }

  static void BindLua(engine::lua::State& lua);

 protected:
  void Awake() override;
  void Update() override;

 private:
  void SetIdle(bool idle, bool force = false);
  void StartTyping(const std::string& text);
  bool TypeNextStep();
  void Show(const std::u32string& text);

  engine::Ref<engine::MeshText> textMesh_;
  bool isIdle_ = false;
  std::u32string fullText_;
  size_t shownLength_ = 0;
  int charsPerStep_ = 3;
  float intervalTime_ = 0.03f;
  float elapsed_ = 0;
  std::u32string builder_;
  std::vector<size_t> tagStarts_;  // ascending; the front is the next
  size_t nextTag_ = 0;
};

}  // namespace kestrin::runtime
