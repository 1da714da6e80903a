#pragma once
// The capture of the engine's log for the developer console: every message of every
// thread is queued as it is logged (nothing else is done on the logging thread), and the
// main thread folds runs of equal messages into one entry with a count. Errors, asserts
// and exceptions are queued a second time for the console entrance's alarm.

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/lua/fwd.h"

namespace kestrin::runtime {

class EngineLogReceiver {
 public:
  struct LogEntry {
    int32_t type = 0;  // engine::LogType: Error 0, Assert 1, Warning 2, Log 3, Exception 4
    int32_t count = 1;
    std::string condition;
    std::string stacktrace;
  };

  // Starts the capture; once per run, later calls do nothing (a second subscription would
  // capture every message twice).
  static void Init();
  static bool IsCapturing();
  // The capture callback; any thread.
  static void OnLogMessage(std::string_view condition, std::string_view stacktrace, engine::LogType type);
  // Drains the capture queue into the collected list (main thread): an entry equal to the
  // last collected one (type, message, stack) adds to its count.
  static const std::vector<LogEntry>& GetAllLogs(int& newCount, int& changeCount);
  // Moves the queued errors into `logs` (emptied first) and returns how many; with none
  // queued, 0 and `logs` stays as it was.
  static int GetErrorLogs(std::vector<LogEntry>& logs);
  static void Clear();
  // Ends the capture and forgets everything, so that a new run (a test) starts afresh.
  static void Reset();

  static void BindLua(engine::lua::State& lua);

 private:
  struct State {
    std::mutex mutex;  // the two queues; taken briefly by producers
    std::deque<LogEntry> capture;
    std::deque<LogEntry> errors;
    std::vector<LogEntry> collected;  // main thread only
    int sinkId = 0;
  };
  static State& Shared();
};

}  // namespace kestrin::runtime
