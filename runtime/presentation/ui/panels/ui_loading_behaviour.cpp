/*
 * Drives the loading screen: background size, progress bar, opening animation and closing fade.
 * Awake puts the widgets in their initial state, and Start fits the background and loads the
 * feedback corner. Update compares game time with the animation length and, once that has passed
 * or the skip button was pressed, runs the waiting finish callbacks. SetProgress may be called at
 * any time and shares a tween id with its own animation so that a jump can stop it. Close releases
 * the feedback corner at once but delays closing the screen until the fade has ended.
 */
#include "runtime/presentation/ui/panels/ui_loading_behaviour.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/lua/lua.h"
#include "engine/tween/tween_shortcuts.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_layout.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/components/launcher_component.h"
#include "runtime/core/log/log.h"
#include "runtime/presentation/ui/ui_component.h"
#include "runtime/resources/assets/asset_component.h"

namespace kestrin::runtime {

namespace {
constexpr const char* kFeedBackABPath = "Assets/Framework/Prefabs";
constexpr const char* kFeedBackAssetName = "UILoadingFeedBackTips";

// The size of the canvas the object is laid out in, in canvas units.
engine::Vec2 CanvasSizeOf(const engine::GameObject& object) {
  const engine::Application& app = engine::Engine::Current().application();
  engine::Vec2 screen{static_cast<float>(app.screenWidth()), static_cast<float>(app.screenHeight())};
  // The search starts at the object itself and stops at the nearest scaler above it. For example,
  // a 1920 × 1080 screen with a scale factor of 1.5 gives 1280 × 720 canvas units. With no scaler
  // the size stays in screen pixels.
  for (const engine::GameObject* o = &object; o; o = o->parent())
    if (auto* scaler = o->GetComponent<engine::CanvasScaler>()) {
      float scale = scaler->ScaleFactor(screen);
      return {screen.x / scale, screen.y / scale};
    }
  return screen;
}

float GameTime() { return static_cast<float>(engine::Engine::Current().time().time()); }
}  // namespace

const engine::TypeInfo& UILoadingBehaviour::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<UILoadingBehaviour>(
      "Kestrin.Runtime.UILoadingBehaviour", [](engine::TypeBuilder<UILoadingBehaviour>& t) {
        t.Field("m_AnimationDuration", &UILoadingBehaviour::m_AnimationDuration)
            .Field("m_ProgressSlider", &UILoadingBehaviour::m_ProgressSlider)
            .Field("m_ProgressText", &UILoadingBehaviour::m_ProgressText)
            .Field("bg", &UILoadingBehaviour::bg)
            .Field("content", &UILoadingBehaviour::content)
            .Field("transition", &UILoadingBehaviour::transition)
            .Field("transitionalImage", &UILoadingBehaviour::transitionalImage)
            .Field("transitionTime", &UILoadingBehaviour::transitionTime)
            .Field("feedBackParent", &UILoadingBehaviour::feedBackParent)
            .Field("AppStartAnimRoot", &UILoadingBehaviour::AppStartAnimRoot)
            .Field("appStartAnimSkipBtn", &UILoadingBehaviour::appStartAnimSkipBtn);
      });
  return type;
}

void UILoadingBehaviour::Awake() {
  // The native size has to be in place before Start, because FitBackground scales from the size it
  // finds.
  if (auto* image = bg ? bg->GetComponent<engine::Image>() : nullptr) image->SetNativeSize();
  if (transitionalImage) transitionalImage->SetEnabled(false);
  if (m_ProgressSlider) {
    m_ProgressSlider->value = 0;
    // The bar stays hidden until SetProgress brings progress or a text, or SetProgressVisible asks
    // for it.
    m_ProgressSlider->gameObject()->SetActive(false);
  }
  if (m_ProgressText) m_ProgressText->text = "";
  if (appStartAnimSkipBtn) {
    // The click only sets a flag; the next Update runs the callbacks.
    appStartAnimSkipBtn->onClick.AddListener([this] { skipped_ = true; });
    appStartAnimSkipBtn->gameObject()->SetActive(LauncherComponent::DevelopMode());
  }
}

