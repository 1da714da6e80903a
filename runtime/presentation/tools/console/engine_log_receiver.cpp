/*
 * Collects engine log messages from the logging threads and hands them to the main thread in
 * batches. Init registers OnLogMessage as a sink, which queues under one mutex; GetAllLogs and
 * GetErrorLogs swap a queue out and work on it unlocked. Reset removes the sink before it clears.
 */
#include "runtime/presentation/tools/console/engine_log_receiver.h"

#include "engine/lua/lua.h"

namespace kestrin::runtime {

namespace lua = engine::lua;

EngineLogReceiver::State& EngineLogReceiver::Shared() {
  static State* state = new State;  // messages may come while statics are torn down
  return *state;
}

void EngineLogReceiver::Init() {
  State& s = Shared();
  {
    std::lock_guard lock(s.mutex);
    if (s.sinkId != 0) return;
    s.sinkId = -1;  // taken: a racing second call returns above
  }
  // Registered without the lock: std::mutex is not recursive, and a message delivered on this
  // thread meanwhile would lock it again in OnLogMessage.
  int id = engine::EngineLog::AddMessageSink([](engine::LogType type, std::string_view message,
                                                std::string_view stack) { OnLogMessage(message, stack, type); });
  std::lock_guard lock(s.mutex);
  s.sinkId = id;
}

bool EngineLogReceiver::IsCapturing() {
  State& s = Shared();
  std::lock_guard lock(s.mutex);
  // The interim -1 counts as capturing too.
  return s.sinkId != 0;
}

void EngineLogReceiver::OnLogMessage(std::string_view condition, std::string_view stacktrace, engine::LogType type) {
  // The strings are copied before the lock is taken, which keeps other loggers' wait short.
  LogEntry entry{static_cast<int32_t>(type), 1, std::string(condition), std::string(stacktrace)};
  bool error = type == engine::LogType::Error || type == engine::LogType::Assert || type == engine::LogType::Exception;
  State& s = Shared();
  std::lock_guard lock(s.mutex);
  // The copy for the errors must come before the move below empties the entry.
  if (error) s.errors.push_back(entry);
  s.capture.push_back(std::move(entry));
}

const std::vector<EngineLogReceiver::LogEntry>& EngineLogReceiver::GetAllLogs(int& newCount, int& changeCount) {
  newCount = 0;
  changeCount = 0;
  State& s = Shared();
  std::deque<LogEntry> taken;
  {
    std::lock_guard lock(s.mutex);
    taken.swap(s.capture);
  }
  for (LogEntry& entry : taken) {
    // Only neighbours fold: A, A, B, A gives A with count 2, then B, then A, so newCount is 3 and
    // changeCount 1.
    if (!s.collected.empty()) {
      LogEntry& last = s.collected.back();
      if (last.type == entry.type && last.condition == entry.condition && last.stacktrace == entry.stacktrace) {
        ++last.count;
        ++changeCount;
        continue;
      }
    }
    s.collected.push_back(std::move(entry));
    ++newCount;
  }
  return s.collected;
}

int EngineLogReceiver::GetErrorLogs(std::vector<LogEntry>& logs) {
  State& s = Shared();
  std::deque<LogEntry> taken;
  {
    std::lock_guard lock(s.mutex);
    if (s.errors.empty()) return 0;
    taken.swap(s.errors);
  }
  logs.assign(std::make_move_iterator(taken.begin()), std::make_move_iterator(taken.end()));
  return static_cast<int>(logs.size());
}

void EngineLogReceiver::Clear() {
  State& s = Shared();
  std::lock_guard lock(s.mutex);
  s.capture.clear();
  s.errors.clear();
  s.collected.clear();
}

void EngineLogReceiver::Reset() {
  State& s = Shared();
  int id;
  {
    std::lock_guard lock(s.mutex);
    id = s.sinkId;
    s.sinkId = 0;
  }
  // 0 (not started) and -1 (registration under way) are no sink ids.
  if (id > 0) engine::EngineLog::RemoveMessageSink(id);
  Clear();
}

void EngineLogReceiver::BindLua(lua::State& lua) {
  lua::Class<EngineLogReceiver>(lua, "EngineLogReceiver")
      .StaticMethod("Init", &EngineLogReceiver::Init)
      .StaticMethod("Clear", &EngineLogReceiver::Clear);
}

}  // namespace kestrin::runtime
