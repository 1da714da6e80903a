/*
 * Sets up the spinner panel in Awake, then answers show, hide and visibility calls. SetVisible and
 * IsVisible share lastHideTime_, which keeps the panel counted as visible for a short while after
 * a hide.
 */
#include "runtime/presentation/ui/panels/ui_waiting_behaviour.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/lua/lua.h"
#include "engine/tween/tween_shortcuts.h"
#include "runtime/core/log/log.h"
#include "runtime/presentation/ui/panels/panel_texts.h"

namespace kestrin::runtime {

const engine::TypeInfo& UIWaitingBehaviour::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<UIWaitingBehaviour>(
      "Kestrin.Runtime.UIWaitingBehaviour", [](engine::TypeBuilder<UIWaitingBehaviour>& t) {
        t.Field("m_FlowerImage", &UIWaitingBehaviour::m_FlowerImage)
            .Field("m_DescText", &UIWaitingBehaviour::m_DescText)
            .Field("m_TopMaskLayer", &UIWaitingBehaviour::m_TopMaskLayer);
      });
  return type;
}

void UIWaitingBehaviour::Awake() {
  // Both images are tested before any other set-up, as they are dereferenced below. If both are
  // missing, only the flower is logged.
  if (!m_FlowerImage) {
    Log::Fatal("UIWaitingBehaviour FlowerImage 无效。");
    return;
  }
  if (!m_TopMaskLayer) {
    Log::Fatal("UIWaitingBehaviour TopMaskLayer 无效。");
    return;
  }
  ShowPanelText(m_DescText.Get(), "Waiting_Desc_Text");
  // A turn of -360 degrees in 8 s is 45 degrees a second; the linear ease keeps that speed across
  // the join of two loops, and -1 repeats without end.
  engine::TweenLocalRotate(engine::Engine::Current().tweens(), *m_FlowerImage->transform(), {0, 0, -360}, 8,
                           engine::RotateMode::FastBeyond360)
      .SetEase(engine::Ease::Linear)
      .SetLoops(-1);
  m_TopMaskLayer->raycastTarget = true;
}

void UIWaitingBehaviour::SetVisible(bool visible) {
  gameObject()->SetActive(visible);
  // Noted on each hide, even when the panel was already inactive, so a repeated hide starts the
  // second anew.
  if (!visible) lastHideTime_ = engine::Engine::Current().time().realtimeSinceStartup();
}

bool UIWaitingBehaviour::IsVisible() const {
  // Hidden at 10.0 s, the panel still counts as visible at 10.9 s; at 11.0 s the difference is no
  // longer below 1 and activeSelf decides.
  if (engine::Engine::Current().time().realtimeSinceStartup() - lastHideTime_ < 1) return true;
  return gameObject()->activeSelf();
}

void UIWaitingBehaviour::SetWaitingDescText(const std::string& text) {
  if (m_DescText) m_DescText->text = text;
}

void UIWaitingBehaviour::BindLua(engine::lua::State& lua) {
  engine::lua::Class<UIWaitingBehaviour>(lua, "Kestrin.Runtime.UIWaitingBehaviour")
      .Base<engine::Behaviour>()
      .Method("SetVisible", &UIWaitingBehaviour::SetVisible)
      .Params({"visible"})
      .Method("IsVisible", &UIWaitingBehaviour::IsVisible)
      .Method("SetWaitingDescText", &UIWaitingBehaviour::SetWaitingDescText)
      .Params({"text"});
}

}  // namespace kestrin::runtime
