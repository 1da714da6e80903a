#pragma once
// The loading screen: a background fitted to cover its parent, a progress bar with a
// text, the feedback corner, and an opening animation whose end runs the finish callbacks
// (the splash procedure waits on them). It closes itself through a fade to black, or at
// once without the transition parts.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/text/mesh_text.h"
#include "engine/ui/widgets.h"
#include "runtime/resources/common/load_callback.h"

namespace kestrin::runtime {

class UILoadingBehaviour : public engine::Behaviour {
  KESTRIN_OBJECT(UILoadingBehaviour, engine::Behaviour)

 public:
  // Equal when made from the same Lua function, or copies of one C++ callback.
  using AnimFinishCallback = LoadCallback<>;
  static constexpr const char* kTweenId = "uiloading_tween";

  UILoadingBehaviour() = default;

  // Serialised, in this order.
  float m_AnimationDuration = 2;
  engine::Ref<engine::Slider> m_ProgressSlider;
  engine::Ref<engine::MeshText> m_ProgressText;
  engine::Ref<engine::RectTransform> bg;
  engine::Ref<engine::GameObject> content;
  engine::Ref<engine::GameObject> transition;
  engine::Ref<engine::Image> transitionalImage;
  float transitionTime = 0.8f;
  engine::Ref<engine::GameObject> feedBackParent;
  engine::Ref<engine::Transform> AppStartAnimRoot;
  engine::Ref<engine::Button> appStartAnimSkipBtn;

  float ProgressValue = 0;
  float AnimationDuration() const { return m_AnimationDuration; }

  // Shows the progress block once there is progress or a text (it is not hidden again
  // here); animated, the bar moves there in 0.3 s, else it jumps there and a running move
  // stops. The text shows `desc`.
  void SetProgress(float progress, const std::string& desc, bool animated);
  void ResetProgressBar();
  void SetProgressVisible(bool visible);
  // Asks the UI component to close the screen at once, after a 2 × transitionTime fade to
  // black when the template has a transition and its image; the feedback corner is
  // released at once.
  void Close();
  // Runs when the opening animation has finished; a callback already listed is not added
  // again. Dropped when the screen is disabled.
  void AddAnimFinishCallback(AnimFinishCallback action);
  // The feedback corner's instance, null before the start or after Close.
  engine::GameObject* FeedBackTips() const { return feedBackTips_.Get(); }

  static void BindLua(engine::lua::State& lua);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  void FitBackground();

  float animStartTime_ = 0;
  std::vector<AnimFinishCallback> finishCallbacks_;
  float skipBtnShowTime_ = 0;
  bool skipped_ = false;
  engine::Ref<engine::GameObject> feedBackTips_;
};

}  // namespace kestrin::runtime
