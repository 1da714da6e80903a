#pragma once
// An on-screen frame-rate read-out: the rate over each update interval of real time,
// shown with two decimals in green (38 and up), yellow (30 and up) or dark red.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/lua/fwd.h"
#include "engine/ui/widgets.h"

namespace kestrin::runtime {

class FPS final : public engine::Behaviour {
  KESTRIN_OBJECT(FPS, engine::Behaviour)

 public:
  float fps = 0;
  float updateInterval = 0.5f;
  // May be missing: the rate is still measured.
  engine::Ref<engine::Text> text;

  static void BindLua(engine::lua::State& lua);

 protected:
  void Awake() override;
  void Update() override;

 private:
  double lastUpdateTime_ = 0;
  int32_t frames_ = 0;
};

// An empty component: nothing at creation or per frame.
class TestAllAPIs final : public engine::Behaviour {
  KESTRIN_OBJECT(TestAllAPIs, engine::Behaviour)
};

}  // namespace kestrin::runtime
