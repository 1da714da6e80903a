#pragma once
// Button companions of mini screens: the press-scale feedback and a toggle that switches
// without colour or fade transitions.

#include "engine/core/object.h"
#include "engine/lua/fwd.h"
#include "engine/text/mesh_text.h"
#include "engine/ui/widgets.h"
#include "runtime/presentation/widgets/button_companions.h"

namespace kestrin::mini {

// Grows its object to 1.1 while pressed and back to 1, in 0.06 s each way, telling onPass
// true and false (the host's press-scale feedback). Disabled while pressed, it drops the
// press at once (scale 1, tweens killed), so that it comes back ready for the next press.
class MiniButtonScale final : public runtime::BtnTweenComponent {
  KESTRIN_OBJECT(MiniButtonScale, runtime::BtnTweenComponent)

 public:
  static void BindLua(engine::lua::State& lua);

 protected:
  void OnDisable() override;
};

class MiniSwitchButton final : public engine::Toggle {
  KESTRIN_OBJECT(MiniSwitchButton, engine::Toggle)

 public:
  // Read and written by the scripts only.
  engine::Ref<engine::Text> m_Label;
  engine::Ref<engine::MeshText> m_TMPLabel;

  static void BindLua(engine::lua::State& lua);

 protected:
  // State changes show at once.
  void Awake() override;
};

}  // namespace kestrin::mini
