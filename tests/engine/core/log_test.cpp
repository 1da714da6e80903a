/*
 * Checks how EngineLog hands a line to its sinks: a sink that throws harms neither the caller nor
 * the other sinks, a line logged from inside a sink is dropped, and message sinks see a finer type
 * than channel sinks do. Sinks are registered with the log as a whole, so the tests take theirs
 * out again through ScopedSink or by id.
 */
#include "engine/core/log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace kestrin::engine {
namespace {

// Removes a sink when the test ends, however it ends.
struct ScopedSink {
  explicit ScopedSink(EngineLog::Sink sink) : id(EngineLog::AddSink(std::move(sink))) {}
  ~ScopedSink() { EngineLog::RemoveSink(id); }
  int id;
};

TEST(EngineLogTest, ThrowingSinkNeitherEscapesNorKeepsTheLineFromOthers) {
  // One capture is made before the failing sink and one after it, so whichever way the log walks
  // its sinks, one of them comes behind the throw.
  LogCapture before;
  ScopedSink failing([](LogChannel, std::string_view) { throw std::runtime_error("sink broke"); });
  LogCapture after;
  EXPECT_NO_THROW(EngineLog::Error("first"));
  EXPECT_NO_THROW(EngineLog::Plain("second"));
  EXPECT_THAT(before.Texts(LogChannel::Error), ::testing::ElementsAre("first"));
  EXPECT_THAT(after.Texts(LogChannel::Plain), ::testing::ElementsAre("second"));
}

TEST(EngineLogTest, LineWrittenFromInsideASinkIsDroppedInsteadOfDeadlocking) {
  LogCapture capture;
  ScopedSink echoing([](LogChannel channel, std::string_view text) {
    // The echo goes out on Warning while the sink reacts only to Plain, so even a log that let the
    // line through would not recurse forever here.
    if (channel == LogChannel::Plain) EngineLog::Warning("echo of " + std::string(text));
  });
  EngineLog::Plain("line");
  // A line from outside a sink must still arrive, which shows that the block on nested lines is
  // lifted once the sinks have returned.
  EngineLog::Warning("after");
  EXPECT_THAT(capture.Texts(LogChannel::Plain), ::testing::ElementsAre("line"));
  EXPECT_THAT(capture.Texts(LogChannel::Warning), ::testing::ElementsAre("after"));
}

}  // namespace
}  // namespace kestrin::engine

namespace kestrin::engine {
namespace {

TEST(EngineLogTest, MessageSinksReceiveEachTypeOnItsChannel) {
  struct Seen {
    LogType type;
    std::string text;
  };
  std::vector<Seen> seen;
  LogCapture capture;
  int id = EngineLog::AddMessageSink([&](LogType type, std::string_view text, std::string_view) {
    // The text comes as a view, so it is copied to stay readable after the call.
    seen.push_back({type, std::string(text)});
  });
  EngineLog::Plain("p");
  EngineLog::Warning("w");
  EngineLog::Error("e");
  EngineLog::Assert("a");
  EngineLog::Exception(std::runtime_error("x"));
  // The sink refers to locals and has to leave the log before they go. The error logged next
  // reaches the capture but must not become a sixth entry in seen.
  EngineLog::RemoveMessageSink(id);
  EngineLog::Error("after removal");
  // Fatal on purpose: the loop below indexes five entries.
  ASSERT_EQ(seen.size(), 5u);
  const LogType expected[] = {LogType::Log, LogType::Warning, LogType::Error, LogType::Assert, LogType::Exception};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(seen[i].type, expected[i]) << i;
  EXPECT_EQ(static_cast<int>(LogType::Exception), 4);
  // Asserts and exceptions are errors to the channel sinks.
  EXPECT_THAT(capture.Texts(LogChannel::Error), ::testing::ElementsAre("e", "a", "x", "after removal"));
}

TEST(EngineLogTest, MessageSinkThatLogsItselfLosesOnlyItsOwnLine) {
  int calls = 0;
  LogCapture capture;
  int id = EngineLog::AddMessageSink([&](LogType, std::string_view, std::string_view) {
    ++calls;
    EngineLog::Error("from the sink");
  });
  EngineLog::Warning("w");
  EngineLog::RemoveMessageSink(id);
  // Two lines were logged but the sink ran once, so the nested error did not call it again.
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(capture.Contains(LogChannel::Error, "from the sink"));
}

}  // namespace
}  // namespace kestrin::engine
