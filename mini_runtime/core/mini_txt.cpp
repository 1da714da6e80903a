/*
 * Adds the mini runtime's own null checks in front of the host formatter for C++ callers, while
 * scripts get the host's functions directly.
 */
#include "mini_runtime/core/mini_txt.h"

#include "engine/lua/lua.h"
#include "mini_runtime/core/mini_kestrin_exception.h"
#include "runtime/core/log/txt.h"

namespace kestrin::mini {

std::string MiniTxt::Format(const char* format, const std::vector<runtime::FormatArg>* args) {
  // Both checks must precede the last line, which reads through the two pointers. An empty list is
  // not null and goes on to the formatter.
  if (!format) throw MiniKestrinException("格式无效。");
  if (!args) throw MiniKestrinException("参数无效。");
  return runtime::Txt::Format(std::string_view(format), std::span<const runtime::FormatArg>(*args));
}

void MiniTxt::BindLua(engine::lua::State& lua) {
  // The scripts' forms are the host formatter's own: the same texts, the same errors.
  engine::lua::Table host = lua.Namespace("Kestrin.Runtime.Txt");
  // The two functions are fetched now, so the host's table must already be filled when this runs.
  engine::lua::Class<MiniTxt>(lua, "Kestrin.MiniRuntime.MiniTxt")
      .Constant("Format", host.RawGet(std::string("Format")))
      .Constant("FormatArray", host.RawGet(std::string("FormatArray")));
}

}  // namespace kestrin::mini
