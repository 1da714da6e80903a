#include "runtime/core/log/log.h"

#include <atomic>

#include "engine/core/log.h"

namespace kestrin::runtime {
namespace {

// Plain stores with no lock: a level change is seen by other threads soon enough.
std::atomic<uint8_t> g_level{static_cast<uint8_t>(Log::LogLevel::Info)};

}  // namespace

bool Log::Passes(int level) {
  uint8_t current = g_level.load(std::memory_order_relaxed);
  switch (level) {
    case 1:
      return current == 1;
    case 2:
      return current <= 2;
    default:
      return true;
  }
}

void Log::Write(int level, std::string_view text) {
  switch (level) {
    case 1:
      engine::EngineLog::Plain(text);
      break;
    case 2:
      engine::EngineLog::Warning(text);
      break;
    case 3:
      engine::EngineLog::Error(text);
      break;
    default:
      break;
  }
}

void Log::Debug(std::string_view message) {
  if (Passes(1)) Write(1, message);
}
void Log::Info(std::string_view message) {
  if (Passes(1)) Write(1, message);
}
void Log::Warning(std::string_view message) {
  if (Passes(2)) Write(2, message);
}
void Log::Error(std::string_view message) { Write(3, message); }
void Log::Fatal(std::string_view message) { Write(3, message); }

void Log::DebugFormat(const char* format, const std::vector<FormatArg>* args) {
  if (Passes(1)) Write(1, Txt::Format(format, args));
}
void Log::InfoFormat(const char* format, const std::vector<FormatArg>* args) {
  if (Passes(1)) Write(1, Txt::Format(format, args));
}
void Log::WarningFormat(const char* format, const std::vector<FormatArg>* args) {
  if (Passes(2)) Write(2, Txt::Format(format, args));
}
void Log::ErrorFormat(const char* format, const std::vector<FormatArg>* args) { Write(3, Txt::Format(format, args)); }

Log::LogLevel Log::GetLogLevel() { return static_cast<LogLevel>(g_level.load(std::memory_order_relaxed)); }
int Log::GetIntLogLevel() { return g_level.load(std::memory_order_relaxed); }
void Log::SetLogLevel(LogLevel level) { g_level.store(static_cast<uint8_t>(level), std::memory_order_relaxed); }
void Log::MessageBox(const std::string&, const std::string&, int) {}

}  // namespace kestrin::runtime
