#pragma once
// The framework's leveled log over the engine's plain, warning and error channels. Lines
// are written bare: no prefix, no level tag, no time stamp. Safe on any thread.
//
//   current level   Debug/Info   Warning   Error/Fatal
//   0 (as stored)   -            warning   error
//   1 Info          plain        warning   error
//   2 Warning       -            warning   error
//   3 Error         -            -         error
//   4 and above     -            -         error
//
// A message below the level costs one comparison: its format is never applied, so a bad
// format or a null one raises nothing there.

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/lua/fwd.h"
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

  // A message of another kind, written as its default text (Txt::ToText): Log::Info(42).
  template <class T>
  requires(!std::convertible_to<const T&, std::string_view> &&
           std::constructible_from<FormatArg, const T&>) static void Debug(const T& message) {
    if (Passes(1)) Write(1, Txt::ToText(FormatArg(message)));
  }
  template <class T>
  requires(!std::convertible_to<const T&, std::string_view> &&
           std::constructible_from<FormatArg, const T&>) static void Info(const T& message) {
    if (Passes(1)) Write(1, Txt::ToText(FormatArg(message)));
  }
  template <class T>
  requires(!std::convertible_to<const T&, std::string_view> &&
           std::constructible_from<FormatArg, const T&>) static void Warning(const T& message) {
    if (Passes(2)) Write(2, Txt::ToText(FormatArg(message)));
  }
  template <class T>
  requires(!std::convertible_to<const T&, std::string_view> &&
           std::constructible_from<FormatArg, const T&>) static void Error(const T& message) {
    Write(3, Txt::ToText(FormatArg(message)));
  }
  template <class T>
  requires(!std::convertible_to<const T&, std::string_view> &&
           std::constructible_from<FormatArg, const T&>) static void Fatal(const T& message) {
    Write(3, Txt::ToText(FormatArg(message)));
  }

  // Composite-format forms; the format runs only when the level lets the line through,
  // and its failures (FormatError) reach the caller. Fatal has no format form.
  template <class... A>
  requires(sizeof...(A) > 0) static void Debug(std::string_view format, const A&... args) {
    if (Passes(1)) Write(1, Txt::FormatWith(format, args...));
  }
  template <class... A>
  requires(sizeof...(A) > 0) static void Info(std::string_view format, const A&... args) {
    if (Passes(1)) Write(1, Txt::FormatWith(format, args...));
  }
  template <class... A>
  requires(sizeof...(A) > 0) static void Warning(std::string_view format, const A&... args) {
    if (Passes(2)) Write(2, Txt::FormatWith(format, args...));
  }
  template <class... A>
  requires(sizeof...(A) > 0) static void Error(std::string_view format, const A&... args) {
    Write(3, Txt::FormatWith(format, args...));
  }
  // The array forms, as scripts reach them: when the level lets the line through, a null
  // format raises KestrinException "格式无效。" and a null array "参数无效。" (Txt).
  static void DebugFormat(const char* format, const std::vector<FormatArg>* args);
  static void InfoFormat(const char* format, const std::vector<FormatArg>* args);
  static void WarningFormat(const char* format, const std::vector<FormatArg>* args);
  static void ErrorFormat(const char* format, const std::vector<FormatArg>* args);

  static LogLevel GetLogLevel();
  // The level as an integer: 1, 2 or 3 (or whatever was stored).
  static int GetIntLogLevel();
  // Stored as given, even outside 1 to 3.
  static void SetLogLevel(LogLevel level);
  // Does nothing and returns at once.
  static void MessageBox(const std::string& message, const std::string& title, int type);

  // Kestrin.Runtime.Log: Debug, Info, Warning and Error take one message of any Lua value
  // (written as its text form), or a format text followed by one or more values, which
  // formats (a nil among the values counts); Fatal takes one message only. LogLevel,
  // GetLogLevel, GetIntLogLevel, SetLogLevel and MessageBox as above.
  static void BindLua(engine::lua::State& lua);

 private:
  // Whether a line of output level `level` (1 Debug/Info, 2 Warning, 3 Error/Fatal) is
  // written at the current level.
  static bool Passes(int level);
  static void Write(int level, std::string_view text);
};

}  // namespace kestrin::runtime
