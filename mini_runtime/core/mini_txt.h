#pragma once
// Composite formatting for the mini runtime: the host's formatter (locale-free, safe to
// nest and to call from any thread), with the mini runtime's own exception for a missing
// format or argument list.

#include <string>
#include <string_view>
#include <vector>

#include "engine/lua/fwd.h"
#include "runtime/core/log/format_arg.h"

namespace kestrin::mini {

class MiniTxt {
 public:
  // "{0}", "{1:N2}"... replaced by the arguments. A null `format` raises
  // MiniKestrinException "格式无效。", a null `args` "参数无效。"; a malformed format
  // raises the formatter's FormatError.
  static std::string Format(const char* format, const std::vector<runtime::FormatArg>* args);
  template <class... A>
  static std::string FormatWith(std::string_view format, const A&... args) {
    std::vector<runtime::FormatArg> list{runtime::FormatArg(args)...};
    return Format(std::string(format).c_str(), &list);
  }

  // Kestrin.MiniRuntime.MiniTxt.Format(format, a [, b [, c]]) and FormatArray(format, list).
  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::mini
