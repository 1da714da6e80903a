/*
 * Drives the developer console from the logging side: messages go in through engine::EngineLog,
 * and the assertions look at what the receiver stored, what the log panel shows and how the
 * entrance button pulses. The receiver is static state shared by these tests, so the fixture
 * resets it before and after each one, and a test must call Init before it logs. The two UI tests
 * wire their components on an inactive object and then activate it.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "runtime/presentation/tools/console/backdoor.h"
#include "runtime/presentation/tools/console/engine_log_receiver.h"
#include "runtime/presentation/tools/console/log_panel.h"
#include "tests/runtime/presentation/widgets/widget_fixture.h"

namespace kestrin::runtime {
namespace {

using Entry = EngineLogReceiver::LogEntry;

class ConsoleTest : public testing::WidgetTest {
 protected:
  ConsoleTest() { EngineLogReceiver::Reset(); }
  ~ConsoleTest() override { EngineLogReceiver::Reset(); }
  static std::vector<Entry> Collect() {
    int n = 0, c = 0;
    return EngineLogReceiver::GetAllLogs(n, c);
  }
};

TEST_F(ConsoleTest, EqualMessagesInARowFoldIntoOneCountedEntry) {
  EngineLogReceiver::Init();
  for (int i = 0; i < 5; ++i) engine::EngineLog::Warning("same");
  int added = 0, changed = 0;
  auto entries = EngineLogReceiver::GetAllLogs(added, changed);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].count, 5);
  EXPECT_EQ(entries[0].type, static_cast<int>(engine::LogType::Warning));
  EXPECT_EQ(added, 1);
  // The first message adds the entry and the four repeats only change it, so the two numbers
  // together make up the 5 messages.
  EXPECT_EQ(changed, 4);
  EngineLogReceiver::Clear();
  engine::EngineLog::Warning("same");
  engine::EngineLog::Plain("other");
  // Only neighbours fold. "other" stands between the two equal warnings, so the second one opens a
  // third entry.
  engine::EngineLog::Warning("same");
  EXPECT_EQ(Collect().size(), 3u);
  EXPECT_EQ(UILogPanel::CountText(5), "5");
  EXPECT_EQ(UILogPanel::CountText(99), "99");
  EXPECT_EQ(UILogPanel::CountText(150), "99+");
}

TEST_F(ConsoleTest, ErrorsAssertsAndExceptionsReachTheErrorQueueOnly) {
  EngineLogReceiver::Init();
  std::vector<Entry> errors{{3, 1, "kept", ""}};
  EXPECT_EQ(EngineLogReceiver::GetErrorLogs(errors), 0);
  ASSERT_EQ(errors.size(), 1u);  // untouched with nothing queued
  engine::EngineLog::Plain("plain");
  engine::EngineLog::Error("e");
  engine::EngineLog::Assert("a");
  engine::EngineLog::Exception(std::runtime_error("x"));
  EXPECT_EQ(EngineLogReceiver::GetErrorLogs(errors), 3);
  // The call replaces the vector's content rather than appending: with "kept" still in front,
  // index 2 would hold the assert and not the exception.
  EXPECT_EQ(errors[2].type, static_cast<int>(engine::LogType::Exception));
}

TEST_F(ConsoleTest, FourThreadsOfTenThousandMessagesAreAllCountedOnceAfterASecondInit) {
  EngineLogReceiver::Init();
  // A second Init must not subscribe the receiver again, or each message would be counted twice
  // and the total would be 80000.
  EngineLogReceiver::Init();
  engine::LogCapture quiet;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      // The text "even" is the same in all four threads, so entries can fold across threads. How
      // many entries result depends on scheduling, which is why the test sums the counts.
      for (int i = 0; i < 10000; ++i) engine::EngineLog::Plain(i % 2 ? "odd " + std::to_string(t) : "even");
    });
  for (auto& thread : threads) thread.join();
  int total = 0;
  for (const Entry& e : Collect()) total += e.count;
  EXPECT_EQ(total, 40000);
}

TEST_F(ConsoleTest, TheLogPanelFiltersByTypeWithErrorsTakingAssertsAndExceptions) {
  EngineLogReceiver::Init();
  engine::GameObject* object = UIObject("console");
  // Kept inactive until the toggles are assigned, so that the panel starts with them in place.
  object->SetActive(false);
  auto* panel = object->AddComponent<UILogPanel>();
  auto toggle = [&](const char* name) {
    auto* t = UIObject(name, {10, 10}, object)->AddComponent<engine::Toggle>();
    return engine::Ref<engine::Toggle>(t);
  };
  panel->infoToggle = toggle("info");
  panel->warningToggle = toggle("warning");
  panel->errorToggle = toggle("error");
  panel->errorToggle->isOn = true;
  object->SetActive(true);
  engine::EngineLog::Plain("p");
  engine::EngineLog::Warning("w");
  engine::EngineLog::Error("e");
  engine::EngineLog::Assert("a");
  engine::EngineLog::Exception(std::runtime_error("x"));
  panel->Refresh(true);
  std::vector<std::string> shown;
  for (const Entry& e : panel->shownEntries()) shown.push_back(e.condition);
  EXPECT_EQ(shown, (std::vector<std::string>{"e", "a", "x"}));
}

TEST_F(ConsoleTest, AnErrorPulsesTheEntranceForItsLoopsAndANewOneRestartsThePulse) {
  EngineLogReceiver::Init();
  engine::GameObject* object = UIObject("entrance");
  object->SetActive(false);
  auto* entrance = object->AddComponent<UIBackdoorEntrance>();
  auto* group = object->AddComponent<engine::CanvasGroup>();
  auto* bg = object->AddComponent<engine::Image>();
  entrance->canvasGroup = group;
  entrance->bg = bg;
  object->SetActive(true);
  EXPECT_EQ(group->alpha, 0.5f);
  Frame();
  engine::EngineLog::Error("boom");
  Frame(30);  // half a loop in
  EXPECT_GT(group->alpha, 0.5f);
  EXPECT_LT(bg->color.g, 1);
  engine::EngineLog::Error("again");
  Frame();  // the pulse starts again from the start values
  // Five of the ten loops have run since the restart, so the colour tween must still be there; six
  // more seconds take it past the end.
  Frame(60 * 5);
  EXPECT_TRUE(engine().tweens().IsTweening(UIBackdoorEntrance::kColorTweenId));
  Frame(60 * 6);  // 10 loops of 1 s since the restart: over, back at the start
  EXPECT_FALSE(engine().tweens().IsTweening(UIBackdoorEntrance::kColorTweenId));
  EXPECT_EQ(group->alpha, 0.5f);
  EXPECT_EQ(bg->color, (engine::Color{1, 1, 1, 1}));
}

}  // namespace
}  // namespace kestrin::runtime
