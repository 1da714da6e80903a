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
    if (channel == LogChannel::Plain) EngineLog::Warning("echo of " + std::string(text));
  });
  EngineLog::Plain("line");
  EngineLog::Warning("after");
  EXPECT_THAT(capture.Texts(LogChannel::Plain), ::testing::ElementsAre("line"));
  EXPECT_THAT(capture.Texts(LogChannel::Warning), ::testing::ElementsAre("after"));
}

}  // namespace
}  // namespace kestrin::engine
