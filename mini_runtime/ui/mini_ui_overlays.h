#pragma once
// The two overlays the mini UI manager opens itself: the waiting spinner, shown while
// its reference count is at least 1, and the toast, a text that rises and fades in,
// stays for its duration, fades out and closes itself.

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/text/mesh_text.h"
#include "engine/ui/widgets.h"

namespace kestrin::mini {

struct MiniConstants {
  static constexpr int WaitingUIZOrder = 32764;
  static constexpr int FloatWordsUIZOrder = 32767;
};

class MiniUIWaitingBehaviour : public engine::Behaviour {
  KESTRIN_OBJECT(MiniUIWaitingBehaviour, engine::Behaviour)

 public:
  engine::Ref<engine::Image> m_FlowerImage;
  engine::Ref<engine::Text> m_DescText;
  engine::Ref<engine::MeshText> m_DescTextTMP;
  engine::Ref<engine::Image> m_TopMaskLayer;

  void SetVisible(bool visible) { gameObject()->SetActive(visible); }
  bool IsVisible() const { return gameObject()->activeSelf(); }
  void SetWaitingDescText(const std::string& text);

  static void BindLua(engine::lua::State& lua);

 protected:
  // Without a flower or a mask nothing is set up; else "Waiting...", the flower turns for
  // ever and the mask catches touches.
  void Awake() override;
};

class MiniUIFloatWordsBehaviour : public engine::Behaviour {
  KESTRIN_OBJECT(MiniUIFloatWordsBehaviour, engine::Behaviour)

 public:
  engine::Ref<engine::Text> m_WordsText;
  engine::Ref<engine::MeshText> m_WordsTextTMP;
  engine::Ref<engine::Image> m_BottomMaskLayer;
  engine::Ref<engine::Image> m_TopMaskLayer;

  float Duration = 0;
  bool BlockUITouches = false;
  std::function<void()> OverCallback;

  static void BindLua(engine::lua::State& lua);

 protected:
  // The mask follows BlockUITouches; the text fades in over 0.5 s while rising to 0, stays
  // Duration, fades out over 0.5 s; then the callback runs and the toast is destroyed at
  // once. The sequences die with the toast: one destroyed early runs no finish step.
  void Start() override;
};

}  // namespace kestrin::mini
