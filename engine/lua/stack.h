#pragma once
// Conversions between C++ values and the Lua stack. Stack<T> has:
//   Push(L, value)      pushes the value;
//   Get(L, index)       reads it, throwing TypeMismatch when the value is of another kind;
//   Is(L, index)        whether Get would succeed (overload choice);
//   Name()              the Lua-side type name for messages and the reference page.
// Engine objects cross as userdata over weak handles: a destroyed object is detected on
// every use. Other bound classes cross as shared pointers.

#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/lua/core.h"
#include "engine/lua/value.h"

namespace kestrin::engine::lua {

// Why a value could not be read; the caller names the argument and function.
class TypeMismatch : public std::runtime_error {
 public:
  explicit TypeMismatch(const std::string& reason) : std::runtime_error(reason) {}
  // "<expected> expected, got <Lua type of the value>".
  static TypeMismatch Expected(lua_State* L, int index, const std::string& expected);
};

// A Lua number as a float. TypeMismatch for a finite number beyond float's range:
// converting it would be undefined.
inline float NumberToFloat(lua_Number value) {
  if (std::isfinite(value) && std::fabs(value) > static_cast<lua_Number>(std::numeric_limits<float>::max()))
    throw TypeMismatch("number out of range");
  return static_cast<float>(value);
}

template <class T>
struct Stack;

// ---- bound classes ----------------------------------------------------------------

namespace detail {
// A number of its own for each C++ type that is looked up, from 0 up.
size_t NewClassSlot();
template <class T>
size_t ClassSlot() {
  static const size_t slot = NewClassSlot();
  return slot;
}
// The bound class of `type` from the state's table, remembered under `slot`; null when
// the type is not bound (yet), which is not remembered.
const ClassInfo* FindClassBySlot(Core& core, std::type_index type, size_t slot);
}  // namespace detail

// The bound class of T in this state, or null.
template <class T>
const ClassInfo* FindClass(lua_State* L) {
  Core& core = Core::Of(L);
  const size_t slot = detail::ClassSlot<T>();
  if (slot < core.classBySlot.size() && core.classBySlot[slot]) return core.classBySlot[slot];
  return detail::FindClassBySlot(core, std::type_index(typeid(T)), slot);
}

// `box`'s object as a pointer of class `target`, or null when it is not one.
void* CastBox(const Box* box, const ClassInfo* target);
// Pushes an engine object as its most derived bound class; the same object always gives
// the same userdata. Null pushes nil.
void PushObject(lua_State* L, Object* object);
// Pushes a shared object of a bound class.
void PushShared(lua_State* L, std::shared_ptr<void> owner, void* pointer, const ClassInfo* cls);
// Pushes the userdata Lua already holds for that shared object, and answers whether there
// was one: then no owner need be copied, which costs two atomic operations per push.
bool PushKnownShared(lua_State* L, const void* owner, void* pointer, const ClassInfo* cls);
// Pushes an engine object that nothing else owns (a data record a script makes): Lua
// keeps it alive while it holds it. It reads back as T* like any engine object.
void PushOwnedObject(lua_State* L, std::shared_ptr<Object> object);
// The engine object at `index`: null for nil; TypeMismatch for anything else that is not
// a live engine object.
Object* GetObject(lua_State* L, int index, const char* expected);

template <class T>
requires std::derived_from<T, Object>
struct Stack<T*> {
  static void Push(lua_State* L, T* value) { PushObject(L, value); }
  static T* Get(lua_State* L, int index) {
    Object* object = GetObject(L, index, Name().c_str());
    if (!object) return nullptr;
    T* typed = dynamic_cast<T*>(object);
    if (!typed) throw TypeMismatch::Expected(L, index, Name());
    return typed;
  }
  static bool Is(lua_State* L, int index) {
    if (lua_isnoneornil(L, index)) return true;
    Box* box = ToBox(L, index);
    return box && box->token && box->token->object && dynamic_cast<T*>(box->token->object);
  }
  static std::string Name() { return T::StaticType().FullName(); }
};

// Results only: an engine object made for a script, owned by Lua from then on.
template <class T>
requires std::derived_from<T, Object>
struct Stack<std::shared_ptr<T>> {
  static void Push(lua_State* L, const std::shared_ptr<T>& value) { PushOwnedObject(L, value); }
  static std::string Name() { return Stack<T*>::Name(); }
};

template <class T>
struct Stack<Ref<T>> {
  static void Push(lua_State* L, const Ref<T>& value) { PushObject(L, value.Get()); }
  static Ref<T> Get(lua_State* L, int index) { return Ref<T>(Stack<T*>::Get(L, index)); }
  static bool Is(lua_State* L, int index) { return Stack<T*>::Is(L, index); }
  static std::string Name() { return Stack<T*>::Name(); }
};

template <class T>
requires(!std::derived_from<T, Object>) struct Stack<std::shared_ptr<T>> {
  static void Push(lua_State* L, const std::shared_ptr<T>& value) {
    if (!value) {
      lua_pushnil(L);
      return;
    }
    const ClassInfo* cls = FindClass<T>(L);
    if (!cls) throw std::logic_error(std::string("class not bound to Lua: ") + typeid(T).name());
    auto* pointer = const_cast<std::remove_const_t<T>*>(value.get());
    if (!PushKnownShared(L, value.get(), pointer, cls)) PushShared(L, value, pointer, cls);
  }
  static std::shared_ptr<T> Get(lua_State* L, int index) {
    if (lua_isnoneornil(L, index)) return nullptr;
    Box* box = ToBox(L, index);
    const ClassInfo* cls = FindClass<T>(L);
    void* pointer = box && box->owner ? CastBox(box, cls) : nullptr;
    if (!pointer) throw TypeMismatch::Expected(L, index, Name());
    return std::shared_ptr<T>(box->owner, static_cast<T*>(pointer));
  }
  static bool Is(lua_State* L, int index) {
    if (lua_isnoneornil(L, index)) return true;
    Box* box = ToBox(L, index);
    return box && box->owner && CastBox(box, FindClass<T>(L));
  }
  static std::string Name() { return "object"; }
};

// ---- plain values -----------------------------------------------------------------

template <>
struct Stack<bool> {
  static void Push(lua_State* L, bool value) { lua_pushboolean(L, value); }
  // nil reads as false; anything but a boolean or nil is refused.
  static bool Get(lua_State* L, int index) {
    if (lua_isboolean(L, index)) return lua_toboolean(L, index) != 0;
    if (lua_isnoneornil(L, index)) return false;
    throw TypeMismatch::Expected(L, index, Name());
  }
  static bool Is(lua_State* L, int index) { return lua_isboolean(L, index) || lua_isnoneornil(L, index); }
  static std::string Name() { return "boolean"; }
};

template <class T>
requires(std::integral<T> && !std::same_as<T, bool>) || std::is_enum_v<T> struct Stack<T> {
  using Raw = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
  static void Push(lua_State* L, T value) { lua_pushinteger(L, static_cast<lua_Integer>(value)); }
  static T Get(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TNUMBER) throw TypeMismatch::Expected(L, index, Name());
    int exact = 0;
    lua_Integer value = lua_tointegerx(L, index, &exact);
    if (!exact) throw TypeMismatch("number has no integer representation");
    if constexpr (sizeof(Raw) < sizeof(lua_Integer) || std::is_unsigned_v<Raw>) {
      if (value < static_cast<lua_Integer>(std::numeric_limits<Raw>::min()) ||
          (value > 0 && static_cast<uint64_t>(value) > static_cast<uint64_t>(std::numeric_limits<Raw>::max())))
        throw TypeMismatch("integer out of range");
    }
    return static_cast<T>(value);
  }
  static bool Is(lua_State* L, int index) {
    int exact = 0;
    if (lua_type(L, index) == LUA_TNUMBER) lua_tointegerx(L, index, &exact);
    return exact != 0;
  }
  static std::string Name() { return "integer"; }
};

