#pragma once
// The waiting spinner: a turning flower over a mask that swallows every touch, with an
// optional description. Opened once by the UI manager, then only shown and hidden.

#include <string>

#include "engine/core/component.h"
#include "engine/ui/widgets.h"

namespace kestrin::runtime {

class UIWaitingBehaviour : public engine::Behaviour {
  KESTRIN_OBJECT(UIWaitingBehaviour, engine::Behaviour)

 public:
  UIWaitingBehaviour() = default;

  engine::Ref<engine::Image> m_FlowerImage;
  engine::Ref<engine::Text> m_DescText;
  engine::Ref<engine::Image> m_TopMaskLayer;

  // Activates or deactivates the panel; hiding notes the real time.
  void SetVisible(bool visible);
  // True for 1 s of real time after the last hide (and in the first second of the run),
  // then whether the panel is active.
  bool IsVisible() const;
  void SetWaitingDescText(const std::string& text);

  static void BindLua(engine::lua::State& lua);

 protected:
  // A missing flower or mask is Fatal and ends the set-up; else the description takes its
  // default text, the flower turns for ever and the mask takes touches.
  void Awake() override;

 private:
  double lastHideTime_ = 0;
};

}  // namespace kestrin::runtime
