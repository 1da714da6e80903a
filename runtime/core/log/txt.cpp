/*
 * Expands composite formats and offers them to Lua. The C++ overloads gather their values into an
 * array or span and meet in the span form of Format, which walks the text once from left to right
 * and hands each placeholder's format part to NumberFormat. The Lua entries first rewrite their
 * arguments on the stack, then run a guarded body that calls the same overloads and turns
 * KestrinException and FormatError into bad-argument errors.
 */
#include "runtime/core/log/txt.h"

#include "engine/lua/lua.h"
#include "runtime/core/kestrin_exception.h"
#include "runtime/core/log/lua_args.h"
#include "runtime/core/log/number_format.h"

namespace kestrin::runtime {
namespace {

constexpr char kBadFormat[] = "Input string was not in a correct format.";
constexpr char kBadIndex[] =
    "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.";
// Indexes and alignments stay below this, so a format text cannot ask for a huge result.
constexpr size_t kItemLimit = 1000000;

// Characters of UTF-8 text, for alignment: a Chinese text pads like a Latin one.
size_t CharacterCount(std::string_view text) {
  size_t count = 0;
  // Bytes of the form 10xxxxxx continue a character and are not counted, so 格式, six bytes long,
  // counts as 2.
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++count;
  return count;
}

// Leaves i on the first character after the digits. At least one digit is required, so "{}" and
// "{-1}" are refused here.
size_t ReadNumber(std::string_view format, size_t& i) {
  size_t start = i, value = 0;
  while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
    value = value * 10 + static_cast<size_t>(format[i] - '0');
    // Tested after each digit, so a long run of digits is refused before the value can overflow.
    if (value >= kItemLimit) throw FormatError(kBadFormat);
    ++i;
  }
  if (i == start) throw FormatError(kBadFormat);
  return value;
}

void SkipSpaces(std::string_view format, size_t& i) {
  while (i < format.size() && format[i] == ' ') ++i;
}

}  // namespace

std::string Txt::Format(std::string_view format, std::span<const FormatArg> args) {
  std::string out;
  out.reserve(format.size() + 16 * args.size());
  size_t i = 0;
  while (i < format.size()) {
    char c = format[i];
    if (c != '{' && c != '}') {
      size_t next = format.find_first_of("{}", i);
      if (next == std::string_view::npos) next = format.size();
      out.append(format.substr(i, next - i));
      i = next;
      continue;
    }
    // Doubled braces are taken before a placeholder is tried, so "{{0}}" gives the literal text
    // {0}.
    if (i + 1 < format.size() && format[i + 1] == c) {  // "{{" or "}}"
      out += c;
      i += 2;
      continue;
    }
    if (c == '}') throw FormatError(kBadFormat);

    ++i;
    size_t index = ReadNumber(format, i);
    SkipSpaces(format, i);
    size_t width = 0;
    bool left = false;
    if (i < format.size() && format[i] == ',') {
      ++i;
      SkipSpaces(format, i);
      if (i < format.size() && format[i] == '-') {
        left = true;
        ++i;
      }
      width = ReadNumber(format, i);
      SkipSpaces(format, i);
    }
    std::string_view formatItem;
    if (i < format.size() && format[i] == ':') {
      // The increment steps past the colon before the search. The format part ends at the next
      // brace, which must be '}', so it cannot contain a brace, not even a doubled one.
      size_t close = format.find_first_of("{}", ++i);
      if (close == std::string_view::npos || format[close] == '{') throw FormatError(kBadFormat);
      formatItem = format.substr(i, close - i);
      i = close;
    }
    if (i >= format.size() || format[i] != '}') throw FormatError(kBadFormat);
    ++i;
    // Checked once the closing brace is found, so a malformed placeholder is reported as a bad
    // format even if its index is out of range too.
    if (index >= args.size()) throw FormatError(kBadIndex);

    // The value is written straight into out and measured afterwards; start marks where it begins,
    // so right alignment can insert spaces before it. 42 under "{0,5}" gets three. A text longer
    // than the width is kept whole.
    size_t start = out.size();
    NumberFormat::Parse(formatItem).Append(out, args[index]);
    size_t length = CharacterCount(std::string_view(out).substr(start));
    if (length < width) {
      if (left)
        out.append(width - length, ' ');
      else
        out.insert(start, width - length, ' ');
    }
  }
  return out;
}

std::string Txt::Format(const char* format, const FormatArg& arg0) {
  // Tested first because building a string_view from a null pointer is undefined.
  if (!format) throw KestrinException("格式无效。");
  const FormatArg args[] = {arg0};
  return Format(std::string_view(format), std::span<const FormatArg>(args));
}

std::string Txt::Format(const char* format, const FormatArg& arg0, const FormatArg& arg1) {
  if (!format) throw KestrinException("格式无效。");
  const FormatArg args[] = {arg0, arg1};
  return Format(std::string_view(format), std::span<const FormatArg>(args));
}

