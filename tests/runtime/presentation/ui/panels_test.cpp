/*
 * Opens the framework's panels from packed templates through the real UI component and follows
 * them over time. Durations are counted in frames of 1/60 s, so Frame(60) stands for one second
 * and the checks sit just before or after the moment something should happen. A panel may destroy
 * itself while frames run, so tests that wait for its end keep a Ref to the object and ask Gone().
 * The panels covered are the loading screen, the hot-update dialog, the toast and the waiting
 * spinner.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/transform.h"
#include "engine/tween/tween_runner.h"
#include "runtime/presentation/ui/panels/ui_float_words_behaviour.h"
#include "runtime/presentation/ui/panels/ui_hotfix_behaviour.h"
#include "runtime/presentation/ui/panels/ui_loading_behaviour.h"
#include "runtime/presentation/ui/panels/ui_loading_feed_back_tips.h"
#include "runtime/presentation/ui/panels/ui_waiting_behaviour.h"
#include "runtime/resources/hotfix/hotfix_component.h"
#include "tests/runtime/presentation/ui/panel_templates.h"
#include "tests/runtime/presentation/ui/ui_fixture.h"

namespace kestrin::runtime {
namespace {

using nlohmann::json;

using testing::FeedBack;
using testing::Hotfix;
using testing::kFramework;
using testing::Loading;
using testing::Toast;

class PanelsTest : public testing::UITest {
 protected:
  // The templates are added before the UI boots, so they can be found from the first open on. The
  // loading screen is packed twice, with and without its transition, because closing takes a
  // different path in each case.
  PanelsTest() {
    bundles.Add(kFramework, {{"UILoading", engine::AssetKind::Template, Loading(true)},
                             {"UILoadingPlain", engine::AssetKind::Template, Loading(false)},
                             {"UILoadingFeedBackTips", engine::AssetKind::Template, FeedBack()},
                             {"UIHotfix", engine::AssetKind::Template, Hotfix()},
                             {"UIFloatWords", engine::AssetKind::Template, Toast()}});
    BootUI();
  }
  // Gives null if the panel did not open or its root lacks the component, so tests can assert on
  // the result before they use it.
  template <class Panel>
  Panel* OpenPanel(const std::string& name) {
    engine::GameObject* instance = ui->OpenUISync(UIType::Screen, UILayerType::Third, kFramework, name, false, 0);
    return instance ? instance->GetComponent<Panel>() : nullptr;
  }
  // Held by handle: a destroyed object is deleted at the end of its frame.
  static bool Gone(const engine::Ref<engine::GameObject>& object) { return !object || object->IsPendingDestroy(); }
};

TEST_F(PanelsTest, LoadingProgressShowsOnlyWithProgressAndStopsItsMoveWhenSetDirectly) {
  auto* loading = OpenPanel<UILoadingBehaviour>("UILoading");
  ASSERT_TRUE(loading);
  Frame();
  engine::Slider* slider = loading->m_ProgressSlider.Get();
  EXPECT_FALSE(slider->gameObject()->activeSelf());
  // Zero progress keeps the slider hidden even when an animated move is asked for.
  loading->SetProgress(0, "", true);
  EXPECT_FALSE(slider->gameObject()->activeSelf());
  loading->SetProgress(0.5f, "half", true);
  EXPECT_TRUE(slider->gameObject()->activeSelf());
  EXPECT_EQ(loading->m_ProgressText->text, "half");
  Frame(9);  // 0.15 of 0.3 s
  // Half of the move from 0 to 0.5 has passed, which gives 0.25.
  EXPECT_NEAR(slider->value, 0.25f, 0.01f);
  // Setting the value directly has to stop the running move. Otherwise the remaining 0.15 s would
  // pull the slider on to 0.5 during the next 20 frames.
  loading->SetProgress(0.2f, "", false);
  Frame(20);
  EXPECT_FLOAT_EQ(slider->value, 0.2f);
  EXPECT_FALSE(engine().tweens().IsTweening(UILoadingBehaviour::kTweenId));
}

TEST_F(PanelsTest, LoadingBackgroundCoversItsParent) {
  auto* loading = OpenPanel<UILoadingBehaviour>("UILoading");
  Frame();
  EXPECT_NEAR(loading->bg->sizeDelta.x, 2000, 0.1f);
  // The image keeps its aspect and takes the larger scale: 2000 / 1366 = 1.464 against 900 / 768 =
  // 1.172. The width then fits exactly and the height becomes 768 x 1.464, about 1124.4, more than
  // the parent's 900.
  EXPECT_NEAR(loading->bg->sizeDelta.y, 1124.4f, 0.1f);
  // The feedback corner was made under its parent.
  ASSERT_TRUE(loading->FeedBackTips());
  EXPECT_EQ(loading->FeedBackTips()->parent(), loading->feedBackParent.Get());
  Frame();
  EXPECT_EQ(loading->FeedBackTips()->FindChild("Uid")->GetComponent<engine::Text>()->text, "UID:0");
}

TEST_F(PanelsTest, LoadingFinishCallbacksRunOnceAfterTheAnimationEachOnItsOwnGuard) {
  auto* loading = OpenPanel<UILoadingBehaviour>("UILoading");
  int runs = 0;
  UILoadingBehaviour::AnimFinishCallback count([&] { ++runs; });
  // Added first on purpose: its exception must be logged and must not keep the later callback from
  // running.
  loading->AddAnimFinishCallback(UILoadingBehaviour::AnimFinishCallback([] { throw std::runtime_error("boom"); }));
  loading->AddAnimFinishCallback(count);
  // The same callback object is added a second time, and the count of 1 below shows that it is
  // kept once.
  loading->AddAnimFinishCallback(count);
  // 110 frames are about 1.83 s, still short of the 2 s mark; 20 more pass it.
  Frame(110);
  EXPECT_EQ(runs, 0);
  Frame(20);  // the game has run 2 s
  EXPECT_EQ(runs, 1);
  EXPECT_THAT(log().Texts(engine::LogChannel::Error), ::testing::Contains("boom"));
  Frame(10);
  EXPECT_EQ(runs, 1);
}

TEST_F(PanelsTest, LoadingClosesAfterItsTransitionOrAtOnce) {
  auto* plain = OpenPanel<UILoadingBehaviour>("UILoadingPlain");
  Frame();
  // Fetched before the close, because the feedback corner has to go together with its loading
  // screen.
  engine::GameObject* tips = plain->FeedBackTips();
  plain->Close();
  EXPECT_TRUE(Gone(plain->gameObject()));
  EXPECT_TRUE(Gone(tips));
  Frame();

  auto* faded = OpenPanel<UILoadingBehaviour>("UILoading");
  Frame();
  // A handle, since the object is deleted during the frames counted below and a plain pointer
  // would dangle.
  engine::Ref<engine::GameObject> object = faded->gameObject();
  faded->Close();
  EXPECT_TRUE(faded->transitionalImage->enabled());
  Frame(60);  // 1 s: black, the content hidden
  EXPECT_FALSE(faded->content->activeSelf());
  EXPECT_FALSE(Gone(object));
  // 60 + 37 frames are 97, or about 1.62 s. The panel must survive the black moment at 1 s and go
  // only when the whole transition is over.
  Frame(37);  // past 1.6 s
  EXPECT_TRUE(Gone(object));
}

TEST_F(PanelsTest, HotfixDialogWithoutCancelActsOnTheFirstClickOnly) {
  auto* dialog = OpenPanel<UIHotfixBehaviour>("UIHotfix");
  ASSERT_TRUE(dialog);
  int retries = 0;
  // Set before the click, as the dialog calls back at the moment the button is pressed.
  dialog->OnRetryButtonClickedCallback = [&] { ++retries; };
  dialog->SetHotfixInfos(false);
  Frame();
  EXPECT_FALSE(dialog->m_CancelButton->gameObject()->activeSelf());
  EXPECT_TRUE(dialog->m_RetryButton->gameObject()->activeSelf());
  engine::Ref<engine::GameObject> object = dialog->gameObject();
  dialog->m_RetryButton->Click();
  dialog->m_RetryButton->Click();
  // The cancel button is hidden, so its handler is called directly. After the first click neither
  // a second retry nor a cancel may act.
  dialog->OnCancelButtonClicked();
  EXPECT_EQ(retries, 1);
  // One close queues one unload; a click that got through a second time would show up here. The
  // object itself goes in the next frame.
  EXPECT_EQ(ui->Manager()->UnloadUIList().size(), 1u);
  Frame();
  EXPECT_TRUE(Gone(object));
}

TEST_F(PanelsTest, TheHotUpdatesErrorDialogIsThisPanelWithTheCallersCallbacks) {
  HotfixManager& manager = KestrinComponentsGroup::Find<HotfixComponent>()->GetHotfixManager();
  int cancels = 0, retries = 0;
  manager.ShowErrorUI([&] { ++cancels; }, [&] { ++retries; });
  // ShowErrorUI is given only the callbacks, so the dialog is looked up among the open panels by
  // its folder and name.
  auto open = ui->GetUIs(UIType::Screen, kFramework, "UIHotfix");
  ASSERT_TRUE(open && open->size() == 1u);
  auto* dialog = open->front()->GetComponent<UIHotfixBehaviour>();
  Frame();
  // On this path the cancel button is offered, unlike in the test above, and a click on it must
  // reach only the cancel callback.
  EXPECT_TRUE(dialog->m_CancelButton->gameObject()->activeSelf());
  dialog->m_CancelButton->Click();
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(retries, 0);
}

TEST_F(PanelsTest, ToastRisesStaysAndAsksToBeClosed) {
  auto* toast = OpenPanel<UIFloatWordsBehaviour>("UIFloatWords");
  ASSERT_TRUE(toast);
  // The toast destroys itself at the end, so the last check needs a handle.
  engine::Ref<engine::GameObject> object = toast->gameObject();
  bool done = false;
  toast->SetOverCallback([&] { done = true; });
  engine::Text* words = toast->WordsText();
  Frame();  // the start: alpha 0 at (0, -60), then the first step
  Frame(30);
  // The rise is over after about half a second: full alpha, and y has gone from -60 to 0.
  EXPECT_FLOAT_EQ(words->alpha(), 1);
  EXPECT_FLOAT_EQ(static_cast<engine::RectTransform*>(words->transform())->anchoredPosition.y, 0);
  Frame(120);  // 2.5 s
  EXPECT_GT(words->alpha(), 0.9f);
  Frame(15);
  // The fade runs from 2.5 s to 3.0 s, and 15 frames are 0.25 s, so the alpha is halfway down.
  EXPECT_NEAR(words->alpha(), 0.5f, 0.05f);
  EXPECT_FALSE(done);
  Frame(16);  // past 3.0 s, and the next destruction pass
  EXPECT_TRUE(done);
  EXPECT_TRUE(Gone(object));
}

TEST_F(PanelsTest, SpinnerCountsAsVisibleInTheFirstSecondAndAfterAHide) {
  ui->AddWaitingRef("test");
  UIWaitingBehaviour* waiting = ui->Manager()->WaitingUI();
  ASSERT_TRUE(waiting);
  // The object is switched off to show that IsVisible also goes by time and not by the active
  // state alone.
  waiting->gameObject()->SetActive(false);
  EXPECT_TRUE(waiting->IsVisible());  // within the first second of the run
  Frame(61);
  EXPECT_FALSE(waiting->IsVisible());
  waiting->SetVisible(true);
  // Hiding starts a new second of grace: after 59 frames the spinner still counts as visible,
  // after 61 it does not.
  waiting->SetVisible(false);
  Frame(59);
  EXPECT_TRUE(waiting->IsVisible());
  Frame(2);
  EXPECT_FALSE(waiting->IsVisible());
  EXPECT_TRUE(waiting->m_TopMaskLayer->raycastTarget);
  EXPECT_TRUE(engine().tweens().Count() > 0);  // the flower turns
}

}  // namespace
}  // namespace kestrin::runtime
