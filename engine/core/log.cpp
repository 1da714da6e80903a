#include "engine/core/log.h"

#include <cstdio>
#include <exception>
#include <utility>

namespace kestrin::engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<std::pair<int, EngineLog::Sink>> sinks;
  int nextId = 1;
  int consoleOff = 0;  // a count, so nested captures restore correctly
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

void EngineLog::Write(LogChannel channel, std::string_view text) {
  // Set while this thread runs the sinks: a line a sink writes itself is dropped, since
  // taking the lock again would deadlock.
  thread_local bool writing = false;
  if (writing) return;
  writing = true;
  struct Reset {
    ~Reset() { writing = false; }
  } reset;
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  if (state.consoleOff == 0) {
    FILE* out = channel == LogChannel::Plain ? stdout : stderr;
    std::fwrite(text.data(), 1, text.size(), out);
    std::fputc('\n', out);
    if (channel != LogChannel::Plain) std::fflush(out);
  }
  // Logging is called from catch blocks and destructors: a failing sink must not throw
  // out of it, nor keep the line from the others.
  for (auto& [id, sink] : state.sinks) {
    try {
      sink(channel, text);
    } catch (...) {
    }
  }
}

void EngineLog::Exception(const std::exception& error) { Error(error.what()); }

void EngineLog::Exception(std::exception_ptr error) {
  try {
    std::rethrow_exception(std::move(error));
  } catch (const std::exception& e) {
    Exception(e);
  } catch (...) {
    Error("unknown exception");
  }
}

int EngineLog::AddSink(Sink sink) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  int id = state.nextId++;
  state.sinks.emplace_back(id, std::move(sink));
  return id;
}

void EngineLog::RemoveSink(int id) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  std::erase_if(state.sinks, [id](const auto& entry) { return entry.first == id; });
}

void EngineLog::SetConsoleEnabled(bool enabled) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.consoleOff = enabled ? 0 : 1;
}

LogCapture::LogCapture(bool silenceConsole) : silenced_(silenceConsole) {
  if (silenced_) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    ++state.consoleOff;
  }
  sinkId_ = EngineLog::AddSink([this](LogChannel channel, std::string_view text) {
    std::lock_guard lock(mutex_);
    lines_.push_back({channel, std::string(text)});
  });
}

LogCapture::~LogCapture() {
  EngineLog::RemoveSink(sinkId_);
  if (silenced_) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.consoleOff > 0) --state.consoleOff;
  }
}

std::vector<LogCapture::Line> LogCapture::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

std::vector<std::string> LogCapture::Texts(LogChannel channel) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const Line& line : lines_)
    if (line.channel == channel) out.push_back(line.text);
  return out;
}

bool LogCapture::Contains(LogChannel channel, std::string_view fragment) const {
  return Count(channel, fragment) > 0;
}

size_t LogCapture::Count(LogChannel channel, std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  size_t count = 0;
  for (const Line& line : lines_)
    if (line.channel == channel && line.text.find(fragment) != std::string::npos) ++count;
  return count;
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace kestrin::engine
