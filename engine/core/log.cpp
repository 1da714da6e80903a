/*
 * Sends each log line to the console and to the registered sinks, all under one process-wide lock.
 * Every entry point ends in WriteTyped, which works out the channel from the type, so plain sinks
 * get the channel and message sinks the finer type with the stack trace. LogCapture is built on
 * top: it registers a sink that collects lines for as long as it lives, and can silence the
 * console meanwhile.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <exception>
#include <utility>

namespace kestrin::engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<std::pair<int, EngineLog::Sink>> sinks;
  std::vector<std::pair<int, EngineLog::MessageSink>> messageSinks;
  int nextId = 1;
  int consoleOff = 0;  // a count, so nested captures restore correctly
};

LogState& State() {
  static LogState state;
  return state;
}

// Assertions and exceptions share the Error channel with errors. TypeOf therefore cannot bring
// them back: going through the channel turns an Assert into an Error.
LogChannel ChannelOf(LogType type) {
  switch (type) {
    case LogType::Log:
      return LogChannel::Plain;
    case LogType::Warning:
      return LogChannel::Warning;
    default:
      return LogChannel::Error;
  }
}

LogType TypeOf(LogChannel channel) {
  switch (channel) {
    case LogChannel::Plain:
      return LogType::Log;
    case LogChannel::Warning:
      return LogType::Warning;
    default:
      return LogType::Error;
  }
}

}  // namespace

void EngineLog::Write(LogChannel channel, std::string_view text) { WriteTyped(TypeOf(channel), text); }

void EngineLog::Assert(std::string_view text) { WriteTyped(LogType::Assert, text); }

void EngineLog::WriteTyped(LogType type, std::string_view text, std::string_view stackTrace) {
  LogChannel channel = ChannelOf(type);
  // Set while this thread runs the sinks: a line a sink writes itself is dropped, since
  // taking the lock again would deadlock.
  thread_local bool writing = false;
  if (writing) return;
  writing = true;
  // Clears the flag however the function ends. Being declared before the lock, it is destroyed
  // after it, so the flag stays set until the mutex is free.
  struct Reset {
    ~Reset() { writing = false; }
  } reset;
  LogState& state = State();
  // Held while the sinks run, which keeps lines of different threads apart. A sink must not add or
  // remove sinks, since those calls take the same mutex.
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
  for (auto& [id, sink] : state.messageSinks) {
    try {
      sink(type, text, stackTrace);
    } catch (...) {
    }
  }
}

void EngineLog::Exception(const std::exception& error) { WriteTyped(LogType::Exception, error.what()); }

// Rethrows to learn the type, as an exception_ptr gives no other access to its message. The
// pointer must not be null.
void EngineLog::Exception(std::exception_ptr error) {
  try {
    std::rethrow_exception(std::move(error));
  } catch (const std::exception& e) {
    Exception(e);
  } catch (...) {
    WriteTyped(LogType::Exception, "unknown exception");
  }
}

int EngineLog::AddSink(Sink sink) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  // Both lists draw from one counter, so an id belongs to a single sink and RemoveSink can search
  // both lists without knowing the kind.
  int id = state.nextId++;
  state.sinks.emplace_back(id, std::move(sink));
  return id;
}

int EngineLog::AddMessageSink(MessageSink sink) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  int id = state.nextId++;
  state.messageSinks.emplace_back(id, std::move(sink));
  return id;
}

// Waits for a line being written on another thread; once it returns, the sink is not called again.
// An unknown id is ignored.
void EngineLog::RemoveSink(int id) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  std::erase_if(state.sinks, [id](const auto& entry) { return entry.first == id; });
  std::erase_if(state.messageSinks, [id](const auto& entry) { return entry.first == id; });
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
    // Copies the text, because the view is only good during the call.
    lines_.push_back({channel, std::string(text)});
  });
}

LogCapture::~LogCapture() {
  // Comes first, so that no writer can reach lines_ or mutex_ while they are destroyed.
  EngineLog::RemoveSink(sinkId_);
  if (silenced_) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // SetConsoleEnabled(true) may have set the count to 0 during the capture; the test keeps it
    // from going negative.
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

// Takes no lock itself, since Count locks the same non-recursive mutex.
bool LogCapture::Contains(LogChannel channel, std::string_view fragment) const { return Count(channel, fragment) > 0; }

// Counts lines, not occurrences: a line holding the fragment twice adds one. An empty fragment
// matches every line of the channel.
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
