#pragma once
// Lua values as format arguments, for the Lua surface of Log and Txt.
//
// A Lua value reaches a format as: nil -> null, boolean -> boolean, integer -> 64-bit
// integer, float -> double, string -> text; tables, userdata, functions and threads ->
// the text tostring gives them (so a class's __tostring is honoured).

#include <string_view>

#include "runtime/core/log/format_arg.h"

struct lua_State;

namespace kestrin::runtime::lua_args {

// Replaces each argument from `first` to the top that is not a plain value by its
// tostring text, in place. It runs __tostring, which may raise a Lua error: call it only
// from a frame that holds no C++ object (before the guarded body of a bound function).
void TextifyArguments(lua_State* L, int first);
// Replaces the sequence table at `index` (elements 1 to its raw length) by a new table of
// the same elements, texts in place of non-plain values; the caller's table is left as
// it was. Anything but a table is left alone. Same rule as TextifyArguments.
void TextifySequence(lua_State* L, int index);
// Turns a number at `index` into its Lua text, in place (a format given as a number).
void NumberToText(lua_State* L, int index);

// The value at `index` after the textify step, as a format argument.
FormatArg ToFormatArg(lua_State* L, int index);

// Raises (as a C++ exception, for the guarded body) the binding's bad-argument error:
// "bad argument #<index> to '<function>' (<reason>)".
[[noreturn]] void BadArgument(int index, std::string_view function, std::string_view reason);
// The format text at `index`: null for nil; a bad argument for anything but a string.
const char* FormatText(lua_State* L, int index, std::string_view function);

}  // namespace kestrin::runtime::lua_args
