#pragma once
// Touch input (Root.Touch): the 2D gesture handler, the 3D placeholder and the gesture
// library, all set in the scene. Gestures end when the application pauses.

#include "engine/input/gesture_driver.h"
#include "runtime/core/components/kestrin_component.h"
#include "runtime/core/components/launcher_component.h"
#include "runtime/presentation/touch/gestures_2d.h"

namespace kestrin::runtime {

class TouchComponent : public KestrinComponent {
  KESTRIN_OBJECT(TouchComponent, KestrinComponent)

 public:
  engine::Ref<runtime::Gestures2D> m_Gestures2D;
  engine::Ref<runtime::Gestures3D> m_Gestures3D;
  engine::Ref<engine::GestureDriver> m_GestureDriver;

  runtime::Gestures2D* Gestures2D() const { return m_Gestures2D.Get(); }
  runtime::Gestures3D* Gestures3D() const { return m_Gestures3D.Get(); }
  engine::GestureDriver* GestureDriver() const { return m_GestureDriver.Get(); }

  static void BindLua(engine::lua::State& lua);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  engine::Ref<LauncherComponent> launcher_;
  int pauseSubscription_ = 0;
};

}  // namespace kestrin::runtime