template <class T>
requires std::floating_point<T>
struct Stack<T> {
  static void Push(lua_State* L, T value) { lua_pushnumber(L, static_cast<lua_Number>(value)); }
  static T Get(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TNUMBER) throw TypeMismatch::Expected(L, index, Name());
    if constexpr (std::is_same_v<T, float>)
      return NumberToFloat(lua_tonumber(L, index));
    else
      return static_cast<T>(lua_tonumber(L, index));
  }
  static bool Is(lua_State* L, int index) { return lua_type(L, index) == LUA_TNUMBER; }
  static std::string Name() { return "number"; }
};

template <>
struct Stack<std::string> {
  static void Push(lua_State* L, const std::string& value) { lua_pushlstring(L, value.data(), value.size()); }
  // Strings, and numbers in Lua's own text form.
  static std::string Get(lua_State* L, int index) {
    int type = lua_type(L, index);
    if (type != LUA_TSTRING && type != LUA_TNUMBER) throw TypeMismatch::Expected(L, index, Name());
    size_t length = 0;
    if (type == LUA_TNUMBER) {
      lua_pushvalue(L, index);  // convert a copy: the argument itself stays a number
      const char* text = lua_tolstring(L, -1, &length);
      std::string result(text, length);
      lua_pop(L, 1);
      return result;
    }
    const char* text = lua_tolstring(L, index, &length);
    return std::string(text, length);
  }
  static bool Is(lua_State* L, int index) { return lua_type(L, index) == LUA_TSTRING; }
  static std::string Name() { return "string"; }
};

