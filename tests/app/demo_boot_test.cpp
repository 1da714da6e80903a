// The demo game boots through the second stage from its packed bundles (and from its
// sources in the editor resource mode): manifest, "Configs" and a template from a bundle.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/pack_command.h"
#include "app/run_command.h"
#include "engine/assets/scene_file.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "runtime/core/components/dispatcher.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/log/log.h"
#include "runtime/resources/paths/path.h"
#include "runtime/root/root.h"
#include "runtime/root/runtime_registry.h"
#include "tests/support/demo_log.h"
#include "tests/support/temp_folder.h"

namespace kestrin::app {
namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::HasSubstr;

const fs::path kDemo = fs::path(__FILE__).parent_path() / "../../samples/demo";

class DemoBootTest : public ::testing::TestWithParam<bool> {
 protected:
  DemoBootTest() {
    RegisterCommandTypes();
    runtime::Root::ResetStatics();
    runtime::KestrinComponentsGroup::Clear();
    runtime::Dispatcher::ClearPending();
    runtime::Path::ResetCaches();
  }
  ~DemoBootTest() override {
    runtime::Root::ResetStatics();
    runtime::KestrinComponentsGroup::Clear();
    runtime::Path::ResetCaches();
    runtime::Log::SetLogLevel(runtime::Log::LogLevel::Info);
  }

  // The "[startup]" lines of a run of 30 frames.
  std::vector<std::string> Run(bool editor) {
    std::vector<std::string> errors;
    EXPECT_TRUE(Pack(PackOptions{kDemo, built_.path()}, errors)) << ::testing::PrintToString(errors);
    engine::EngineOptions options;
    options.gameFolder = kDemo;
    options.dataFolder = data_.path();
    options.builtInFolder = built_.path();
    options.isEditor = editor;
    options.clock = std::make_shared<engine::ManualClock>();
    engine::LogCapture log;
    {
      engine::Engine engine(options);
      engine::LoadSceneFile(engine, kDemo / "boot.json", "boot.json");
      engine.StepFrames(30);
    }
    std::vector<std::string> lines;
    for (const std::string& line : log.Texts(engine::LogChannel::Plain))
      if (line.rfind("[startup] ", 0) == 0) lines.push_back(line.substr(10));
    EXPECT_THAT(testing::ErrorsBesidesTheConfigServer(log), ::testing::IsEmpty());
    return lines;
  }

  testing::TempFolder built_, data_;
};

TEST_P(DemoBootTest, TheSecondStageLoadsTheManifestTheConfigurationAndATemplate) {
  bool editor = GetParam();
  std::vector<std::string> lines = Run(editor);
  EXPECT_THAT(lines, Contains(editor ? "editor resource mode: assets come from the game's source files"
                                     : "bundle manifest: 13 bundles"));
  EXPECT_THAT(lines, Contains(HasSubstr("Configs: DemoTitle = \"Kestrin demo\"")));
  EXPECT_THAT(lines, Contains("template Assets/Game/Prefabs/UIWelcome instanced from " +
                              std::string(editor ? "its source file" : "bundle assets@game@prefabs.bundle") +
                              " under ScreenUICanvas3:"));
  EXPECT_THAT(lines, Contains("    Title [RectTransform, Text \"Welcome to the Kestrin demo\"]"));
  // The configuration's bundle went back after its load; the template's stays open. The
  // entry script runs at the login, after the splash, so no script bundle is open yet.
  EXPECT_THAT(lines, Contains(editor ? "open bundles: none" : "open bundles: assets@game@prefabs.bundle"));
}

INSTANTIATE_TEST_SUITE_P(Modes, DemoBootTest, ::testing::Values(false, true),
                         [](const auto& test) { return test.param ? "Editor" : "Bundles"; });

}  // namespace
}  // namespace kestrin::app
