#pragma once
// Layout helpers that UI templates carry: a background that covers the design view, a
// scroll view that scrolls only when its cells overflow, a layout rebuild at start, and
// the grey-colour encoding of the grey shader.

#include <functional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/lua/fwd.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/widgets.h"

namespace kestrin::runtime {

class UIScaleAdapter final : public engine::Behaviour {
  KESTRIN_OBJECT(UIScaleAdapter, engine::Behaviour)

 public:
  static constexpr float DESIGN_WIDTH = 1920.0f;
  static constexpr float DESIGN_HEIGHT = 1080.0f;
  float textureWidth = 1920;
  float textureHeight = 1080;
  bool updateMode = false;

  // The cover scale s for a screen: the picture is scaled by s on x and y (z by 0) so
  // that it covers the design view fitted to the screen's aspect.
  static float CoverScale(int screenWidth, int screenHeight, float textureWidth, float textureHeight);
  void Apply();

  static void BindLua(engine::lua::State& lua);

 protected:
  void Start() override { Apply(); }
  void Update() override {
    if (updateMode) Apply();
  }
};

class UIScrollViewDragTools final : public engine::Behaviour, public engine::IBeginDragHandler {
  KESTRIN_OBJECT(UIScrollViewDragTools, engine::Behaviour)

 public:
  bool calcDrag = true;
  float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
  engine::Vec2 cellSize;

  // Keeps the previous action when `action` is empty.
  void InitScrollCallBack(std::function<void()> action) {
    if (action) beginDragCallBack_ = std::move(action);
  }
  void OnBeginDrag(engine::PointerEventData& event) override;
  // Enables the scroll view when more cells than fit are in its content.
  void FitScrolling();

  static void BindLua(engine::lua::State& lua);

 protected:
  void Start() override { FitScrolling(); }

 private:
  std::function<void()> beginDragCallBack_;
};

class UIForceRebuildLayOut final : public engine::Behaviour {
  KESTRIN_OBJECT(UIForceRebuildLayOut, engine::Behaviour)

 public:
  static void BindLua(engine::lua::State& lua);

 protected:
  void Start() override;
};

struct UIHelper {
  // (saturation in [0, 1], 1 - intensity in [0, 1], 1 - (contrast in [1, 3] - 1) / 2, 1).
  static engine::Color ToUiGrayColor(float saturation, float intensity, float contrast);
  static void BindLua(engine::lua::State& lua);
};

// Float to int as the framework converts: saturating, NaN gives 0.
int SaturatingInt(double value);

}  // namespace kestrin::runtime
