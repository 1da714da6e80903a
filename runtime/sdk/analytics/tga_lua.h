#pragma once
// Analytics properties handed over by scripts. Strings, booleans, integers (64-bit) and
// numbers (double) keep their kind; a sequence table (keys 1 to n, the empty table
// included) becomes a list, a table with text keys only a dictionary. Anything else (a
// function, userdata, a table with other keys, a table inside itself, nested deeper
// than kMaxLuaDepth, or one that holds more than kMaxLuaValues values all told) becomes
// Other, and so does every table that holds such a value at any depth: the property
// check, which looks only at the top level, refuses it.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/lua/stack.h"
#include "engine/lua/value.h"
#include "runtime/core/analytics/tga_value.h"

namespace kestrin::runtime {

inline constexpr int kMaxLuaDepth = 64;
// Values of one properties table, counted as they are copied out. A table named twice is
// copied twice, so a few levels that each name the one below twice would otherwise grow
// to more values than memory holds.
inline constexpr size_t kMaxLuaValues = 100000;

TgaValue TgaValueFromLua(const engine::lua::Value& value);

// The properties table of a script call. Throws std::invalid_argument naming the first
// key that is not a string.
TgaProperties TgaPropertiesFromLua(const engine::lua::Table& table);

// A JSON value as scripts read it from a bridge: objects and arrays become fresh tables
// (null members left out), numbers keep their kind; null, and anything nested deeper than
// kMaxLuaDepth, is nil.
struct LuaJson {
  nlohmann::ordered_json json;
};
void PushLuaJson(lua_State* L, const nlohmann::ordered_json& value);

}  // namespace kestrin::runtime

namespace kestrin::engine::lua {
template <>
struct Stack<runtime::LuaJson> {
  static void Push(lua_State* L, const runtime::LuaJson& value) { runtime::PushLuaJson(L, value.json); }
  static std::string Name() { return "table?"; }
};
}  // namespace kestrin::engine::lua
