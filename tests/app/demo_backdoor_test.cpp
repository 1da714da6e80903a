// The demo's developer console on a tester device: the white-list step instantiates the
// entrance from the demo's built-in resources, a click on it opens the debug panel, whose
// log console lists what the engine logs and whose tabs switch to the profiler; the
// entrance and the panel's close button close it again.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/list_view.h"
#include "engine/ui/widgets.h"
#include "runtime/presentation/tools/console/backdoor.h"
#include "runtime/presentation/tools/console/developer_tester_tools.h"
#include "runtime/presentation/tools/console/engine_log_receiver.h"
#include "runtime/presentation/tools/console/log_panel.h"
#include "runtime/root/runtime_registry.h"
#include "tests/support/temp_folder.h"

namespace kestrin::app {
namespace {

using engine::Vec2;

class DemoBackdoorTest : public ::testing::Test {
 protected:
  DemoBackdoorTest() {
    runtime::RegisterRuntimeTypes();
    runtime::EngineLogReceiver::Reset();
    runtime::Backdoor::Reset();
    engine::EngineOptions options;
    options.gameFolder = KESTRIN_DEMO_FOLDER;
    options.dataFolder = data_.path();
    options.clock = std::make_shared<engine::ManualClock>();
    engine_ = std::make_unique<engine::Engine>(options);
  }
  ~DemoBackdoorTest() override {
    engine_.reset();
    runtime::EngineLogReceiver::Reset();
    runtime::Backdoor::Reset();
  }

  engine::World& world() { return engine_->world(); }
  void Frame(int count = 1) { engine_->StepFrames(count); }
  template <class T>
  T* Find() {
    auto found = world().FindObjectsOfType(T::StaticType());
    return found.empty() ? nullptr : static_cast<T*>(found.front());
  }
  // A tap at a point of the 1920 x 1080 screen, as the engine's event system delivers it.
  bool Tap(Vec2 point) { return engine::EventSystem::Click(world(), point) != nullptr; }

  // Where the templates place their buttons (canvas units, origin lower left).
  static constexpr Vec2 kEntrance{80, 820}, kProfilerTab{480, 1030}, kClose{1800, 1030};

  engine::LogCapture log_;
  testing::TempFolder data_;
  std::unique_ptr<engine::Engine> engine_;
};

TEST_F(DemoBackdoorTest, TheEntranceOpensThePanelWhoseConsoleListsTheLogAndClosesAgain) {
  runtime::DeveloperTesterTools().SwitchOn();
  Frame();
  auto* entrance = Find<runtime::UIBackdoorEntrance>();
  ASSERT_NE(entrance, nullptr) << ::testing::PrintToString(log_.Texts(engine::LogChannel::Error));
  EXPECT_EQ(entrance->panel(), nullptr);

  ASSERT_TRUE(Tap(kEntrance));
  engine::GameObject* panel = entrance->panel();
  ASSERT_NE(panel, nullptr);
  auto* tabs = panel->GetComponent<runtime::UIBackdoorPanel>();
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->currentTab(), "log");
  auto* console = panel->GetComponentInChildren<runtime::UILogPanel>();
  ASSERT_NE(console, nullptr);
  EXPECT_TRUE(console->gameObject()->activeInHierarchy());

  engine::EngineLog::Warning("demo warning");
  engine::EngineLog::Error("demo error");
  Frame(2);
  std::vector<std::string> shown;
  for (const auto& entry : console->shownEntries()) shown.push_back(entry.condition);
  EXPECT_EQ(shown, (std::vector<std::string>{"demo warning", "demo error"}));
  auto* list = console->listView.Get();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->shownItemCount(), 2);
  EXPECT_TRUE(engine_->tweens().IsTweening(runtime::UIBackdoorEntrance::kColorTweenId));  // the error pulses

  ASSERT_TRUE(Tap(kProfilerTab));
  EXPECT_EQ(tabs->currentTab(), "Profiler");
  EXPECT_FALSE(console->gameObject()->activeInHierarchy());
  Frame();
  ASSERT_TRUE(Tap(kClose));
  Frame();
  EXPECT_EQ(entrance->panel(), nullptr);

  // The entrance opens a fresh panel and closes it with the next tap.
  ASSERT_TRUE(Tap(kEntrance));
  ASSERT_NE(entrance->panel(), nullptr);
  ASSERT_TRUE(Tap(kEntrance));
  Frame();
  EXPECT_EQ(entrance->panel(), nullptr);
  EXPECT_EQ(Find<runtime::UIBackdoorPanel>(), nullptr);
}

}  // namespace
}  // namespace kestrin::app