void UILoadingBehaviour::Start() {
  FitBackground();
  if (!feedBackParent) return;
  // The instance is kept so that Close can unload it.
  if (auto* asset = KestrinComponentsGroup::Find<AssetComponent>())
    feedBackTips_ = asset->LoadPrefabSync(kFeedBackABPath, kFeedBackAssetName, feedBackParent->transform());
}

void UILoadingBehaviour::FitBackground() {
  // Without a parent there is no area to cover, so the background keeps its size.
  if (!bg || !bg->gameObject()->parent()) return;
  engine::GameObject* parent = bg->gameObject()->parent();
  engine::Vec2 size = bg->sizeDelta;
  engine::Vec2 outer = engine::RectSize(*parent, CanvasSizeOf(*parent));
  auto* ui = KestrinComponentsGroup::Find<UIComponent>();
  engine::Vec2 design = ui ? ui->m_ScreenMinDesignedResolution : engine::Vec2{1366, 768};
  // Fractions of the design resolution are dropped before comparing and dividing: 1366.5 counts as
  // 1366.
  float designW = std::trunc(design.x), designH = std::trunc(design.y);
  // Wider than the design: scale by height first, then widen if a gap remains. With a 1366 × 768
  // design and background in a 2732 × 768 parent, the height factor is 1, the width falls short,
  // and doubling gives 2732 × 1536. Both factors apply to both axes, so the proportions are kept.
  if (outer.x > designW) {
    size = size * (outer.y / designH);
    if (size.x < outer.x) size = size * (outer.x / size.x);
    bg->sizeDelta = size;
  } else if (size.y < outer.y) {
    // No wider than the design: only a missing height is made up. A 1366 × 768 background in a
    // 1024 × 1536 parent doubles to 2732 × 1536 and overhangs at the sides; one that is already
    // tall enough is left alone.
    bg->sizeDelta = size * (outer.y / size.y);
  }
}

void UILoadingBehaviour::Update() {
  float elapsed = GameTime() - animStartTime_;
  // This stays true once the length has passed or skip was pressed, so a callback added afterwards
  // runs at the next Update.
  bool finished = skipped_ || m_AnimationDuration <= elapsed;
  if (finished && !finishCallbacks_.empty()) {
    // The list is moved out before the calls because a callback may add another one, which would
    // invalidate the iteration. Such an addition goes into the emptied member list and waits for
    // the next Update.
    std::vector<AnimFinishCallback> callbacks = std::move(finishCallbacks_);
    // A moved-from vector is valid but its contents are unspecified, so it is emptied explicitly.
    finishCallbacks_.clear();
    for (const AnimFinishCallback& callback : callbacks) {
      if (!callback) continue;
      // A standard exception from one callback is logged and the remaining ones still run.
      try {
        callback();
      } catch (const std::exception& e) {
        Log::Error(e.what());
      }
    }
    if (appStartAnimSkipBtn) appStartAnimSkipBtn->gameObject()->SetActive(false);
  }
  // The button appears only while callbacks are waiting, and only if its show time has been
  // reached and lies before the end of the animation.
  if (appStartAnimSkipBtn && skipBtnShowTime_ < m_AnimationDuration && skipBtnShowTime_ <= elapsed &&
      !appStartAnimSkipBtn->gameObject()->activeSelf() && !finishCallbacks_.empty())
    appStartAnimSkipBtn->gameObject()->SetActive(true);
}

// The waiting callbacks are discarded without being run.
void UILoadingBehaviour::OnDisable() { finishCallbacks_.clear(); }

void UILoadingBehaviour::AddAnimFinishCallback(AnimFinishCallback action) {
  // Only waiting callbacks are compared, so one that has already run can be added again.
  for (const AnimFinishCallback& listed : finishCallbacks_)
    if (listed == action) return;
  finishCallbacks_.push_back(std::move(action));
}

