/*
 * Checks the UI manager directly: where screens are placed, how modal requests queue, when closed
 * screens are destroyed, and how the waiting spinner and layer fades behave. A modal request
 * either takes the single modal slot or waits in a list ordered by priority, and a later frame's
 * update opens the next one. Closing works in two ways: at once, or through an unload list that is
 * worked off under a per-frame budget. Frame() therefore marks the points where queued work may
 * happen, and the checks before and after it are not interchangeable.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/tween/tween_runner.h"
#include "runtime/lua/lua_behaviour.h"
#include "runtime/presentation/ui/panels/ui_waiting_behaviour.h"
#include "runtime/presentation/ui/qz_graphic_raycaster.h"
#include "tests/runtime/presentation/ui/ui_fixture.h"

namespace kestrin::runtime {
namespace {

using ::testing::ElementsAre;

class UIManagerTest : public testing::UITest {
 protected:
  UIManagerTest() { BootUI(); }
  // Relies on the fixture naming each canvas object after its id.
  engine::GameObject* Canvas(const char* id) { return world().Find(std::string("Kestrin/") + id); }
  // Held by handle: a destroyed object is deleted at the end of its frame.
  static bool Gone(const engine::Ref<engine::GameObject>& object) { return !object || object->IsPendingDestroy(); }
};

// For screen types the layer picks the canvas, with the Scene layer falling back to canvas1. For
// the scene type the layer is ignored: Third still ends on the scene canvas.
TEST_F(UIManagerTest, ScreensGoToTheCanvasOfTheirTypeAndLayer) {
  struct Case {
    UIType type;
    UILayerType layer;
    const char* canvas;
  };
  for (const Case& c :
       {Case{UIType::Screen, UILayerType::Frist, "canvas1"}, Case{UIType::Screen, UILayerType::Scene, "canvas1"},
        Case{UIType::Screen, UILayerType::Second, "canvas2"}, Case{UIType::Screen, UILayerType::Third, "canvas3"},
        Case{UIType::Screen, UILayerType::AdMiniGame, "adCanvas"},
        Case{UIType::AdMiniGameScreen, UILayerType::Third, "canvas3"},
        Case{UIType::Scene, UILayerType::Third, "sceneCanvas"}}) {
    engine::GameObject* screen = Open("Screen", false, 0, c.type, c.layer);
    // A null screen would be dereferenced below, so the test stops here instead.
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->parent(), Canvas(c.canvas)) << c.canvas;
    // The templates have no QZGraphicRaycaster, so the component found here was added on opening
    // and carries the requested type.
    EXPECT_EQ(screen->GetComponent<QZGraphicRaycaster>()->uiType, c.type);
  }
  EXPECT_EQ(Open("Screen", false, 0, UIType::None), nullptr);
  // The scalers fit the design resolution: a 1920 x 1080 screen is narrower than 1366 x 768.
  auto* scaler = Canvas("canvas1")->GetComponent<engine::CanvasScaler>();
  EXPECT_EQ(scaler->referenceResolution, (engine::Vec2{1366, 768}));
  // 1920 / 1080 is about 1.7778 and 1366 / 768 about 1.7786, so the narrower screen gives 0.
  EXPECT_EQ(scaler->matchWidthOrHeight, 0);

  auto* screen = static_cast<engine::RectTransform*>(Open("Screen")->transform());
  // The template itself sits at (5, 5), so this shows that opening resets the position.
  EXPECT_EQ(screen->anchoredPosition, (engine::Vec2{0, 0}));
  engine::GameObject* scene = Open("Screen", false, 0, UIType::Scene);
  EXPECT_EQ(scene->transform()->localScale(), (engine::Vec3{0.01f, 0.01f, 0.01f}));
  // One scene screen comes from the last row of the table and one from just above. The request
  // with type None added nothing.
  EXPECT_EQ(manager().SceneUIList().size(), 2u);
}

TEST_F(UIManagerTest, ModalRequestsQueueByPriorityAndOpenAfterTheOpenOneIsDestroyed) {
  // This one is open and is not part of the queue, which is why three later requests give a list
  // of three.
  engine::Ref<engine::GameObject> first = Open("Modal", true, 0);
  ASSERT_TRUE(first);
  EXPECT_EQ(Open("Screen", true, 5), nullptr);
  EXPECT_EQ(Open("Main", true, -1), nullptr);
  EXPECT_EQ(Open("Append", true, 5), nullptr);  // equal priorities keep request order
  ASSERT_EQ(manager().ModalUIInfoList().size(), 3u);
  // Lower numbers open first: -1 for Main goes ahead of the two requests with 5, although it was
  // asked for second.
  EXPECT_EQ(manager().ModalUIInfoList()[0]->AssetName, "Main");
  EXPECT_EQ(manager().ModalUIInfoList()[1]->AssetName, "Screen");
  EXPECT_TRUE(manager().IsUIExistInModalUIs(UIType::Screen, kUI, "Screen"));

  manager().CloseUI(first.Get(), true);
  EXPECT_TRUE(Gone(first));  // destroyed in the call
  EXPECT_EQ(manager().CurModalUI(), nullptr);
  EXPECT_EQ(manager().ModalUIInfoList().size(), 3u);  // the next one waits for Update
  Frame();
  EXPECT_EQ(ModalName(), "Main");
  EXPECT_EQ(manager().CurModalUIInfo()->Priority, -1);
}

TEST_F(UIManagerTest, AModalScreenDestroyedOtherwiseFreesTheSlot) {
  engine::GameObject* modal = Open("Modal", true);
  // No CloseUI call is involved here. The slot must be freed by the destruction itself, or the
  // next modal request would queue and return null.
  manager().RemoveUI(modal);
  Frame();  // the object goes at the end of the frame
  EXPECT_NE(Open("Screen", true), nullptr);
  EXPECT_EQ(ModalName(), "Screen");
}

TEST_F(UIManagerTest, AModalOpenedFromAModalsAwakeQueues) {
  engine::GameObject* opener = Open("Opener", true);
  ASSERT_TRUE(opener);
  EXPECT_THAT(Errors(), ::testing::IsEmpty());
  // The opener holds the modal slot before its Awake runs, so the request from inside is queued
  // and gives nil to the script.
  EXPECT_THAT(Journal(), ElementsAre("inner false"));
  EXPECT_EQ(ModalName(), "Opener");
  ASSERT_EQ(manager().ModalUIInfoList().size(), 1u);
  manager().CloseUI(opener, true);
  Frame();
  EXPECT_EQ(ModalName(), "Modal");
}

TEST_F(UIManagerTest, AQueuedSceneRequestOpensAsAModalScreen) {
  engine::GameObject* modal = Open("Modal", true);
  EXPECT_EQ(Open("Screen", true, 0, UIType::Scene, UILayerType::Second), nullptr);
  manager().CloseUI(modal, true);
  Frame();
  ASSERT_NE(manager().CurModalUI(), nullptr);
  // Opening from the queue turns the scene type into a screen. The requested layer survives, so
  // the parent is canvas2 and not the scene canvas.
  EXPECT_EQ(manager().CurModalUIInfo()->UIType, UIType::Screen);
  EXPECT_EQ(manager().CurModalUI()->gameObject()->parent(), Canvas("canvas2"));
  // Closing every modal screen empties the queue as well.
  EXPECT_EQ(Open("Modal", true), nullptr);
  // Passing false defers the destruction of the open screen, but waiting requests are dropped
  // immediately.
  manager().CloseAllModalUIs(false);
  EXPECT_TRUE(manager().ModalUIInfoList().empty());
}

TEST_F(UIManagerTest, AFailedTemplateGivesNullAndLeavesTheModalSlotFree) {
  EXPECT_EQ(manager().OpenUISync(UIType::Screen, UILayerType::Frist, kUI, "Missing", true, 0), nullptr);
  EXPECT_THAT(log().Texts(engine::LogChannel::Error), ::testing::Contains("打开UI失败! Assets/UI, Missing"));
  // A modal request that fails to load must not keep the slot. If it did, this one would be queued
  // and return null.
  EXPECT_NE(Open("Modal", true), nullptr);
}

TEST_F(UIManagerTest, ClosedScreensAreDestroyedWithinTheBudgetLastClosedFirst) {
  std::vector<engine::Ref<engine::GameObject>> screens;
  for (int i = 0; i < 10; ++i) screens.emplace_back(Open("Screen"));
  // Closing with false puts the screens on the unload list, where lookups no longer find them.
  for (auto& screen : screens) manager().CloseUI(screen.Get(), false);
  EXPECT_EQ(manager().GetUI(UIType::Screen, kUI, "Screen"), nullptr);  // pending ones are skipped
  Frame();
  EXPECT_TRUE(Gone(screens[9]));
  EXPECT_FALSE(Gone(screens[8]));
  // The budget is one per frame and the last closed goes first. Nine frames have now removed
  // screens 9 down to 1, and the tenth takes screen 0.
  Frame(8);
  EXPECT_FALSE(Gone(screens[0]));
  Frame();
  EXPECT_TRUE(Gone(screens[0]));
  EXPECT_TRUE(manager().UnModalUIList().empty());

  // A budget of 0 still destroys one screen per frame, so the list cannot get stuck: b, closed
  // last, goes and a stays.
  manager().SetDestroyMaxNumPerFrame(0);
  engine::Ref<engine::GameObject> a = Open("Screen");
  engine::Ref<engine::GameObject> b = Open("Screen");
  manager().CloseUI(a.Get(), false);
  manager().CloseUI(b.Get(), false);
  Frame();
  EXPECT_TRUE(Gone(b));
  EXPECT_FALSE(Gone(a));
}

TEST_F(UIManagerTest, CloseAllUisSyncDestroysAHundredAtOnce) {
  std::vector<engine::GameObject*> screens;
  for (int i = 0; i < 150; ++i) screens.push_back(Open("Screen"));
  manager().CloseAllUisSync();
  // Of the 150 screens 100 go inside the call and 50 stay listed. The per-frame budget is still 1
  // afterwards, so the next frame leaves 49.
  EXPECT_EQ(manager().UnloadUIList().size(), 50u);
  EXPECT_EQ(manager().DestroyMaxNumPerFrame(), 1);
  Frame();
  EXPECT_EQ(manager().UnloadUIList().size(), 49u);
}

TEST_F(UIManagerTest, AppendTemplatesOpenUntracked) {
  engine::GameObject* append = Open("Append");
  ASSERT_TRUE(append);
  // Append screens are in none of the lists that GetUI searches. For the same reason CloseUI
  // leaves the object alone, even when told to destroy it at once.
  EXPECT_EQ(manager().GetUI(UIType::Screen, kUI, "Append"), nullptr);
  manager().CloseUI(append, true);
  EXPECT_FALSE(Gone(append));
  engine::GameObject* main = Open("Main");
  EXPECT_EQ(manager().GetUI(UIType::Screen, kUI, "Main"), main);
  auto* info = main->GetComponent<LuaBehaviour>()->UIInfo().get();
  ASSERT_TRUE(info);
  EXPECT_EQ(info->AssetName, "Main");
  EXPECT_FALSE(info->IsModal);
}

TEST_F(UIManagerTest, CloseUIsByPathClosesTheModalOneOnly) {
  engine::GameObject* plain = Open("Screen");
  engine::GameObject* modal = Open("Screen", true);
  manager().CloseUIs(UIType::Screen, kUI, "Screen", false);
  // Both screens share type, path and name, yet only the modal one lands on the unload list. The
  // lookup below then finds just the plain one.
  EXPECT_THAT(manager().UnloadUIList(), ElementsAre(modal->GetComponent<PrefabInstanceGOBehaviour>()));
  EXPECT_EQ(manager().GetUIs(UIType::Screen, kUI, "Screen"), std::vector<engine::GameObject*>{plain});
  // Ad-mini-game lookups search the scene list, where such screens never are.
  engine::GameObject* scene = Open("Screen", false, 0, UIType::Scene);
  EXPECT_EQ(manager().GetUIs(UIType::AdMiniGameScreen, kUI, "Screen"), std::vector<engine::GameObject*>{scene});
  manager().CloseAllUIs(UIType::AdMiniGameScreen, false);
  // No frame has passed, so the modal screen is still listed next to the scene screen that was
  // closed through the ad-mini-game type.
  EXPECT_EQ(manager().UnloadUIList().size(), 2u);
}

TEST_F(UIManagerTest, TheWaitingSpinnerCountsAndSurvivesEveryClose) {
  manager().AddWaitingRef();
  manager().AddWaitingRef();
  UIWaitingBehaviour* waiting = manager().WaitingUI();
  ASSERT_TRUE(waiting);
  engine::Ref<engine::GameObject> spinner = waiting->gameObject();
  EXPECT_TRUE(spinner->activeSelf());
  // Neither closing the spinner by object nor closing everything may destroy it, as the two
  // references are still held.
  manager().CloseUI(spinner.Get(), true);
  manager().CloseAllUisSync();
  Frame();
  EXPECT_FALSE(Gone(spinner));
  manager().SubWaitingRef();
  EXPECT_TRUE(spinner->activeSelf());
  manager().SubWaitingRef();
  EXPECT_FALSE(spinner->activeSelf());
  // One release more than was taken leaves the count at 0 and does not drive it negative.
  manager().SubWaitingRef();
  EXPECT_EQ(manager().WaitingUIRefCount(), 0);
  EXPECT_TRUE(manager().IsWaitingVisible());  // for a second after the hide
  // 61 frames carry the clock past that second.
  Frame(61);
  EXPECT_FALSE(manager().IsWaitingVisible());
}

TEST_F(UIManagerTest, LayerFadesStartFromFixedValuesAndStopEachOther) {
  auto* group = Canvas("canvas2")->GetComponent<engine::CanvasGroup>();
  manager().ShowCanvasByLayer(UILayerType::Second);
  Frame(6);
  // The fade starts from 0, so six frames bring it halfway to 1.
  EXPECT_NEAR(group->alpha, 0.5f, 0.01f);
  // The immediate form sets the alpha and also ends the running fade, which would otherwise raise
  // it again on the next frame.
  manager().HideCanvasByLayer(UILayerType::Second, true);
  EXPECT_EQ(group->alpha, 0);
  EXPECT_FALSE(engine().tweens().IsTweening("Second"));
  manager().HideCanvasByLayer(UILayerType::Second);
  Frame(6);
  EXPECT_NEAR(group->alpha, 0.5f, 0.01f);  // from 1, not from the current 0
  Frame(10);
  EXPECT_EQ(group->alpha, 0);
}

// Has no booting constructor, because its test passes its own fields to BootUI.
class IncompleteUITest : public testing::UITest {};

TEST_F(IncompleteUITest, AManagerWithoutItsCanvasesIsInert) {
  // A single missing canvas disables the whole manager: even a request for canvas1 gives null. The
  // calls at the end just have to return without failing.
  BootUI({{"m_ScreenUICanvas2", nullptr}});
  EXPECT_THAT(log().Texts(engine::LogChannel::Error), ::testing::IsEmpty());
  EXPECT_FALSE(manager().IsComplete());
  EXPECT_EQ(Open("Screen"), nullptr);
  manager().AddWaitingRef();
  manager().CloseAllUisSync();
  Frame();
}

}  // namespace
}  // namespace kestrin::runtime
