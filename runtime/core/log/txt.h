#pragma once
// Composite formatting: "{0}", "{1,-8}", "{2:F2}", "{{" and "}}". Formatting never
// depends on the device locale. Safe on any thread.

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/log/format_arg.h"

namespace kestrin::runtime {

class Txt {
 public:
  // A null `format` raises KestrinException "格式无效。"; a malformed format (unmatched
  // brace, index past the arguments, unknown format) raises FormatError.
  static std::string Format(const char* format, const FormatArg& arg0);
  static std::string Format(const char* format, const FormatArg& arg0, const FormatArg& arg1);
  static std::string Format(const char* format, const FormatArg& arg0, const FormatArg& arg1, const FormatArg& arg2);
  // A null `args` raises KestrinException "参数无效。" (checked after the format).
  static std::string Format(const char* format, const std::vector<FormatArg>* args);

  // The same for C++ callers holding texts; never null.
  static std::string Format(std::string_view format, std::span<const FormatArg> args);
  template <class... A>
  static std::string FormatWith(std::string_view format, const A&... args) {
    const FormatArg list[] = {FormatArg(args)...};
    return Format(format, std::span<const FormatArg>(list));
  }

  // The default text of one value: "" for null, "True"/"False", integers in decimal,
  // floats with 7 and doubles with 15 significant digits ("1" for 1.0).
  static std::string ToText(const FormatArg& value);
};

// A format text that cannot be applied to its arguments.
class FormatError : public std::runtime_error {
 public:
  explicit FormatError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace kestrin::runtime
