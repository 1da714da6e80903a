/*
 * Drives the static log at different levels and reads back, through an engine capture, which lines
 * arrived, on which channel and with what text. The level is shared by the whole process, so the
 * fixture puts it at Info before and after each test; without that, a test that raises the level
 * would silence lines in the next one. The parameterised suite runs its two bodies for levels 0 to
 * 4, and the plain tests cover the text of a line and how the level is kept.
 */
#include "runtime/core/log/log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "runtime/core/kestrin_exception.h"

namespace kestrin::runtime {
namespace {

using engine::LogChannel;

class LogTest : public ::testing::Test {
 protected:
  LogTest() { Log::SetLogLevel(Log::LogLevel::Info); }
  ~LogTest() override { Log::SetLogLevel(Log::LogLevel::Info); }
  engine::LogCapture capture;
};

struct LevelCase {
  int level;
  // One flag serves both because Debug and Info pass or fail together in the cases below, and both
  // land on the Plain channel.
  bool debugAndInfo;
  bool warning;
};

class LogLevelTest : public LogTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LogLevelTest, WritesWhatTheLevelLetsThrough) {
  const LevelCase& c = GetParam();
  Log::SetLogLevel(static_cast<Log::LogLevel>(c.level));
  Log::Debug("d");
  Log::Info("i");
  Log::Warning("w");
  Log::Error("e");
  Log::Fatal("f");
  std::vector<std::string> plain = c.debugAndInfo ? std::vector<std::string>{"d", "i"} : std::vector<std::string>{};
  std::vector<std::string> warning = c.warning ? std::vector<std::string>{"w"} : std::vector<std::string>{};
  EXPECT_EQ(capture.Texts(LogChannel::Plain), plain);
  EXPECT_EQ(capture.Texts(LogChannel::Warning), warning);
  // Error and Fatal need no flag: they come through at all five levels and share the Error
  // channel.
  EXPECT_EQ(capture.Texts(LogChannel::Error), (std::vector<std::string>{"e", "f"}));
}

TEST_P(LogLevelTest, FormatFormsFormatOnlyWhenTheLineGoesThrough) {
  const LevelCase& c = GetParam();
  Log::SetLogLevel(static_cast<Log::LogLevel>(c.level));
  std::vector<FormatArg> args{1};
  // An exception is the sign that formatting was tried, since a null format or a lone "{" can only
  // fail once something formats it. At level 3 the Warning calls must therefore return quietly.
  auto raises = [](auto&& call) {
    try {
      call();
    } catch (const KestrinException&) {
      return true;
    } catch (const FormatError&) {
      return true;
    }
    return false;
  };
  EXPECT_EQ(raises([&] { Log::DebugFormat(nullptr, &args); }), c.debugAndInfo);
  EXPECT_EQ(raises([&] { Log::InfoFormat(nullptr, &args); }), c.debugAndInfo);
  EXPECT_EQ(raises([&] { Log::WarningFormat(nullptr, &args); }), c.warning);
  EXPECT_TRUE(raises([&] { Log::ErrorFormat(nullptr, &args); }));
  EXPECT_EQ(raises([] { Log::Info("{", 1); }), c.debugAndInfo);
  EXPECT_EQ(raises([] { Log::Warning("{", 1); }), c.warning);
  EXPECT_TRUE(raises([] { Log::Error("{", 1); }));
}

// Level 0 is not the most talkative: it holds back Debug and Info just as level 2 does, and only
// level 1 lets all lines through.
INSTANTIATE_TEST_SUITE_P(Levels, LogLevelTest,
                         ::testing::Values(LevelCase{0, false, true}, LevelCase{1, true, true},
                                           LevelCase{2, false, true}, LevelCase{3, false, false},
                                           LevelCase{4, false, false}),
                         [](const auto& param) { return "Level" + std::to_string(param.param.level); });

TEST_F(LogTest, LinesAreBareFormattedTexts) {
  Log::Fatal("x");
  Log::Warning("{0}_{1}", "a", 3);
  // A default FormatArg is a null value and prints as nothing, hence the gap before "|" in
  // "[|2.5]".
  std::vector<FormatArg> array{FormatArg(), 2.5};
  Log::InfoFormat("[{0}|{1:F1}]", &array);
  Log::Info(42);
  Log::Error(true);
  auto lines = capture.Lines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].channel, LogChannel::Error);
  EXPECT_EQ(lines[0].text, "x");
  EXPECT_EQ(lines[1].channel, LogChannel::Warning);
  EXPECT_EQ(lines[1].text, "a_3");
  EXPECT_EQ(lines[2].text, "[|2.5]");
  EXPECT_EQ(lines[3].text, "42");
  EXPECT_EQ(lines[4].text, "True");
}

TEST_F(LogTest, LevelIsStoredAsGiven) {
  // 7 lies above the levels tried earlier, yet the setter neither clamps nor refuses it.
  Log::SetLogLevel(static_cast<Log::LogLevel>(7));
  EXPECT_EQ(Log::GetIntLogLevel(), 7);
  Log::SetLogLevel(Log::LogLevel::Warning);
  EXPECT_EQ(Log::GetLogLevel(), Log::LogLevel::Warning);
  EXPECT_EQ(Log::GetIntLogLevel(), 2);
}

}  // namespace
}  // namespace kestrin::runtime
