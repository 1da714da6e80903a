#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/sdk/analytics_sdk.h"
#include "runtime/core/components/launcher_component.h"
#include "runtime/sdk/analytics/tga_helper.h"
#include "runtime/sdk/hub/sdk_component.h"
#include "tests/support/runtime_fixture.h"

namespace kestrin::runtime {
namespace {

using ::testing::ElementsAre;

// The root and the launcher with or without the analytics bridge, over a recording SDK.
class FrameworkEventsTest : public testing::RuntimeTest {
 protected:
  void BootWith(bool withBridge) {
    WriteTestKeys();
    nlohmann::json components = {{{"type", "Kestrin.Runtime.Root"}}, {{"type", "Kestrin.Runtime.LauncherComponent"}}};
    if (withBridge) {
      components.push_back({{"type", "Kestrin.Runtime.TGAHelper"}, {"id", "tga"}});
      components.push_back({{"type", "Kestrin.Runtime.SDKComponent"}, {"fields", {{"m_TGAHelper", {{"ref", "tga"}}}}}});
    } else {
      components.push_back({{"type", "Kestrin.Runtime.SDKComponent"}});
    }
    Boot({{"objects", {{{"name", "Kestrin"}, {"components", components}}}}});
    if (auto* tga = KestrinComponentsGroup::Find<TGAHelper>()) tga->SetSdk(sdk);
  }
  std::vector<std::string> EventNames() const {
    std::vector<std::string> names;
    for (const auto& event : sdk->Events()) names.push_back(event.name);
    return names;
  }
  std::shared_ptr<engine::sdk::AnalyticsSdkStandIn> sdk = std::make_shared<engine::sdk::AnalyticsSdkStandIn>();
};

TEST_F(FrameworkEventsTest, LaunchEventsAreSentOnceEachWithTheSecondsSinceStart) {
  BootWith(true);
  Frame(30);
  Root::TrackGameLaunchEvent(true);
  Root::TrackGameLaunchEvent(true);
  Frame(60);
  Root::TrackGameLaunchEvent(false);
  Root::TrackGameLaunchEvent(false);
  EXPECT_THAT(EventNames(), ElementsAre("Game_Launch_Start", "Game_Launch_Finish"));
  EXPECT_NEAR(sdk->Events()[1].properties["time"].get<double>(), 1.0, 1e-4);
}

TEST_F(FrameworkEventsTest, FinishWithoutStartReportsSecondsSinceStartUp) {
  BootWith(true);
  Frame(120);
  Root::TrackGameLaunchEvent(false);
  ASSERT_EQ(EventNames(), std::vector<std::string>{"Game_Launch_Finish"});
  EXPECT_NEAR(sdk->Events()[0].properties["time"].get<double>(), 2.0, 1e-4);
}

TEST_F(FrameworkEventsTest, PauseAndExitEventsCarryTheirProperties) {
  BootWith(true);
  engine().application().SetExitHook([](int) {});
  engine().application().RaisePause(true);
  engine().application().RaisePause(false);
  Root::Shutdown();
  EXPECT_THAT(EventNames(), ElementsAre("OnApplicationPause", "OnApplicationPause", "Game_Exit"));
  EXPECT_EQ(sdk->Events()[0].properties["pause"], true);
  EXPECT_EQ(sdk->Events()[1].properties["pause"], false);
  EXPECT_TRUE(sdk->Events()[2].properties.is_null());
}

TEST_F(FrameworkEventsTest, WithoutTheBridgeNoEventAndTheOtherStepsStillRun) {
  BootWith(false);
  Log::SetLogLevel(Log::LogLevel::Info);  // the root raised it to Error
  int exitCode = -1;
  engine().application().SetExitHook([&](int code) { exitCode = code; });
  engine().application().RaisePause(true);
  Root::TrackGameLaunchEvent(true);
  Root::Shutdown();
  EXPECT_TRUE(sdk->Events().empty());
  EXPECT_TRUE(log().Contains(engine::LogChannel::Plain, "APP挂起。"));
  EXPECT_EQ(exitCode, 0);
}

}  // namespace
}  // namespace kestrin::runtime
