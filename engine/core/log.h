#pragma once
// The engine's log: three channels (plain, warning, error) that every layer writes to.
// Sinks receive each line whole; tests attach a LogCapture to read what was written.
// Message sinks receive the finer log type (error, assert, warning, log, exception) and
// the stack trace, on the thread that logged.

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin::engine {

enum class LogChannel { Plain, Warning, Error };
// The kind of a message, with the values the platform reports to message sinks.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

class EngineLog {
 public:
  using Sink = std::function<void(LogChannel, std::string_view)>;
  using MessageSink = std::function<void(LogType, std::string_view message, std::string_view stackTrace)>;

  // Writes one line to every sink. Safe on any thread, and never throws. Sinks run under
  // the log's lock: a line a sink writes to the log itself is dropped, and an exception
  // a sink throws is swallowed.
  static void Write(LogChannel channel, std::string_view text);
  static void Plain(std::string_view text) { Write(LogChannel::Plain, text); }
  static void Warning(std::string_view text) { Write(LogChannel::Warning, text); }
  static void Error(std::string_view text) { Write(LogChannel::Error, text); }
  // A failed assertion: written to the error channel, reported to message sinks as Assert.
  static void Assert(std::string_view text);
  // Writes one line of an explicit type; Assert and Exception go to the error channel.
  static void WriteTyped(LogType type, std::string_view text, std::string_view stackTrace = {});
  // Writes an exception that escaped a hook or an operation, as the engine reports it.
  static void Exception(const std::exception& error);
  static void Exception(std::exception_ptr error);

  // Adds a sink and returns its id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  // Adds a message sink (the platform's threaded message event): every line, of every
  // thread, with its type. The same lock and the same self-logging rule as for sinks.
  static int AddMessageSink(MessageSink sink);
  static void RemoveMessageSink(int id) { RemoveSink(id); }
  // The console sink writes plain lines to stdout and the others to stderr; on by default.
  static void SetConsoleEnabled(bool enabled);
};

// Records every line written while it lives. Not thread-safe to read while others write.
class LogCapture {
 public:
  struct Line {
    LogChannel channel;
    std::string text;
  };
  explicit LogCapture(bool silenceConsole = true);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<Line> Lines() const;
  std::vector<std::string> Texts(LogChannel channel) const;
  // True when some line of the channel contains the fragment.
  bool Contains(LogChannel channel, std::string_view fragment) const;
  size_t Count(LogChannel channel, std::string_view fragment) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<Line> lines_;
  int sinkId_;
  bool silenced_;
};

}  // namespace kestrin::engine