template <>
struct Stack<const char*> {
  static void Push(lua_State* L, const char* value) {
    if (value)
      lua_pushstring(L, value);
    else
      lua_pushnil(L);
  }
  static std::string Name() { return "string"; }
};

template <>
struct Stack<Value> {
  static void Push(lua_State* L, const Value& value) { value.Push(L); }
  static Value Get(lua_State* L, int index) { return Value::FromStack(L, index); }
  static bool Is(lua_State*, int) { return true; }
  static std::string Name() { return "any"; }
};

template <>
struct Stack<Table> {
  static void Push(lua_State* L, const Table& value) { value.Push(L); }
  static Table Get(lua_State* L, int index) {
    if (!lua_istable(L, index) && !lua_isnoneornil(L, index)) throw TypeMismatch::Expected(L, index, Name());
    return Table(Value::FromStack(L, index));
  }
  static bool Is(lua_State* L, int index) { return lua_istable(L, index) || lua_isnoneornil(L, index); }
  static std::string Name() { return "table"; }
};

template <>
struct Stack<Function> {
  static void Push(lua_State* L, const Function& value) { value.Push(L); }
  static Function Get(lua_State* L, int index) {
    if (!lua_isfunction(L, index) && !lua_isnoneornil(L, index)) throw TypeMismatch::Expected(L, index, Name());
    return Function(Value::FromStack(L, index));
  }
  static bool Is(lua_State* L, int index) { return lua_isfunction(L, index) || lua_isnoneornil(L, index); }
  static std::string Name() { return "function"; }
};

template <class T>
struct Stack<std::optional<T>> {
  static void Push(lua_State* L, const std::optional<T>& value) {
    if (value)
      Stack<T>::Push(L, *value);
    else
      lua_pushnil(L);
  }
  static std::optional<T> Get(lua_State* L, int index) {
    if (lua_isnoneornil(L, index)) return std::nullopt;
    return Stack<T>::Get(L, index);
  }
  static bool Is(lua_State* L, int index) { return lua_isnoneornil(L, index) || Stack<T>::Is(L, index); }
  static std::string Name() { return Stack<T>::Name() + "?"; }
};

