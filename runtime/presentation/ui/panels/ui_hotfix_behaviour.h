#pragma once
// The download error dialog of the hot update and the bundle groups: retry, and cancel
// when the opener gave a cancel callback. The first click runs its callback and closes
// the dialog; the buttons ignore every later click.

#include <functional>

#include "engine/core/component.h"
#include "engine/ui/widgets.h"

namespace kestrin::runtime {

class UIHotfixBehaviour : public engine::Behaviour {
  KESTRIN_OBJECT(UIHotfixBehaviour, engine::Behaviour)

 public:
  UIHotfixBehaviour() = default;

  // Opens the dialog ("Assets/Framework/Prefabs"/"UIHotfix", a Screen on the third layer,
  // not modal) with the two callbacks, the cancel button only when `cancel` is set. A
  // screen that does not open, or carries no UIHotfixBehaviour: Error "UIHotfix 界面打开失败。"
  // and nothing more. The hot update's error dialog, installed by the runtime's registry.
  static void OpenErrorDialog(std::function<void()> cancel, std::function<void()> retry);

  engine::Ref<engine::Text> m_TitleText;
  engine::Ref<engine::Button> m_CancelButton;
  engine::Ref<engine::Text> m_CancelButtonText;
  engine::Ref<engine::Button> m_RetryButton;
  engine::Ref<engine::Text> m_RetryButtonText;
  engine::Ref<engine::Text> m_DescText;

  std::function<void()> OnCancelButtonClickedCallback;
  std::function<void()> OnRetryButtonClickedCallback;

  // The opener calls it right after opening: the description, the cancel button exactly
  // when `canCancel`, and the retry button.
  void SetHotfixInfos(bool canCancel);
  void OnCancelButtonClicked();
  void OnRetryButtonClicked();

  static void BindLua(engine::lua::State& lua);

 protected:
  void Awake() override;
  void Start() override;

 private:
  void Clicked(const std::function<void()>& callback);

  bool hasDescText_ = false, hasCancelButton_ = false, hasRetryButton_ = false;
  bool clicked_ = false;
};

}  // namespace kestrin::runtime
