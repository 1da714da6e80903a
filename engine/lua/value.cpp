/*
 * Copies Lua values into C++ handles and back, and runs protected calls. Plain values live inside
 * the Value itself, while tables, functions and other objects are held by a registry reference,
 * with their address kept for identity. Equality and hashing both go through AsInteger for
 * numbers, so the two must change together. Table and Function are Values whose type is checked on
 * construction. A failed call passes through Traceback, which packs message and traceback into one
 * string, and CallWithHandler splits it again into a LuaError.
 */
#include "engine/lua/value.h"

#include <cmath>
#include <cstdio>

#include "engine/lua/stack.h"

namespace kestrin::engine::lua {

Value Value::FromStack(lua_State* L, int index) {
  Value value;
  value.type_ = lua_type(L, index);
  switch (value.type_) {
    case LUA_TNONE:
      // An index beyond the top reads as nil, so no handle carries LUA_TNONE.
      value.type_ = LUA_TNIL;
      break;
    case LUA_TNIL:
      break;
    case LUA_TBOOLEAN:
      value.boolean_ = lua_toboolean(L, index) != 0;
      break;
    case LUA_TNUMBER:
      // The subtype is kept so that Push gives back what was read: 1 stays an integer and 1.0 a
      // float.
      value.isInteger_ = lua_isinteger(L, index) != 0;
      if (value.isInteger_)
        value.integer_ = lua_tointeger(L, index);
      else
        value.number_ = lua_tonumber(L, index);
      break;
    case LUA_TSTRING: {
      size_t length = 0;
      const char* text = lua_tolstring(L, index, &length);
      // Assigned by length, since a Lua string may contain zero bytes.
      value.string_.assign(text, length);
      break;
    }
    case LUA_TLIGHTUSERDATA:
      value.pointer_ = lua_touserdata(L, index);
      break;
    default: {
      value.pointer_ = lua_topointer(L, index);
      // luaL_ref pops what it stores, so it gets a copy and the caller's stack stays as it was.
      // Without the reference the collector could free the object and reuse its address, and
      // pointer_ would then match a different value.
      lua_pushvalue(L, index);
      int ref = luaL_ref(L, LUA_REGISTRYINDEX);
      value.core_ = Core::Of(L).shared_from_this();
      value.slot_ = std::make_shared<RefSlot>(value.core_, ref);
      break;
    }
  }
  return value;
}

void Value::Push(lua_State* L) const {
  switch (type_) {
    case LUA_TBOOLEAN:
      lua_pushboolean(L, boolean_);
      break;
    case LUA_TNUMBER:
      if (isInteger_)
        lua_pushinteger(L, integer_);
      else
        lua_pushnumber(L, number_);
      break;
    case LUA_TSTRING:
      lua_pushlstring(L, string_.data(), string_.size());
      break;
    case LUA_TLIGHTUSERDATA:
      lua_pushlightuserdata(L, const_cast<void*>(pointer_));
      break;
    case LUA_TNIL:
      lua_pushnil(L);
      break;
    default:
      // The reference has meaning only in the registry it was made in, so `L` must belong to the
      // same state.
      if (slot_ && slot_->core->L)
        lua_rawgeti(L, LUA_REGISTRYINDEX, slot_->ref);
      else
        lua_pushnil(L);
      break;
  }
}

Value Value::Boolean(bool value) {
  Value result;
  result.type_ = LUA_TBOOLEAN;
  result.boolean_ = value;
  return result;
}

Value Value::Integer(lua_Integer value) {
  Value result;
  result.type_ = LUA_TNUMBER;
  result.isInteger_ = true;
  result.integer_ = value;
  return result;
}

Value Value::Number(lua_Number value) {
  Value result;
  result.type_ = LUA_TNUMBER;
  result.number_ = value;
  return result;
}

Value Value::String(std::string value) {
  Value result;
  result.type_ = LUA_TSTRING;
  result.string_ = std::move(value);
  return result;
}

Value Value::LightUserdata(const void* pointer) {
  Value result;
  result.type_ = LUA_TLIGHTUSERDATA;
  result.pointer_ = pointer;
  return result;
}

std::optional<bool> Value::AsBool() const {
  if (type_ != LUA_TBOOLEAN) return std::nullopt;
  return boolean_;
}

std::optional<int64_t> Value::AsInteger() const {
  if (type_ != LUA_TNUMBER) return std::nullopt;
  if (isInteger_) return integer_;
  double whole = 0;
  // 3.0 gives 3 and 3.5 gives nothing. Infinity has a zero fraction and needs its own test. The
  // range is -2^63 up to but not including 2^63, which a double can hold but an int64_t cannot.
  if (std::modf(number_, &whole) != 0 || !std::isfinite(number_) || whole < -9.2233720368547758e18 ||
      whole >= 9.2233720368547758e18)
    return std::nullopt;
  return static_cast<int64_t>(whole);
}

std::optional<double> Value::AsNumber() const {
  if (type_ != LUA_TNUMBER) return std::nullopt;
  return isInteger_ ? static_cast<double>(integer_) : number_;
}

std::optional<std::string> Value::AsString() const {
  if (type_ != LUA_TSTRING) return std::nullopt;
  return string_;
}

const char* Value::TypeName() const { return lua_typename(nullptr, type_); }

std::string Value::ToDisplayString() const {
  char buffer[64];
  switch (type_) {
    case LUA_TNIL:
      return "nil";
    case LUA_TBOOLEAN:
      return boolean_ ? "true" : "false";
    case LUA_TNUMBER:
      if (isInteger_) return std::to_string(integer_);
      std::snprintf(buffer, sizeof buffer, LUA_NUMBER_FMT, number_);
      return buffer;
    case LUA_TSTRING:
      return string_;
    default:
      std::snprintf(buffer, sizeof buffer, "%s: %p", TypeName(), pointer_);
      return buffer;
  }
}

bool operator==(const Value& a, const Value& b) {
  if (a.type_ != b.type_) return false;
  switch (a.type_) {
    case LUA_TNIL:
      return true;
    case LUA_TBOOLEAN:
      return a.boolean_ == b.boolean_;
    case LUA_TNUMBER:
      if (a.isInteger_ && b.isInteger_) return a.integer_ == b.integer_;
      if (a.isInteger_ != b.isInteger_) {
        // 1 == 1.0 in Lua; compare through the integer form when the float is integral.
        const Value& f = a.isInteger_ ? b : a;
        const Value& i = a.isInteger_ ? a : b;
        // Exact for large values: 2^53 + 1 as an integer differs from 2^53 as a float, though
        // converting it to double would make them equal.
        auto fi = f.AsInteger();
        return fi && *fi == i.integer_;
      }
      return a.number_ == b.number_;
    case LUA_TSTRING:
      return a.string_ == b.string_;
    default:
      return a.pointer_ == b.pointer_;
  }
}

size_t Value::Hash() const {
  switch (type_) {
    case LUA_TNIL:
      return 0x9e3779b9;
    case LUA_TBOOLEAN:
      return boolean_ ? 1 : 2;
    case LUA_TNUMBER:
      // Equal values must hash alike, so 1 and 1.0 both hash as the integer 1, and -0.0 as 0.
      if (auto integral = AsInteger()) return std::hash<int64_t>{}(*integral);
      return std::hash<double>{}(number_);
    case LUA_TSTRING:
      return std::hash<std::string>{}(string_);
    default:
      return std::hash<const void*>{}(pointer_);
  }
}

Table::Table(Value value) : Value(std::move(value)) {
  // Nil is let through and gives a handle whose IsValid is false.
  if (type_ != LUA_TTABLE && type_ != LUA_TNIL) throw LuaError(std::string("table expected, got ") + TypeName());
}

size_t Table::Length() const {
  if (!IsValid() || !slot_->core->L) return 0;
  lua_State* L = slot_->core->Active();
  Push(L);
  size_t length = lua_rawlen(L, -1);
  lua_pop(L, 1);
  return length;
}

void Table::ForEach(const std::function<void(const Value& key, const Value& value)>& visit) const {
  if (!IsValid() || !slot_->core->L) return;
  lua_State* L = slot_->core->Active();
  // Collect first: the visitor may touch the table, and lua_next must not see changes.
  std::vector<std::pair<Value, Value>> entries;
  Push(L);
  // A nil key starts the traversal.
  lua_pushnil(L);
  while (lua_next(L, -2) != 0) {
    entries.emplace_back(Value::FromStack(L, -2), Value::FromStack(L, -1));
    // Pops the value but leaves the key, from which lua_next continues. FromStack does not convert
    // a number key to a string in place, which would confuse lua_next.
    lua_pop(L, 1);
  }
  // The last lua_next has popped the key, so only the table is left.
  lua_pop(L, 1);
  // The stack is already restored, so a visitor may throw. Each entry is visited as collected,
  // even if an earlier visit removed it from the table.
  for (const auto& [key, value] : entries) visit(key, value);
}

Function::Function(Value value) : Value(std::move(value)) {
  if (type_ != LUA_TFUNCTION && type_ != LUA_TNIL) throw LuaError(std::string("function expected, got ") + TypeName());
}

namespace {

int Traceback(lua_State* L) {
  const char* message = lua_tostring(L, 1);
  if (!message) {
    // The text from __tostring is returned alone, with no marker and no traceback.
    if (luaL_callmeta(L, 1, "__tostring") && lua_type(L, -1) == LUA_TSTRING) return 1;
    message = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
  }
  // Keep the message and the traceback apart: [1] message, [2] traceback.
  lua_pushstring(L, message);
  // Level 1 leaves this handler itself out of the traceback.
  luaL_traceback(L, L, nullptr, 1);
  lua_pushstring(L, "\n--traceback--\n");
  // Moves the marker below the traceback, so that the concatenation reads message, marker,
  // traceback.
  lua_insert(L, -2);
  lua_concat(L, 3);
  return 1;
}

}  // namespace

int TracebackHandler(lua_State* L) { return Traceback(L); }

void CallWithHandler(lua_State* L, int handler, int nargs, int nresults) {
  // On failure lua_pcall replaces the function and its arguments with one error value, popped
  // below before the throw.
  if (lua_pcall(L, nargs, nresults, handler) == LUA_OK) return;
  size_t length = 0;
  const char* text = lua_tolstring(L, -1, &length);
  std::string full = text ? std::string(text, length) : std::string("(error object is not a string)");
  lua_pop(L, 1);
  size_t split = full.find("\n--traceback--\n");
  // There is no marker when __tostring supplied the text, or when Lua skipped the handler, as it
  // does when memory runs out.
  if (split == std::string::npos) throw LuaError(full);
  // 15 is the length of the marker. For "boom" the split is at 4 and the traceback starts at 19.
  throw LuaError(full.substr(0, split), full.substr(split + 15));
}

void ProtectedCall(lua_State* L, int nargs, int nresults) {
  // With a top of 5 and two arguments the function is at 3. The handler is inserted there and
  // moves the function to 4; removing it afterwards shifts the results down to start at 3.
  int functionIndex = lua_gettop(L) - nargs;
  lua_pushcfunction(L, Traceback);
  lua_insert(L, functionIndex);
  try {
    CallWithHandler(L, functionIndex, nargs, nresults);
  } catch (const LuaError&) {
    // The error is already popped, so the handler is all that is left to remove.
    lua_remove(L, functionIndex);
    throw;
  }
  lua_remove(L, functionIndex);
}

}  // namespace kestrin::engine::lua