template <class T>
struct Stack<std::vector<T>> {
  static void Push(lua_State* L, const std::vector<T>& values) {
    lua_createtable(L, static_cast<int>(values.size()), 0);
    for (size_t i = 0; i < values.size(); ++i) {
      Stack<T>::Push(L, values[i]);
      lua_rawseti(L, -2, static_cast<lua_Integer>(i + 1));
    }
  }
  // A sequence table: elements 1 to #t (raw).
  static std::vector<T> Get(lua_State* L, int index) {
    if (!lua_istable(L, index)) throw TypeMismatch::Expected(L, index, Name());
    index = lua_absindex(L, index);
    std::vector<T> values;
    size_t length = lua_rawlen(L, index);
    for (size_t i = 1; i <= length; ++i) {
      lua_rawgeti(L, index, static_cast<lua_Integer>(i));
      try {
        values.push_back(Stack<T>::Get(L, -1));
      } catch (const TypeMismatch& e) {
        lua_pop(L, 1);
        throw TypeMismatch("element " + std::to_string(i) + ": " + e.what());
      }
      lua_pop(L, 1);
    }
    return values;
  }
  static bool Is(lua_State* L, int index) { return lua_istable(L, index); }
  static std::string Name() { return "list of " + Stack<T>::Name(); }
};

template <class V>
struct Stack<std::map<std::string, V>> {
  static void Push(lua_State* L, const std::map<std::string, V>& values) {
    lua_createtable(L, 0, static_cast<int>(values.size()));
    for (const auto& [key, value] : values) {
      lua_pushlstring(L, key.data(), key.size());
      Stack<V>::Push(L, value);
      lua_rawset(L, -3);
    }
  }
  static std::string Name() { return "table of " + Stack<V>::Name(); }
};

// Keyed by integers (instance ids): indexed from Lua with the number itself.
template <class V>
struct Stack<std::map<int, V>> {
  static void Push(lua_State* L, const std::map<int, V>& values) {
    lua_createtable(L, 0, static_cast<int>(values.size()));
    for (const auto& [key, value] : values) {
      Stack<V>::Push(L, value);
      lua_rawseti(L, -2, key);
    }
  }
  static std::string Name() { return "table of " + Stack<V>::Name(); }
};

// C++ callbacks from Lua functions: calling one makes a protected call (LuaError on
// failure). nil gives an empty function.
template <class R, class... A>
struct Stack<std::function<R(A...)>> {
  static std::function<R(A...)> Get(lua_State* L, int index) {
    Function function = Stack<Function>::Get(L, index);
    if (!function.IsValid()) return {};
    return [function](A... args) -> R { return function.template Call<R>(args...); };
  }
  static bool Is(lua_State* L, int index) { return Stack<Function>::Is(L, index); }
  static std::string Name() { return "function"; }
};

template <class... T>
struct Stack<std::tuple<T...>> {
  static void Push(lua_State* L, const std::tuple<T...>& values) {
    std::apply([L](const auto&... v) { (Stack<std::remove_cvref_t<decltype(v)>>::Push(L, v), ...); }, values);
  }
  static constexpr int kCount = sizeof...(T);
  static std::string Name() {
    std::string names;
    ((names += (names.empty() ? "" : ", ") + Stack<T>::Name()), ...);
    return "(" + names + ")";
  }
};

// ---- handle operations that need the conversions ---------------------------------

namespace detail {

// Makes room for `slots` more values, and puts the stack back to its height of the
// start when it goes, however the operation ended: a value whose push threw must not
// leave what was pushed before it behind.
class StackScope {
 public:
  StackScope(lua_State* L, int slots) : L_(L), top_(lua_gettop(L)) {
    if (!lua_checkstack(L, slots)) throw LuaError("Lua stack overflow");
  }
  ~StackScope() { lua_settop(L_, top_); }
  StackScope(const StackScope&) = delete;
  StackScope& operator=(const StackScope&) = delete;
  int top() const { return top_; }

 private:
  lua_State* L_;
  int top_;
};

}  // namespace detail

template <class V, class K>
V Table::RawGet(const K& key) const {
  if (!IsValid() || !slot_->core->L) {
    if constexpr (std::is_same_v<V, Value>)
      return Value();
    else
      throw LuaError("table is gone");
  }
  lua_State* L = slot_->core->Active();
  detail::StackScope scope(L, 4);
  Push(L);
  Stack<std::remove_cvref_t<K>>::Push(L, key);
  lua_rawget(L, -2);
  if constexpr (std::is_same_v<V, Value>) {
    return Value::FromStack(L, -1);
  } else {
    try {
      return Stack<V>::Get(L, -1);
    } catch (const TypeMismatch& e) {
      throw LuaError(std::string("bad table value: ") + e.what());
    }
  }
}

