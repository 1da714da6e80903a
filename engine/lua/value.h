#pragma once
// Handles to Lua values held by C++. Two handles of the same Lua value compare equal and
// hash alike, by Lua's raw equality: tables, functions and userdata by identity;
// strings, numbers and booleans by value. Handles are main-thread only; a handle that
// outlives its state reads as nil.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/lua/core.h"

namespace kestrin::engine::lua {

class Value {
 public:
  Value() = default;  // nil
  // Copies the value at `index` of `L`'s stack.
  static Value FromStack(lua_State* L, int index);
  // Pushes the value; nil when its state is gone.
  void Push(lua_State* L) const;
  // Plain values made in C++, which need no state: keys and payloads that C++ code shares
  // with scripts. A light userdata is a C++ address, equal only to the same address.
  static Value Boolean(bool value);
  static Value Integer(lua_Integer value);
  static Value Number(lua_Number value);
  static Value String(std::string value);
  static Value LightUserdata(const void* pointer);

  int type() const { return type_; }
  bool IsNil() const { return type_ == LUA_TNIL; }
  bool IsTable() const { return type_ == LUA_TTABLE; }
  bool IsFunction() const { return type_ == LUA_TFUNCTION; }
  bool IsString() const { return type_ == LUA_TSTRING; }
  bool IsNumber() const { return type_ == LUA_TNUMBER; }
  bool IsInteger() const { return type_ == LUA_TNUMBER && isInteger_; }
  bool IsBoolean() const { return type_ == LUA_TBOOLEAN; }
  std::optional<bool> AsBool() const;
  std::optional<int64_t> AsInteger() const;  // integers and integral floats
  std::optional<double> AsNumber() const;
  std::optional<std::string> AsString() const;  // strings only
  // The state the value lives in; null for plain values and closed states.
  const std::shared_ptr<Core>& core() const { return core_; }
  // Lua's type name: "nil", "number", "table" ...
  const char* TypeName() const;
  // The text Lua's tostring would give for plain values; "table: 0x..." style otherwise.
  std::string ToDisplayString() const;

  friend bool operator==(const Value& a, const Value& b);
  size_t Hash() const;

 protected:
  int type_ = LUA_TNIL;
  bool boolean_ = false;
  bool isInteger_ = false;
  lua_Integer integer_ = 0;
  lua_Number number_ = 0;
  std::string string_;
  const void* pointer_ = nullptr;  // identity of reference values
  std::shared_ptr<RefSlot> slot_;  // keeps reference values alive
  std::shared_ptr<Core> core_;
};

struct ValueHash {
  size_t operator()(const Value& v) const { return v.Hash(); }
};

// A Lua table (or nil when default-constructed).
class Table : public Value {
 public:
  Table() = default;
  // REQUIRES: the value is a table or nil.
  explicit Table(Value value);
  bool IsValid() const { return type_ == LUA_TTABLE; }

  // Without metamethods; cannot fail.
  template <class V = Value, class K>
  V RawGet(const K& key) const;
  template <class K, class V>
  void RawSet(const K& key, const V& value) const;
  // With metamethods (__index, __newindex); a Lua error becomes LuaError.
  template <class V = Value, class K>
  V Get(const K& key) const;
  template <class K, class V>
  void Set(const K& key, const V& value) const;
  // The raw length (#t without __len).
  size_t Length() const;
  // Every raw key and value in Lua's traversal order.
  void ForEach(const std::function<void(const Value& key, const Value& value)>& visit) const;
};

// A Lua function (or nil when default-constructed).
class Function : public Value {
 public:
  Function() = default;
  // REQUIRES: the value is a function or nil.
  explicit Function(Value value);
  bool IsValid() const { return type_ == LUA_TFUNCTION; }

  // A protected call; a Lua error becomes LuaError with the message and traceback.
  template <class R = void, class... A>
  R Call(const A&... args) const;
  template <class... A>
  std::vector<Value> CallMulti(const A&... args) const;
};

// Calls the function at `-(nargs+1)` on `L` with a traceback handler and turns a failure
// into LuaError. Leaves `nresults` results on the stack (LUA_MULTRET: all of them).
void ProtectedCall(lua_State* L, int nargs, int nresults);
// The same without moving values on the stack, for calls made often: push TracebackHandler
// first, then the function and its arguments, then call with the handler's index. The
// handler stays where it is after the call, below the results; on failure only the
// error is popped. A caller that resets the top afterwards takes both away.
int TracebackHandler(lua_State* L);
void CallWithHandler(lua_State* L, int handler, int nargs, int nresults);

}  // namespace kestrin::engine::lua

template <>
struct std::hash<kestrin::engine::lua::Value> : kestrin::engine::lua::ValueHash {};
template <>
struct std::hash<kestrin::engine::lua::Table> {
  size_t operator()(const kestrin::engine::lua::Table& t) const { return t.Hash(); }
};
template <>
struct std::hash<kestrin::engine::lua::Function> {
  size_t operator()(const kestrin::engine::lua::Function& f) const { return f.Hash(); }
};
