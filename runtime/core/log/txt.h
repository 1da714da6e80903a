#pragma once
// Composite formatting: "{index[,alignment][:format]}" placeholders, "{{" and "}}" for
// literal braces. The format parts are those of NumberFormat; a positive alignment pads
// on the left, a negative one on the right, counted in characters. Formatting never
// depends on the device locale.
//
// Each call builds its own result, so a call made while another is formatting (on this
// thread or any other) leaves both results intact. Safe on any thread.

#include <concepts>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/lua/fwd.h"
#include "runtime/core/log/format_arg.h"

namespace kestrin::runtime {

class Txt {
 public:
  // A null `format` raises KestrinException "格式无效。". Null arguments format as "".
  // A malformed format (unmatched brace, index past the arguments, unsupported format
  // part) raises FormatError.
  static std::string Format(const char* format, const FormatArg& arg0);
  static std::string Format(const char* format, const FormatArg& arg0, const FormatArg& arg1);
  static std::string Format(const char* format, const FormatArg& arg0, const FormatArg& arg1, const FormatArg& arg2);
  // The array form: a null `args` raises KestrinException "参数无效。" (checked after the
  // format). Spelled as a template so that a literal 0 stays a one-argument call.
  template <class Args>
  requires std::same_as < Args, const std::vector<FormatArg>
  * > || std::same_as<Args, std::vector<FormatArg>*> static std::string Format(const char* format, Args args) {
    return FormatArray(format, args);
  }

  // The same for C++ callers holding a format text, which is never null.
  static std::string Format(std::string_view format, std::span<const FormatArg> args);
  template <class... A>
  static std::string FormatWith(std::string_view format, const A&... args) {
    if constexpr (sizeof...(A) == 0) {
      return Format(format, std::span<const FormatArg>());
    } else {
      const FormatArg list[] = {FormatArg(args)...};
      return Format(format, std::span<const FormatArg>(list));
    }
  }

  // The default text of one value: "" for null, "True"/"False", integers in decimal,
  // floats with 7 and doubles with 15 significant digits ("1" for 1.0, "1E-07").
  static std::string ToText(const FormatArg& value);

  // Kestrin.Runtime.Txt.Format(format, a [, b [, c]]) and
  // Kestrin.Runtime.Txt.FormatArray(format, list) for a sequence table of any length.
  static void BindLua(engine::lua::State& lua);

 private:
  static std::string FormatArray(const char* format, const std::vector<FormatArg>* args);
};

}  // namespace kestrin::runtime