template <class K, class V>
void Table::RawSet(const K& key, const V& value) const {
  if (!IsValid() || !slot_->core->L) return;
  lua_State* L = slot_->core->Active();
  detail::StackScope scope(L, 5);
  Push(L);
  Stack<std::remove_cvref_t<K>>::Push(L, key);
  Stack<std::remove_cvref_t<V>>::Push(L, value);
  lua_rawset(L, -3);
}

namespace detail {
int GetTableField(lua_State* L);  // (t, k) -> t[k]
int SetTableField(lua_State* L);  // (t, k, v)
}  // namespace detail

template <class V, class K>
V Table::Get(const K& key) const {
  if (!IsValid() || !slot_->core->L) throw LuaError("table is gone");
  lua_State* L = slot_->core->Active();
  detail::StackScope scope(L, 6);
  lua_pushcfunction(L, detail::GetTableField);
  Push(L);
  Stack<std::remove_cvref_t<K>>::Push(L, key);
  ProtectedCall(L, 2, 1);
  if constexpr (std::is_same_v<V, Value>) {
    return Value::FromStack(L, -1);
  } else {
    try {
      return Stack<V>::Get(L, -1);
    } catch (const TypeMismatch& e) {
      throw LuaError(std::string("bad table value: ") + e.what());
    }
  }
}

template <class K, class V>
void Table::Set(const K& key, const V& value) const {
  if (!IsValid() || !slot_->core->L) throw LuaError("table is gone");
  lua_State* L = slot_->core->Active();
  detail::StackScope scope(L, 7);
  lua_pushcfunction(L, detail::SetTableField);
  Push(L);
  Stack<std::remove_cvref_t<K>>::Push(L, key);
  Stack<std::remove_cvref_t<V>>::Push(L, value);
  ProtectedCall(L, 3, 0);
}

template <class R, class... A>
R Function::Call(const A&... args) const {
  if (!IsValid() || !slot_->core->L) throw LuaError("attempt to call a function of a closed Lua state");
  lua_State* L = slot_->core->Active();
  // The function, its arguments, the traceback handler, and room for an argument's own pushes.
  detail::StackScope scope(L, static_cast<int>(sizeof...(A)) + 3);
  const int handler = scope.top() + 1;
  lua_pushcfunction(L, TracebackHandler);
  Push(L);
  (Stack<std::remove_cvref_t<A>>::Push(L, args), ...);
  if constexpr (std::is_void_v<R>) {
    CallWithHandler(L, handler, sizeof...(A), 0);
  } else {
    CallWithHandler(L, handler, sizeof...(A), 1);
    try {
      return Stack<R>::Get(L, -1);
    } catch (const TypeMismatch& e) {
      throw LuaError(std::string("bad result: ") + e.what());
    }
  }
}

template <class... A>
std::vector<Value> Function::CallMulti(const A&... args) const {
  if (!IsValid() || !slot_->core->L) throw LuaError("attempt to call a function of a closed Lua state");
  lua_State* L = slot_->core->Active();
  detail::StackScope scope(L, static_cast<int>(sizeof...(A)) + 3);
  const int handler = scope.top() + 1;
  lua_pushcfunction(L, TracebackHandler);
  Push(L);
  (Stack<std::remove_cvref_t<A>>::Push(L, args), ...);
  CallWithHandler(L, handler, sizeof...(A), LUA_MULTRET);
  if (!lua_checkstack(L, 1)) throw LuaError("Lua stack overflow");  // FromStack pushes a copy
  std::vector<Value> results;
  for (int i = handler + 1; i <= lua_gettop(L); ++i) results.push_back(Value::FromStack(L, i));
  return results;
}

}  // namespace kestrin::engine::lua