std::string Txt::Format(const char* format, const FormatArg& arg0, const FormatArg& arg1, const FormatArg& arg2) {
  if (!format) throw KestrinException("格式无效。");
  const FormatArg args[] = {arg0, arg1, arg2};
  return Format(std::string_view(format), std::span<const FormatArg>(args));
}

std::string Txt::FormatArray(const char* format, const std::vector<FormatArg>* args) {
  if (!format) throw KestrinException("格式无效。");
  if (!args) throw KestrinException("参数无效。");
  return Format(std::string_view(format), std::span<const FormatArg>(*args));
}

std::string Txt::ToText(const FormatArg& value) {
  std::string text;
  NumberFormat().Append(text, value);
  return text;
}

// ---- Lua --------------------------------------------------------------------------
//
// Lua cannot tell the one-, two- and three-value forms from an array, so the array form
// has its own name. Both are raw functions: values that are not plain (tables, objects)
// are turned into their tostring text before the guarded body runs, because __tostring
// may raise a Lua error and no C++ object may be alive then.

namespace {

constexpr char kFormatName[] = "Kestrin.Runtime.Txt.Format";
constexpr char kFormatArrayName[] = "Kestrin.Runtime.Txt.FormatArray";

int FormatBody(lua_State* L) {
  // An explicit nil counts as a value, since it takes a stack slot, and formats as empty text.
  int values = lua_gettop(L) - 1;
  if (values < 1) lua_args::BadArgument(2, kFormatName, "value expected");
  if (values > 3)
    throw engine::lua::LuaError(std::string("'") + kFormatName +
                                "' takes a format and one to three values; pass a list to '" + kFormatArrayName + "'");
  const char* format = lua_args::FormatText(L, 1, kFormatName);
  std::string text;
  try {
    if (values == 1)
      text = Txt::Format(format, lua_args::ToFormatArg(L, 2));
    else if (values == 2)
      text = Txt::Format(format, lua_args::ToFormatArg(L, 2), lua_args::ToFormatArg(L, 3));
    else
      text = Txt::Format(format, lua_args::ToFormatArg(L, 2), lua_args::ToFormatArg(L, 3), lua_args::ToFormatArg(L, 4));
  } catch (const KestrinException& e) {
    lua_args::BadArgument(1, kFormatName, e.what());
  } catch (const FormatError& e) {
    lua_args::BadArgument(1, kFormatName, e.what());
  }
  lua_pushlstring(L, text.data(), text.size());
  return 1;
}

int LuaFormat(lua_State* L) {
  // Only the values are textified. A number is accepted as the format, but a table stays a table
  // there and FormatText refuses it.
  lua_args::NumberToText(L, 1);
  lua_args::TextifyArguments(L, 2);
  return engine::lua::Guarded<&FormatBody>(L);
}

int FormatArrayBody(lua_State* L) {
  const char* format = lua_args::FormatText(L, 1, kFormatArrayName);
  std::vector<FormatArg> list;
  // Stays null for a nil list, which makes Format raise. An empty table gives a non-null, empty
  // list instead, and a format without placeholders still works with it.
  const std::vector<FormatArg>* args = nullptr;
  int type = lua_type(L, 2);
  if (type == LUA_TTABLE) {
    size_t length = lua_rawlen(L, 2);
    list.reserve(length);
    for (size_t i = 1; i <= length; ++i) {
      lua_rawgeti(L, 2, static_cast<lua_Integer>(i));
      list.push_back(lua_args::ToFormatArg(L, -1));
      // Popping before the next push keeps the stack level, however long the list is.
      lua_pop(L, 1);
    }
    args = &list;
  } else if (type != LUA_TNIL && type != LUA_TNONE) {
    lua_args::BadArgument(2, kFormatArrayName, std::string("table expected, got ") + luaL_typename(L, 2));
  }
  std::string text;
  try {
    text = Txt::Format(format, args);
  } catch (const KestrinException& e) {
    // Format tests the format before the list, so a non-null format with null args means that
    // argument 2 was at fault.
    lua_args::BadArgument(format && !args ? 2 : 1, kFormatArrayName, e.what());
  } catch (const FormatError& e) {
    lua_args::BadArgument(1, kFormatArrayName, e.what());
  }
  lua_pushlstring(L, text.data(), text.size());
  return 1;
}

int LuaFormatArray(lua_State* L) {
  // Fixes the stack at two slots: a missing list becomes nil and extra arguments are dropped, so
  // both indexes are valid in the steps below.
  lua_settop(L, 2);
  lua_args::NumberToText(L, 1);
  lua_args::TextifySequence(L, 2);
  return engine::lua::Guarded<&FormatArrayBody>(L);
}

}  // namespace

void Txt::BindLua(engine::lua::State& lua) {
  engine::lua::Class<Txt>(lua, "Kestrin.Runtime.Txt")
      .RawStaticMethod("Format", &LuaFormat, "(string format, any a [, any b [, any c]]) -> string")
      .RawStaticMethod("FormatArray", &LuaFormatArray, "(string format, list args) -> string");
}

}  // namespace kestrin::runtime
