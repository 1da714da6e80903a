/*
 * Runs two overlays on the engine's tweens: a spinner that keeps turning, and a toast that times
 * its own life. The spinner sets itself up on waking and is then only shown, hidden or given new
 * text. The toast takes its duration and touch setting in Start and builds two sequences that run
 * side by side. The second one ends by calling back and asking the manager, reached through
 * MiniRoot, to close the toast.
 */
#include "mini_runtime/ui/mini_ui_overlays.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/lua/lua.h"
#include "engine/tween/tween_shortcuts.h"
#include "mini_runtime/core/mini_root.h"
#include "mini_runtime/ui/mini_ui_component.h"
#include "mini_runtime/ui/mini_ui_manager.h"

namespace kestrin::mini {

const engine::TypeInfo& MiniUIWaitingBehaviour::StaticType() {
  using W = MiniUIWaitingBehaviour;
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<W>("Kestrin.MiniRuntime.MiniUIWaitingBehaviour", [](engine::TypeBuilder<W>& t) {
        t.Field("m_FlowerImage", &W::m_FlowerImage)
            .Field("m_DescText", &W::m_DescText)
            .Field("m_DescTextTMP", &W::m_DescTextTMP)
            .Field("m_TopMaskLayer", &W::m_TopMaskLayer);
      });
  return type;
}

void MiniUIWaitingBehaviour::Awake() {
  // Both images are required, but the two texts are optional: SetWaitingDescText skips whichever
  // is unset.
  if (!m_FlowerImage || !m_TopMaskLayer) return;
  SetWaitingDescText("Waiting...");
  // One turn takes 8 seconds. FastBeyond360 lets the angle run all the way to -360, which as an
  // orientation equals the start, and linear easing keeps the speed even where one loop meets the
  // next.
  engine::TweenLocalRotate(engine::Engine::Current().tweens(), *m_FlowerImage->transform(), {0, 0, -360}, 8,
                           engine::RotateMode::FastBeyond360)
      .SetEase(engine::Ease::Linear)
      .SetLoops(-1)
      .SetTarget(m_FlowerImage.Get());
  m_TopMaskLayer->raycastTarget = true;
}

void MiniUIWaitingBehaviour::SetWaitingDescText(const std::string& text) {
  if (m_DescText) m_DescText->text = text;
  if (m_DescTextTMP) m_DescTextTMP->text = text;
}

void MiniUIWaitingBehaviour::BindLua(engine::lua::State& lua) {
  using W = MiniUIWaitingBehaviour;
  engine::lua::Class<W>(lua, "Kestrin.MiniRuntime.MiniUIWaitingBehaviour")
      .Base<engine::Behaviour>()
      .Method("SetVisible", &W::SetVisible)
      .Params({"visible"})
      .Method("IsVisible", &W::IsVisible)
      .Method("SetWaitingDescText", &W::SetWaitingDescText)
      .Params({"text"});
}

const engine::TypeInfo& MiniUIFloatWordsBehaviour::StaticType() {
  using F = MiniUIFloatWordsBehaviour;
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<F>("Kestrin.MiniRuntime.MiniUIFloatWordsBehaviour", [](engine::TypeBuilder<F>& t) {
        t.Field("m_WordsText", &F::m_WordsText)
            .Field("m_WordsTextTMP", &F::m_WordsTextTMP)
            .Field("m_BottomMaskLayer", &F::m_BottomMaskLayer)
            .Field("m_TopMaskLayer", &F::m_TopMaskLayer);
      });
  return type;
}

void MiniUIFloatWordsBehaviour::Start() {
  if (m_TopMaskLayer) {
    m_TopMaskLayer->gameObject()->SetActive(BlockUITouches);
    m_TopMaskLayer->raycastTarget = BlockUITouches;
  }
  engine::Graphic* text = nullptr;
  // The plain text wins when both are enabled; an unset or disabled one yields to the mesh text.
  if (m_WordsText && m_WordsText->enabled())
    text = m_WordsText.Get();
  else if (m_WordsTextTMP && m_WordsTextTMP->enabled())
    text = m_WordsTextTMP.Get();
  if (!text) return;
  text->SetAlpha(0);
  auto* rect = dynamic_cast<engine::RectTransform*>(text->transform());
  if (rect) rect->anchoredPosition = {0, -60};
  engine::TweenRunner& tweens = engine::Engine::Current().tweens();
  engine::GameObject* self = gameObject();
  engine::Sequence& appear = tweens.NewSequence();
  appear.Append(engine::TweenFade(tweens, *text, 1, 0.5f));
  // Inserted at 0, the rise runs alongside the fade; appended, it would start only after it.
  appear.Insert(0, engine::TweenLocalMoveY(tweens, *text->transform(), 0, 0.5f));
  appear.SetTarget(self);
  engine::Sequence& leave = tweens.NewSequence();
  // Both sequences start together, so the extra 0.5 covers the fade-in: with Duration 4 the
  // fade-out begins at 4.5 s and the toast closes at 5 s.
  leave.AppendInterval(Duration + 0.5f).Append(engine::TweenFade(tweens, *text, 0, 0.5f)).AppendCallback([this, self] {
    // The callback may destroy the toast, so a reference taken beforehand tells whether self can
    // still be used.
    engine::Ref<engine::GameObject> alive(self);
    if (OverCallback) OverCallback();
    MiniUIComponent* ui = MiniRoot::UI();
    if (alive && ui && ui->UIManager()) ui->UIManager()->CloseUIByGO(self, true);
  });
  leave.SetTarget(self);
}

void MiniUIFloatWordsBehaviour::BindLua(engine::lua::State& lua) {
  using F = MiniUIFloatWordsBehaviour;
  // Duration is the one property with a setter. Start copies it into the sequence, so a script
  // must change it before Start runs.
  engine::lua::Class<F>(lua, "Kestrin.MiniRuntime.MiniUIFloatWordsBehaviour")
      .Base<engine::Behaviour>()
      .Property("WordsText", [](F& f) { return f.m_WordsText.Get(); })
      .Property("WordsTextTMP", [](F& f) { return f.m_WordsTextTMP.Get(); })
      .Property("BottomMaskLayer", [](F& f) { return f.m_BottomMaskLayer.Get(); })
      .Property("TopMaskLayer", [](F& f) { return f.m_TopMaskLayer.Get(); })
      .Property(
          "Duration", [](F& f) { return f.Duration; }, [](F& f, float v) { f.Duration = v; });
}

}  // namespace kestrin::mini
