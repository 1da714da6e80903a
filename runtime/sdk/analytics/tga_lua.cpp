/*
 * Converts values between Lua and the analytics bridge in both directions. Script values become
 * TgaValue trees by mutual recursion between Convert and ConvertTable, which share one Walk per
 * call to bound depth and total size and to detect loops. A value that cannot be represented
 * becomes TgaValue::Other with a reason, and inside a nested table that failure replaces the whole
 * table. The way back turns JSON into Lua tables, with nil for nulls and for what lies too deep.
 */
#include "runtime/sdk/analytics/tga_lua.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

namespace kestrin::runtime {
namespace {

using engine::lua::Table;
using engine::lua::Value;

// The tables being copied, outermost first, and how many values have been copied so far.
struct Walk {
  // Holds only the open ancestors, so a table used twice side by side is copied twice and not
  // taken for a loop.
  std::vector<Value> path;
  size_t values = 0;
};

TgaValue Convert(const Value& value, Walk& walk);

bool IsOther(const TgaValue& value) { return std::holds_alternative<TgaValue::Other>(value.value()); }

// The raw entries of a table, in traversal order.
std::vector<std::pair<Value, Value>> Entries(const Table& table) {
  // Collected in full before any recursion, so the list can be counted and sorted.
  std::vector<std::pair<Value, Value>> entries;
  table.ForEach([&](const Value& key, const Value& value) { entries.emplace_back(key, value); });
  return entries;
}

TgaValue ConvertTable(const Value& value, Walk& walk) {
  std::vector<Value>& path = walk.path;
  // The outermost table sees an empty path, so kMaxLuaDepth nested tables pass and the next one is
  // refused.
  if (static_cast<int>(path.size()) >= kMaxLuaDepth) return TgaValue(TgaValue::Other{"table nested too deep"});
  if (std::find(path.begin(), path.end(), value) != path.end()) return TgaValue(TgaValue::Other{"table inside itself"});
  auto entries = Entries(Table(value));
  path.push_back(value);
  // Pops on each return path, including the early ones for failures.
  struct Pop {
    std::vector<Value>& path;
    ~Pop() { path.pop_back(); }
  } pop{path};

  // Keys are unique, so n integer keys all within 1..n are exactly 1..n.
  const auto count = static_cast<int64_t>(entries.size());
  // Keys 1, 2, 3 with count 3 make a list; keys 1 and 3 with count 2 do not, as 3 exceeds 2. An
  // empty table passes and becomes an empty list.
  bool sequence = std::all_of(entries.begin(), entries.end(), [count](const auto& entry) {
    std::optional<int64_t> index = entry.first.IsInteger() ? entry.first.AsInteger() : std::nullopt;
    return index && *index >= 1 && *index <= count;
  });
  if (sequence) {
    // Lua does not guarantee traversal in index order.
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return *a.first.AsInteger() < *b.first.AsInteger(); });
    TgaValue::List list;
    list.reserve(entries.size());
    for (const auto& [key, element] : entries) {
      list.push_back(Convert(element, walk));
      if (IsOther(list.back())) return list.back();
    }
    return TgaValue(std::move(list));
  }
  TgaProperties dictionary;
  dictionary.reserve(entries.size());
  for (const auto& [key, member] : entries) {
    // Mixed tables such as {1, x = 2} end here.
    if (!key.IsString()) return TgaValue(TgaValue::Other{"table with keys that are not strings"});
    dictionary.emplace_back(*key.AsString(), Convert(member, walk));
    if (IsOther(dictionary.back().second)) return dictionary.back().second;
  }
  return TgaValue(std::move(dictionary));
}

TgaValue Convert(const Value& value, Walk& walk) {
  // Tables count as well: {1, {2}} uses four values.
  if (++walk.values > kMaxLuaValues) return TgaValue(TgaValue::Other{"table with too many values"});
  if (value.IsNil()) return TgaValue();
  if (value.IsString()) return TgaValue(*value.AsString());
  if (value.IsBoolean()) return TgaValue(*value.AsBool());
  // Must precede the number test, or 3 would become the double 3.0.
  if (value.IsInteger()) return TgaValue(*value.AsInteger());
  if (value.IsNumber()) return TgaValue(*value.AsNumber());
  if (value.IsTable()) return ConvertTable(value, walk);
  return TgaValue(TgaValue::Other{value.TypeName()});
}

void PushJson(lua_State* L, const nlohmann::ordered_json& value, int depth) {
  // Three slots per level: the table, a key and a value.
  if (depth > kMaxLuaDepth || !lua_checkstack(L, 3)) {
    lua_pushnil(L);
    return;
  }
  if (value.is_object()) {
    lua_createtable(L, 0, static_cast<int>(value.size()));
    for (const auto& [key, member] : value.items()) {
      if (member.is_null()) continue;
      lua_pushlstring(L, key.data(), key.size());
      PushJson(L, member, depth + 1);
      lua_rawset(L, -3);
    }
  } else if (value.is_array()) {
    lua_createtable(L, static_cast<int>(value.size()), 0);
    lua_Integer index = 1;
    for (const auto& element : value) {
      // A null element still advances the index: [1, null, 3] keeps 3 at index 3.
      PushJson(L, element, depth + 1);
      lua_rawseti(L, -2, index++);
    }
  } else if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    lua_pushlstring(L, text.data(), text.size());
  } else if (value.is_boolean()) {
    lua_pushboolean(L, value.get<bool>());
  } else if (value.is_number_unsigned()) {
    auto raw = value.get<uint64_t>();
    if (raw <= static_cast<uint64_t>(std::numeric_limits<lua_Integer>::max()))
      lua_pushinteger(L, static_cast<lua_Integer>(raw));
    else
      lua_pushnumber(L, static_cast<lua_Number>(raw));
  } else if (value.is_number_integer()) {
    lua_pushinteger(L, value.get<int64_t>());
  } else if (value.is_number_float()) {
    lua_pushnumber(L, value.get<double>());
  } else {
    lua_pushnil(L);
  }
}

}  // namespace

void PushLuaJson(lua_State* L, const nlohmann::ordered_json& value) { PushJson(L, value, 0); }

TgaValue TgaValueFromLua(const Value& value) {
  Walk walk;
  return Convert(value, walk);
}

TgaProperties TgaPropertiesFromLua(const Table& table) {
  TgaProperties properties;
  if (!table.IsValid()) return properties;
  // Seeding the path with the top table lets a member that refers back to it be recognised as a
  // loop.
  Walk walk{{table}};
  auto entries = Entries(table);
  properties.reserve(entries.size());
  for (const auto& [key, value] : entries) {
    if (!key.IsString())
      throw std::invalid_argument(std::string("property names must be strings, got ") + key.TypeName());
    // A failed member stays as a TgaValue::Other entry beside the others.
    properties.emplace_back(*key.AsString(), Convert(value, walk));
  }
  return properties;
}

}  // namespace kestrin::runtime
