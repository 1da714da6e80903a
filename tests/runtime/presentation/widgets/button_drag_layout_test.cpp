/*
 * Checks the small widget behaviours by calling their pointer handlers directly and stepping
 * frames for whatever starts or animates over time. The layout tests compare sizes and positions
 * worked out from the screen, while the button tests record callbacks in vectors, counters or a
 * Lua journal. Many tests run a table of cases and destroy the object after each one, so that no
 * widget or tween leaks into the next case. Some objects are built inactive and activated once
 * wired, because the behaviours set themselves up on activation.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/keyboard.h"
#include "engine/ui/rect_layout.h"
#include "runtime/presentation/widgets/button_companions.h"
#include "runtime/presentation/widgets/click_relays.h"
#include "runtime/presentation/widgets/drag_behaviours.h"
#include "runtime/presentation/widgets/layout_behaviours.h"
#include "tests/runtime/presentation/widgets/widget_fixture.h"

namespace kestrin::runtime {
namespace {

using engine::Vec2;
using engine::Vec3;

class ButtonDragLayoutTest : public testing::WidgetTest {};

TEST_F(ButtonDragLayoutTest, CoverScaleFitsTheDesignViewToTheScreen) {
  // In the second row 2400 / 1920 gives 1.25. In the third, the screen widened to the 1920 design
  // width is 1440 high, and 1440 / 1080 gives 1.333. In the last, 1080 / 900 is 1.2 and beats 1920
  // / 1900.
  struct Case {
    int w, h;
    float tw, th, scale;
  } cases[] = {
      {1920, 1080, 1920, 1080, 1},
      {2400, 1080, 1920, 1080, 1.25f},
      {1024, 768, 1920, 1080, 1440.f / 1080.f},
      {1920, 1080, 1900, 900, 1.2f},  // smaller on both axes: the height decides
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(UIScaleAdapter::CoverScale(c.w, c.h, c.tw, c.th), c.scale) << c.w << "x" << c.h;
  // EXPECT_FLOAT_EQ allows a few units of rounding; this pins the exact float.
  EXPECT_EQ(UIScaleAdapter::CoverScale(1024, 768, 1920, 1080), 1.3333334f);
  engine().application().SetScreenSize(2400, 1080);
  auto* adapter = UIObject("bg")->AddComponent<UIScaleAdapter>();
  Frame();
  // The adapter writes 0 to the z scale, not 1.
  EXPECT_EQ(adapter->transform()->localScale(), (Vec3{1.25f, 1.25f, 0}));
}

TEST_F(ButtonDragLayoutTest, ScrollViewScrollsOnlyWhenCellsOverflowByCellWidth) {
  // The count times the cell width is held against the view height of 600. Six cells of 100 give
  // exactly 600 and do not overflow, seven give 700 and do, and a width of 0 gives 0. The cell
  // height of 200 plays no part.
  struct Case {
    int children;
    float cellWidth;
    bool enabled;
  } cases[] = {{6, 100, false}, {7, 100, true}, {7, 0, false}};
  for (const Case& c : cases) {
    engine::GameObject* view = UIObject("view", {300, 600});
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;
    engine::GameObject* content = UIObject("content", {300, 600}, view);
    scroll->content = static_cast<engine::RectTransform*>(content->transform());
    for (int i = 0; i < c.children; ++i) world().CreateObject("cell", content);
    // The tools need the scroll rect, its content and the cell size in place before the frame in
    // which they decide.
    auto* tools = view->AddComponent<UIScrollViewDragTools>();
    tools->cellSize = {c.cellWidth, 200};
    Frame();
    EXPECT_EQ(scroll->enabled(), c.enabled) << c.children << " cells of " << c.cellWidth;
    world().DestroyImmediate(view);
  }
}

TEST_F(ButtonDragLayoutTest, SnapGoesToTheNearestEdgeAndTiesGoUpAndRight) {
  // The parent covers the 1920 x 1080 screen: screen (x, y) is (x - 960, y - 540) in it.
  engine::GameObject* parent = UIObject("screen", {0, 0});
  auto* parentRect = static_cast<engine::RectTransform*>(parent->transform());
  parentRect->anchorMin = {0, 0};
  parentRect->anchorMax = {1, 1};
  // The start is the lower left corner, while the result is the centre relative to the parent's.
  // In the first row the distances are 100 to the left, 500 to the bottom, 580 to the top and 1720
  // to the right. The left edge wins, so the centre goes to screen (50, 550), which is (-910, 10).
  struct Case {
    Vec2 size, from;
    Vec3 to;
  } cases[] = {
      {{100, 100}, {100, 500}, {-910, 10, 0}},    // the left edge is nearest
      {{100, 100}, {200, 200}, {-710, -490, 0}},  // left equals bottom: up or down
      {{100, 100}, {910, 490}, {0, 490, 0}},      // bottom equals top: the top
      {{1000, 100}, {460, 490}, {460, 0, 0}},     // left equals right: the right
  };
  for (const Case& c : cases) {
    engine::GameObject* floating = UIObject("float", c.size, parent);
    floating->SetActive(false);
    auto* snap = floating->AddComponent<UIDragAdsorption>();
    floating->SetActive(true);
    Frame(30);  // the start snaps to the right edge first
    snap->SnapToNearestEdge(c.from);
    // The snap moves over several frames, so the position is read after it has had time to finish.
    Frame(30);
    Vec3 at = floating->transform()->localPosition();
    EXPECT_NEAR(at.x, c.to.x, 1e-3) << c.from.x << "," << c.from.y;
    EXPECT_NEAR(at.y, c.to.y, 1e-3) << c.from.x << "," << c.from.y;
    world().DestroyImmediate(floating);
  }
}

TEST_F(ButtonDragLayoutTest, CompanionsActOnlyThroughAnOpenButtonGate) {
  Lua("journal = {} function play(key) journal[#journal + 1] = key end");
  // Sounds are played through a Lua function. Swapping in one that writes to the journal makes
  // them countable.
  Lua().SoundPlayLuaFunction = Global("play");
  // An object without a button counts as open. With a button, both enabled and interactable have
  // to be true.
  struct Case {
    bool hasButton, enabled, interactable, acts;
  } cases[] = {
      {false, true, true, true}, {true, true, true, true}, {true, false, true, false}, {true, true, false, false}};
  for (const Case& c : cases) {
    engine::GameObject* object = UIObject("button");
    if (c.hasButton) {
      auto* button = object->AddComponent<engine::Button>();
      button->SetEnabled(c.enabled);
      button->interactable = c.interactable;
    }
    std::vector<bool> presses;
    auto* press = object->AddComponent<BtnPressComponent>();
    press->Register([&](bool down) { presses.push_back(down); });
    auto* sound = object->AddComponent<BtnSoundComponent>();
    sound->soundKey = "click";
    auto* tween = object->AddComponent<BtnTweenComponent>();
    engine::PointerEventData event;
    press->OnPointerDown(event);
    press->OnPointerUp(event);
    sound->OnPointerDown(event);
    tween->OnPointerDown(event);
    // Two entries are the down and the up; a closed gate swallows both.
    EXPECT_EQ(presses.size(), c.acts ? 2u : 0u);
    EXPECT_EQ(tween->isPressed(), c.acts);
    world().DestroyImmediate(object);
  }
  // Two of the four cases act, and each plays its sound once.
  EXPECT_EQ(Journal(), "click;click");
}

TEST_F(ButtonDragLayoutTest, TwoDownsGiveOnePressTweenAndExitThenUpOneRelease) {
  engine::GameObject* object = UIObject("button");
  auto* tween = object->AddComponent<BtnTweenComponent>();
  std::vector<bool> passes;
  tween->onPass = [&](bool down) { passes.push_back(down); };
  engine::PointerEventData event;
  // Taken as a baseline, so the checks depend on the difference and not on tweens that already
  // run.
  size_t before = engine().tweens().Count();
  tween->OnPointerDown(event);
  tween->OnPointerDown(event);
  // The second down arrives while the button is already pressed and must not start another tween.
  EXPECT_EQ(engine().tweens().Count(), before + 1);
  Frame(10);
  EXPECT_FLOAT_EQ(object->transform()->localScale().x, 1.1f);
  // Leaving the button already releases it, so the up that follows finds nothing to release and
  // reports nothing.
  tween->OnPointerExit(event);
  tween->OnPointerUp(event);
  EXPECT_EQ(passes, (std::vector<bool>{true, false}));
  Frame(10);
  EXPECT_FLOAT_EQ(object->transform()->localScale().x, 1);
  // Starts a tween and destroys the object before it ends. A tween left running would go on
  // working on a deleted transform.
  tween->OnPointerDown(event);
  world().DestroyImmediate(object);
  EXPECT_EQ(engine().tweens().Count(), before);  // killed with the component
}

TEST_F(ButtonDragLayoutTest, PressRelayLogsAFailingCallbackAndPierceSkipsADestroyedTarget) {
  engine::GameObject* object = UIObject("button");
  auto* press = object->AddComponent<BtnPressComponent>();
  press->Register([](bool) { throw std::runtime_error("press broke"); });
  engine::PointerEventData event;
  // The exception stops at the relay and ends up in the log, so a broken callback cannot break
  // event handling.
  EXPECT_NO_THROW(press->OnPointerDown(event));
  EXPECT_TRUE(log().Contains(engine::LogChannel::Error, "press broke"));

  engine::GameObject* target = UIObject("target");
  int downs = 0;
  auto* relay = target->AddComponent<BtnPressComponent>();
  // Adding the bool counts presses alone, as a release adds 0.
  relay->Register([&](bool down) { downs += down; });
  auto* pierce = UIObject("pierce")->AddComponent<UiPierceButton>();
  pierce->target = target;
  pierce->OnPointerDown(event);
  EXPECT_EQ(downs, 1);
  world().DestroyImmediate(target);
  // The pierce button still has its target set, so it must notice that the object is gone before
  // forwarding.
  EXPECT_NO_THROW(pierce->OnPointerDown(event));
}

TEST_F(ButtonDragLayoutTest, ClickRelayCallsTheLuaFunctionOnClickAndKeyP) {
  Lua("journal = {} relay = { ClickCallback = function() journal[#journal + 1] = 'clicked' end }");
  engine::GameObject* object = UIObject("arrange");
  object->SetActive(false);
  auto* button = object->AddComponent<engine::Button>();
  auto* arrange = object->AddComponent<UIArrangeElement>();
  // Set while the object is inactive, so the button is known when activation wires up the click.
  arrange->button = button;
  object->SetActive(true);
  arrange->SetLuaCallback(engine::lua::Table(Lua().Env()->Globals().RawGet(std::string("relay"))));
  button->Click();
  engine::Keyboard::PressKey(UIArrangeElement::kKeyP);
  // Key presses are picked up while frames run, unlike the direct click above. Each gives one
  // journal entry.
  Frame(3);
  EXPECT_EQ(Journal(), "clicked;clicked");
  // A table without ClickCallback clears the stored function, and a click after that must do
  // nothing.
  arrange->SetLuaCallback(engine::lua::Table(Lua().Env()->NewTable()));
  button->Click();
  EXPECT_EQ(arrange->clickCallback, nullptr);
  // Inputs of 2 and 3 still give channels between 0 and 1, with alpha at 1.
  EXPECT_EQ(UIHelper::ToUiGrayColor(2, 0.25f, 3), (engine::Color{1, 0.75f, 0, 1}));
}

}  // namespace
}  // namespace kestrin::runtime
