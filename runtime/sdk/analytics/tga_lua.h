#pragma once
// Analytics properties handed over by scripts. Strings, booleans, integers (64-bit) and
// numbers (double) keep their kind; a sequence table (keys 1 to n, the empty table
// included) becomes a list, a table with text keys only a dictionary. Anything else (a
// function, userdata, a table with other keys, a table inside itself or nested deeper
// than kMaxLuaDepth) becomes Other, and so does every table that holds such a value at
// any depth: the property check, which looks only at the top level, refuses it.

#include <string>

#include "engine/lua/value.h"
#include "runtime/sdk/analytics/tga_value.h"

namespace kestrin::runtime {

inline constexpr int kMaxLuaDepth = 64;

TgaValue TgaValueFromLua(const engine::lua::Value& value);

// The properties table of a script call. Throws std::invalid_argument naming the first
// key that is not a string.
TgaProperties TgaPropertiesFromLua(const engine::lua::Table& table);

}  // namespace kestrin::runtime
