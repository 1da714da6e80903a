/*
 * Plays a toast from start to finish without outside control. Start launches two tween sequences
 * together: one brings the text in, the other waits, fades it out, runs the optional callback and
 * asks the UI component to close the object. The duration has to be set before Start, which reads
 * it once to build the wait.
 */
#include "runtime/presentation/ui/panels/ui_float_words_behaviour.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/lua/lua.h"
#include "engine/tween/tween_shortcuts.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/log/log.h"
#include "runtime/presentation/ui/ui_component.h"

namespace kestrin::runtime {

const engine::TypeInfo& UIFloatWordsBehaviour::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<UIFloatWordsBehaviour>(
      "Kestrin.Runtime.UIFloatWordsBehaviour", [](engine::TypeBuilder<UIFloatWordsBehaviour>& t) {
        t.Field("m_WordsText", &UIFloatWordsBehaviour::m_WordsText);
      });
  return type;
}

void UIFloatWordsBehaviour::Awake() {
  // Execution continues after this log, so Start has to test the text again.
  if (!m_WordsText) Log::Fatal("UIFloatWordsBehaviour WordsText 无效。");
  if (duration_ < 0) Log::Fatal("UIFloatWordsBehaviour Duration 无效。");
}

void UIFloatWordsBehaviour::Start() {
  // Leaving here means the closing sequence is never created: a toast without a text neither runs
  // its callback nor closes itself.
  if (!m_WordsText) return;
  engine::Text& text = *m_WordsText;
  text.SetAlpha(0);
  auto* rect = dynamic_cast<engine::RectTransform*>(text.transform());
  if (rect) rect->anchoredPosition = {0, -60};
  engine::TweenRunner& tweens = engine::Engine::Current().tweens();
  engine::Sequence& appear = tweens.NewSequence();
  appear.Append(engine::TweenFade(tweens, text, 1, 0.5f));
  // Inserting at time 0 makes the rise run alongside the fade; appending it would start the move
  // only after the fade had ended.
  if (rect) appear.Insert(0, engine::TweenAnchorPosY(tweens, *rect, 0, 0.5f));
  engine::GameObject* self = gameObject();
  engine::Sequence& leave = tweens.NewSequence();
  // The extra 0.5 s covers the fade in, since both sequences start together. With the default
  // duration of 2, the text is fully visible from 0.5 s to 2.5 s and gone at 3 s, when the
  // callback and the close follow.
  leave.AppendInterval(duration_ + 0.5f).Append(engine::TweenFade(tweens, text, 0, 0.5f)).AppendCallback([this, self] {
    if (overCallback_) overCallback_();
    if (auto* ui = KestrinComponentsGroup::Find<UIComponent>()) ui->CloseUI(self, false);
  });
  leave.SetTarget(self);
}

void UIFloatWordsBehaviour::BindLua(engine::lua::State& lua) {
  // Reading OverCallback from Lua gives an empty function, whatever was set; the property is
  // useful only for writing.
  engine::lua::Class<UIFloatWordsBehaviour>(lua, "Kestrin.Runtime.UIFloatWordsBehaviour")
      .Base<engine::Behaviour>()
      .Property("WordsText", &UIFloatWordsBehaviour::WordsText)
      .Property("Duration", &UIFloatWordsBehaviour::Duration, &UIFloatWordsBehaviour::SetDuration)
      .Property(
          "OverCallback", [](UIFloatWordsBehaviour&) { return engine::lua::Function(); },
          [](UIFloatWordsBehaviour& self, engine::lua::Function callback) {
            // An invalid Lua function, such as an empty one, clears the callback instead of
            // storing a wrapper that would call it.
            if (!callback.IsValid()) {
              self.SetOverCallback(nullptr);
              return;
            }
            self.SetOverCallback([callback] { callback.Call(); });
          });
}

}  // namespace kestrin::runtime
