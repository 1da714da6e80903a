#pragma once
// The framework's leveled log over the engine's plain, warning and error channels. Lines
// are written bare: no prefix, no level tag, no time stamp. Safe on any thread.
//
//   level   Debug/Info   Warning   Error/Fatal
//   1 Info  written      written   written
//   2 Warn  -            written   written
//   3 Error -            -         written
//
// A message below the level costs one comparison: its format is never applied.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/log/txt.h"

namespace kestrin::runtime {

class Log {
 public:
  enum class LogLevel : uint8_t { Info = 1, Warning = 2, Error = 3 };

  static void Debug(std::string_view message);
  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Fatal(std::string_view message);

  // Composite-format forms; the format runs only when the level lets the line through,
  // and its failures reach the caller (Txt::Format).
  template <class... A>
    requires(sizeof...(A) > 0)
  static void Debug(std::string_view format, const A&... args) {
    if (Passes(1)) Write(1, Txt::FormatWith(format, args...));
  }
  template <class... A>
    requires(sizeof...(A) > 0)
  static void Info(std::string_view format, const A&... args) {
    if (Passes(1)) Write(1, Txt::FormatWith(format, args...));
  }
  template <class... A>
    requires(sizeof...(A) > 0)
  static void Warning(std::string_view format, const A&... args) {
    if (Passes(2)) Write(2, Txt::FormatWith(format, args...));
  }
  template <class... A>
    requires(sizeof...(A) > 0)
  static void Error(std::string_view format, const A&... args) {
    Write(3, Txt::FormatWith(format, args...));
  }
  // The array forms as scripts call them: null format or null array fail in Txt.
  static void DebugFormat(const char* format, const std::vector<FormatArg>* args);
  static void InfoFormat(const char* format, const std::vector<FormatArg>* args);
  static void WarningFormat(const char* format, const std::vector<FormatArg>* args);
  static void ErrorFormat(const char* format, const std::vector<FormatArg>* args);

  static LogLevel GetLogLevel();
  static int GetIntLogLevel();
  // Stored as given, even outside 1 to 3.
  static void SetLogLevel(LogLevel level);
  // Does nothing.
  static void MessageBox(const std::string& message, const std::string& title, int type);

 private:
  // Whether a line of output level `level` is written at the current level.
  static bool Passes(int level);
  static void Write(int level, std::string_view text);
};

}  // namespace kestrin::runtime
