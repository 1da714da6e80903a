#pragma once
// The app-update dialog: start (open the store page) and, for an update that is not
// forced, cancel. Its opener sets the callbacks and closes it.

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/ui/widgets.h"

namespace kestrin::runtime {

class UIAppDownloadBehaviour : public engine::Behaviour {
  KESTRIN_OBJECT(UIAppDownloadBehaviour, engine::Behaviour)

 public:
  UIAppDownloadBehaviour() = default;

  engine::Ref<engine::Text> m_TitleText;
  engine::Ref<engine::Button> m_StartButton;
  engine::Ref<engine::Text> m_StartButtonText;
  engine::Ref<engine::Button> m_CancelButton;
  engine::Ref<engine::Text> m_CancelButtonText;
  engine::Ref<engine::Text> m_DescText;

  std::string DescContent;  // not shown by the panel
  std::function<void()> OnStartButtonClickedCallback;
  std::function<void()> OnCancelButtonClickCallback;

  // Each runs its callback when set; the template's buttons call them.
  void OnStartButtonClicked();
  void OnCancelButtonClicked();

  static void BindLua(engine::lua::State& lua);

 protected:
  // Wires the buttons to the two operations.
  void Awake() override;
  // The cancel button shows only for an unforced update; the texts take their defaults.
  void Start() override;
};

}  // namespace kestrin::runtime