void UILoadingBehaviour::SetProgress(float progress, const std::string& desc, bool animated) {
  // Holds the target at once, even while an animated bar is still on its way there.
  ProgressValue = progress;
  if (m_ProgressSlider) {
    // Zero progress with an empty text leaves the visibility as it is, so a reset does not make a
    // hidden bar appear.
    if (progress > 0.00001f || !desc.empty()) SetProgressVisible(true);
    engine::TweenRunner& tweens = engine::Engine::Current().tweens();
    if (animated) {
      engine::TweenValue(tweens, *m_ProgressSlider, progress, 0.3f).SetId(kTweenId);
    } else {
      // The running move has to be stopped first, or it would go on writing its own values over
      // the one set below.
      tweens.Kill(kTweenId);
      m_ProgressSlider->value = progress;
    }
  }
  if (m_ProgressText) m_ProgressText->text = desc;
}

void UILoadingBehaviour::ResetProgressBar() {
  // Without a slider nothing is reset, so ProgressValue and the text keep their last values.
  if (m_ProgressSlider) SetProgress(0, "", false);
}

void UILoadingBehaviour::SetProgressVisible(bool visible) {
  if (!m_ProgressSlider) return;
  engine::GameObject* block = m_ProgressSlider->gameObject();
  if (block->activeSelf() != visible) block->SetActive(visible);
}

void UILoadingBehaviour::Close() {
  engine::GameObject* self = gameObject();
  // Captures the object instead of this, because the call may come only after the fade.
  auto closeNow = [self] {
    if (auto* ui = KestrinComponentsGroup::Find<UIComponent>()) ui->CloseUI(self, true);
  };
  if (transition && transitionalImage) {
    // The image is made transparent before it is enabled, so it does not flash in its template
    // colour.
    transitionalImage->color = {0, 0, 0, 0};
    transitionalImage->SetEnabled(true);
    engine::TweenRunner& tweens = engine::Engine::Current().tweens();
    engine::Ref<engine::GameObject> shown = content;
    engine::Sequence& sequence = tweens.NewSequence();
    // With a transitionTime of 0.8 the screen is black at 0.8 s, the content is hidden behind the
    // black, and the image has cleared at 1.6 s, when closeNow runs. The content is held by a Ref
    // and tested because it may be gone by then.
    sequence.Append(engine::TweenColor(tweens, *transitionalImage, {0, 0, 0, 1}, transitionTime))
        .AppendCallback([shown] {
          if (shown) shown->SetActive(false);
        })
        .Append(engine::TweenFade(tweens, *transitionalImage, 0, transitionTime));
    sequence.SetTarget(self).OnComplete(closeNow);
  } else {
    closeNow();
  }
  // Runs right after the fade has been started, not after it has ended, so the feedback corner
  // goes first.
  if (engine::GameObject* tips = feedBackTips_.Get())
    if (auto* asset = KestrinComponentsGroup::Find<AssetComponent>()) asset->UnloadAsset(tips, nullptr, true);
}

void UILoadingBehaviour::BindLua(engine::lua::State& lua) {
  using engine::lua::Function;
  engine::lua::Class<UILoadingBehaviour>(lua, "Kestrin.Runtime.UILoadingBehaviour")
      .Base<engine::Behaviour>()
      .Constant("UILOADING_TWEEN_ID", std::string(kTweenId))
      .Property("AnimationDuration", &UILoadingBehaviour::AnimationDuration)
      .Field("ProgressValue", &UILoadingBehaviour::ProgressValue)
      .Method("SetProgress", &UILoadingBehaviour::SetProgress)
      .Params({"progress", "desc", "animated"})
      .Method("ResetProgressBar", &UILoadingBehaviour::ResetProgressBar)
      .Method("SetProgressVisible", &UILoadingBehaviour::SetProgressVisible)
      .Params({"visible"})
      .Method("Close", &UILoadingBehaviour::Close)
      .Method("AddAnimFinishCallback",
              [](UILoadingBehaviour& self, Function action) {
                // Wrapping through FromLua keeps the identity of the Lua function, so the
                // duplicate check also works for scripts that add the same function twice.
                self.AddAnimFinishCallback(AnimFinishCallback::FromLua(action));
              })
      .Params({"onAnimFinish"});
}

}  // namespace kestrin::runtime
