// The loading screen the procedure component keeps for the procedures and the scripts.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "runtime/core/analytics/framework_events.h"
#include "runtime/presentation/ui/panels/ui_loading_behaviour.h"
#include "runtime/root/procedures/procedure_component.h"
#include "tests/runtime/presentation/ui/panel_templates.h"
#include "tests/runtime/presentation/ui/ui_fixture.h"
#include "tests/runtime/root/procedures/event_recorder.h"

namespace kestrin::runtime {
namespace {

using engine::LogChannel;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each test calls BootWith first with the loading template it wants; until then `procedures` is
// null and `events` records nothing.
class ProcedureLoadingTest : public testing::UITest {
 protected:
  // The sink holds a pointer to the `events` member, which is destroyed right after this body
  // runs, so it is cleared here; a later event would otherwise reach a dead recorder.
  ~ProcedureLoadingTest() override { SetFrameworkEventSink(nullptr); }
  // Packs `loading` as the loading screen template (none when empty) and boots the UI with
  // a procedure component.
  void BootWith(const std::string& loading) {
    std::vector<testing::BundleFolder::Asset> panels = {
        {"UILoadingFeedBackTips", engine::AssetKind::Template, testing::FeedBack()}};
    if (!loading.empty()) panels.push_back({"UILoading", engine::AssetKind::Template, loading});
    bundles.Add(testing::kFramework, panels);
    BootUI();
    procedures = ui->gameObject()->AddComponent<ProcedureComponent>();
    // Set after the boot, so `events` lists only what is fired from here on.
    SetFrameworkEventSink(&events);
  }
  // The live loading screens on the framework's canvas.
  int LoadingScreens() {
    // A lookup without a result counts as an empty list, so callers can compare with 0 in either
    // case.
    return static_cast<int>(ui->GetUIs(UIType::Screen, testing::kFramework, "UILoading")
                                .value_or(std::vector<engine::GameObject*>{})
                                .size());
  }

  ProcedureComponent* procedures = nullptr;
  testing::EventRecorder events;
};

TEST_F(ProcedureLoadingTest, OneScreenIsReusedUntilItIsDestroyed) {
  BootWith(testing::Loading(true));
  // The callbacks add 1 and 10, so the sum tells which of them ran and how often: 11 means each
  // ran exactly once.
  int finished = 0;
  procedures->ShowUILoading(true, [&finished] { ++finished; });
  procedures->ShowUILoading(false, [&finished] { finished += 10; });
  EXPECT_EQ(LoadingScreens(), 1);
  // The second call joined the screen already open, so no second event was sent.
  EXPECT_THAT(events.names, ElementsAre("Loading"));
  ASSERT_TRUE(procedures->IsShowLoading());

  // No frame passes between these calls and their checks, so the progress has to reach the slider
  // and the text at once.
  procedures->UpdateUILoadingProgress(0.5f, "half", false);
  EXPECT_EQ(procedures->UILoading()->m_ProgressSlider->value, 0.5f);
  EXPECT_EQ(procedures->UILoading()->m_ProgressText->text, "half");
  procedures->ResetLoadingProgress();
  EXPECT_EQ(procedures->UILoading()->ProgressValue, 0.0f);

  Frame(150);  // past the opening animation: both callbacks ran
  EXPECT_EQ(finished, 11);

  procedures->HideUILoading();
  EXPECT_TRUE(procedures->IsShowLoading());  // fading out
  Frame(120);
  EXPECT_FALSE(procedures->IsShowLoading());
  EXPECT_EQ(LoadingScreens(), 0);

  // The old screen is gone, so this call creates a new one and sends the event again.
  procedures->ShowUILoading(true);
  EXPECT_EQ(LoadingScreens(), 1);
  EXPECT_THAT(events.names, ElementsAre("Loading", "Loading"));
}

// The parameter picks the template: false packs none, true packs one that lacks the loading
// behaviour.
class NoLoadingScreenTest : public ProcedureLoadingTest, public ::testing::WithParamInterface<bool> {};

TEST_P(NoLoadingScreenTest, NobodyWaitsForIt) {
  // A missing template, or one without the loading behaviour.
  BootWith(GetParam() ? Template("UILoading") : "");
  bool finished = false;
  procedures->ShowUILoading(true, [&finished] { finished = true; });
  // No frame has run yet: the callback must fire inside the call itself, or a procedure waiting
  // for the screen would hang.
  EXPECT_TRUE(finished);
  EXPECT_TRUE(log().Contains(LogChannel::Error, "ProcedureComponent.ShowUILoading UILoading 无效。"));
  EXPECT_FALSE(procedures->IsShowLoading());
  EXPECT_THAT(events.names, IsEmpty());
  EXPECT_EQ(LoadingScreens(), 0);  // a stray instance is closed at once
  // With no screen open both calls must simply return; the test passes by getting past them.
  procedures->HideUILoading();
  procedures->UpdateUILoadingProgress(1, "done", true);
}

INSTANTIATE_TEST_SUITE_P(Templates, NoLoadingScreenTest, ::testing::Values(false, true),
                         [](const auto& param) { return param.param ? "WithoutBehaviour" : "Missing"; });

TEST_F(ProcedureLoadingTest, ScriptsShowTheScreenAndHearTheAnimationEnd) {
  BootWith(testing::Loading(false));
  lua->Env()->Globals().RawSet(std::string("procedures"), static_cast<engine::Object*>(procedures));
  RunLua("procedures:ShowUILoading(true, function() note('loaded') end)");
  EXPECT_TRUE(RunLua("return procedures:IsShowLoading() and procedures.UILoading ~= nil")[0].AsBool().value_or(false));
  Frame(150);
  EXPECT_THAT(Journal(), ElementsAre("loaded"));
  RunLua("procedures:HideUILoading()");  // no transition: closed at once
  // One frame is enough here, against the 120 allowed for the fade in the first test.
  Frame();
  EXPECT_FALSE(procedures->IsShowLoading());
}

}  // namespace
}  // namespace kestrin::runtime
