#pragma once
// Touch input: gestures and touch targets.

#include "runtime/core/components/kestrin_component.h"
#include "runtime/core/components/launcher_component.h"

namespace kestrin::runtime {

// The 2D gesture handler of the touch component.
class Gestures2D {
 public:
  // Ends every running gesture.
  void CancelAllGestures() { ++cancelCount_; }
  int CancelCount() const { return cancelCount_; }

 private:
  int cancelCount_ = 0;
};

class TouchComponent : public KestrinComponent {
  KESTRIN_OBJECT(TouchComponent, KestrinComponent)

 public:
  Gestures2D m_Gestures2D;

  static void BindLua(engine::lua::State& lua);

 protected:
  // Gestures end when the application pauses (the launcher's announcement).
  void OnCreate() override;
  void OnDestroy() override;

 private:
  engine::Ref<LauncherComponent> launcher_;
  int pauseSubscription_ = 0;
};

}  // namespace kestrin::runtime
