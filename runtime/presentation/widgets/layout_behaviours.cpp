/*
 * Turns plain numbers into UI settings: screen size into a cover scale, cell count into a scroll
 * switch, three shader inputs into a colour. The behaviours do their layout work in Start, and
 * only the scale adapter can repeat it from Update, so children added later need another
 * FitScrolling call. The classes share no state.
 */
#include "runtime/presentation/widgets/layout_behaviours.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/lua/lua.h"
#include "engine/lua/math_stack.h"
#include "engine/ui/rect_layout.h"

namespace kestrin::runtime {

namespace lua = engine::lua;

// NaN fails both comparisons, so it is tested first. The range tests precede the cast because
// casting an out-of-range double to int is undefined. 3e9 gives the largest int, an infinity gives
// the matching limit, and -2.7 gives -2.
int SaturatingInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

// ---- UIScaleAdapter ----

const engine::TypeInfo& UIScaleAdapter::StaticType() {
  // Built once, on the first call; later calls return the same object.
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<UIScaleAdapter>("Model.UIScaleAdapter", [](engine::TypeBuilder<UIScaleAdapter>& t) {
        t.Field("textureWidth", &UIScaleAdapter::textureWidth)
            .Field("textureHeight", &UIScaleAdapter::textureHeight)
            .Field("updateMode", &UIScaleAdapter::updateMode);
      });
  return type;
}

// Keeps 1080 units of height on screens of 16:9 or wider and 1920 units of width on narrower ones,
// then scales the picture up to that view. For a 1920 x 1080 picture, a 2400 x 1080 screen gives a
// 2400 x 1080 view and 1.25; a 1024 x 768 screen gives a 1920 x 1440 view and about 1.33.
float UIScaleAdapter::CoverScale(int screenWidth, int screenHeight, float textureWidth, float textureHeight) {
  float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
  float r = w / h;
  engine::Vec2 view = r >= 16.f / 9.f ? engine::Vec2{r * DESIGN_HEIGHT, DESIGN_HEIGHT}
                                      : engine::Vec2{DESIGN_WIDTH, (h / w) * DESIGN_WIDTH};
  // The larger of the two ratios covers both axes (the picture may be smaller than the
  // view on both); never below 1.
  return std::max({1.f, view.x / textureWidth, view.y / textureHeight});
}

// Reads the screen and texture sizes afresh on every call, so with updateMode set the scale
// follows a resized window.
void UIScaleAdapter::Apply() {
  const engine::Application& app = engine::Engine::Current().application();
  float s = CoverScale(app.screenWidth(), app.screenHeight(), textureWidth, textureHeight);
  transform()->SetLocalScale({s, s, 0});
}

void UIScaleAdapter::BindLua(lua::State& lua) {
  lua::Class<UIScaleAdapter>(lua, "Model.UIScaleAdapter")
      .Base<engine::Behaviour>()
      .Field("textureWidth", &UIScaleAdapter::textureWidth)
      .Field("textureHeight", &UIScaleAdapter::textureHeight)
      .Field("updateMode", &UIScaleAdapter::updateMode)
      .Constant("DESIGN_WIDTH", DESIGN_WIDTH)
      .Constant("DESIGN_HEIGHT", DESIGN_HEIGHT);
}

// ---- UIScrollViewDragTools ----

const engine::TypeInfo& UIScrollViewDragTools::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<UIScrollViewDragTools>(
      "UIScrollViewDragTools", [](engine::TypeBuilder<UIScrollViewDragTools>& t) {
        t.Field("calcDrag", &UIScrollViewDragTools::calcDrag)
            .Field("paddingLeft", &UIScrollViewDragTools::paddingLeft)
            .Field("paddingRight", &UIScrollViewDragTools::paddingRight)
            .Field("paddingTop", &UIScrollViewDragTools::paddingTop)
            .Field("paddingBottom", &UIScrollViewDragTools::paddingBottom)
            .Field("cellSize", &UIScrollViewDragTools::cellSize);
      });
  return type;
}

// Horizontal wins when both axes are on. With neither axis, with calcDrag off or without a
// ScrollRect, the enabled state stays as it was.
void UIScrollViewDragTools::FitScrolling() {
  auto* scroll = GetComponent<engine::ScrollRect>();
  if (!scroll || !calcDrag) return;
  engine::Vec2 size = engine::RectSize(*gameObject(), engine::CanvasSizeOf(*gameObject()));
  float extent, paddings;
  if (scroll->horizontal) {
    extent = size.x;
    paddings = paddingLeft + paddingRight;
  } else if (scroll->vertical) {
    extent = size.y;
    paddings = paddingTop + paddingBottom;
  } else {
    return;
  }
  // The cell width divides for vertical lists too: stored templates rely on it.
  int fit = SaturatingInt(std::floor(static_cast<double>(extent - paddings) / cellSize.x));
  // With an extent of 500, paddings of 10 + 10 and a cell width of 100, 4.8 rounds down to 4: four
  // children switch scrolling off, five switch it on. Missing content counts as no children.
  engine::RectTransform* content = scroll->content.Get();
  int children = content ? static_cast<int>(content->gameObject()->childCount()) : 0;
  scroll->SetEnabled(fit < children);
}

void UIScrollViewDragTools::OnBeginDrag(engine::PointerEventData&) {
  if (beginDragCallBack_) beginDragCallBack_();
}

void UIScrollViewDragTools::BindLua(lua::State& lua) {
  lua::Class<UIScrollViewDragTools>(lua, "UIScrollViewDragTools")
      .Base<engine::Behaviour>()
      .Method("InitScrollCallBack", &UIScrollViewDragTools::InitScrollCallBack)
      .Params({"_beginDragCallBack"});
}

// ---- UIForceRebuildLayOut ----

const engine::TypeInfo& UIForceRebuildLayOut::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<UIForceRebuildLayOut>("UIForceRebuildLayOut");
  return type;
}

// A rebuild needs a RectTransform, so an object with a plain transform is left alone.
void UIForceRebuildLayOut::Start() {
  if (dynamic_cast<engine::RectTransform*>(transform()))
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*gameObject());
}

void UIForceRebuildLayOut::BindLua(lua::State& lua) {
  lua::Class<UIForceRebuildLayOut>(lua, "UIForceRebuildLayOut").Base<engine::Behaviour>();
}

// ---- UIHelper ----

engine::Color UIHelper::ToUiGrayColor(float saturation, float intensity, float contrast) {
  // Out-of-range input lands on the nearest end: contrast 5 counts as 3 and gives blue 0. Inputs
  // 0.5, 0.25 and 2 give (0.5, 0.75, 0.5, 1).
  return {std::clamp(saturation, 0.f, 1.f), 1 - std::clamp(intensity, 0.f, 1.f),
          1 - (std::clamp(contrast, 1.f, 3.f) - 1) * 0.5f, 1};
}

void UIHelper::BindLua(lua::State& lua) {
  lua::Class<UIHelper>(lua, "Kestrin.Runtime.UIHelper")
      .StaticMethod("ToUiGrayColor", &UIHelper::ToUiGrayColor)
      .Params({"saturation", "intensity", "contrast"});
}

}  // namespace kestrin::runtime
