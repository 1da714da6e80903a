/*
 * Parses touch scripts, text with one finger step per line, and plays them into a gesture driver
 * frame by frame. Parsing either yields a script or fails and fills in an error; a parsed script
 * is then fed one frame number at a time, and the driver's signals show what arrived.
 */
#include "engine/input/touch_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/gesture_driver.h"
#include "tests/support/engine_fixture.h"

namespace kestrin::engine {
namespace {

TEST(TouchScriptTest, RefusesMalformedLinesNamingThem) {
  struct Case {
    const char* text;
    const char* error;
  };
  for (Case c : {Case{"0 press 0 1 2", "line 1: FRAME must be a whole number from 1"},
                 Case{"# pan\n\n2 tap 0 1 2", "line 3: expected press, move or release, not 'tap'"},
                 Case{"1 press 7 1 2", "line 1: FINGER must be 0 to 4, not '7'"},
                 Case{"1 move 0 1", "line 1: move takes FRAME move FINGER X Y"},
                 Case{"1 release 0 5 5", "line 1: release takes FRAME release FINGER"},
                 Case{"1 press 0 x 2", "line 1: X and Y must be numbers"}}) {
    SCOPED_TRACE(c.text);
    std::string error;
    // rfind with position 0 matches only at the start, so the message may go on after the expected
    // text.
    EXPECT_FALSE(TouchScript::Parse(c.text, error));
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

class TouchScriptFeedTest : public testing::EngineTest {};

TEST_F(TouchScriptFeedTest, FeedsEachFramesStepsInFileOrder) {
  std::string error;
  // The release stands first in the text but belongs to frame 3, so steps are picked by frame
  // number, not by position. Within frame 2 the text order decides: 150 starts the drag and 200 is
  // the one "drag" reported.
  auto script = TouchScript::Parse("3 release 0\n1 press 0 100 100\n2 move 0 150 100\n2 move 0 200 100\n", error);
  ASSERT_TRUE(script) << error;
  EXPECT_EQ(script->lastFrame(), 3);
  auto* driver = world().CreateObject("Driver")->AddComponent<GestureDriver>();
  std::vector<float> moves;
  driver->Drag.Connect([&](Gesture& g) { moves.push_back(g.position.x); });
  bool released = false;
  driver->TouchUp.Connect([&](Gesture&) { released = true; });
  for (int64_t frame = 1; frame <= 3; ++frame) script->Feed(frame, driver);
  EXPECT_EQ(moves, std::vector<float>{200});
  EXPECT_TRUE(released);
  // Frame 1 has a step, and feeding it without a driver must still be harmless.
  script->Feed(1, nullptr);
}

}  // namespace
}  // namespace kestrin::engine
